#pragma once
// `--level NAME`: once the boot has run (the game flow reaches the start
// menu for the first time), the game goes straight into that level, as the
// level map would start it (game state Gaming, enter type Start: loading
// screen, items, music, chapter card). Nothing in the save or the
// preferences is cleared. A keep-alive component that reads the flow's
// state in Update and removes itself once it has started the level.
#include "engine/core/Component.h"

#include <string>

namespace game_main {

class LevelOption : public engine::Component {
public:
    std::string levelName;
    void Update() override;
};

// True when NAME can be played: it contains "Level" and its scene and item
// list are in one of the content roots.
bool IsPlayableLevel(const std::string& name);
// Creates the keep-alive host of LevelOption for NAME.
void EnterLevelAfterBoot(const std::string& name);

}  // namespace game_main
