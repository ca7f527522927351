#pragma once
// Developer keys, on only with `--dev-keys on` (for play-testing and for
// replays that need a situation no level of the slice can make yet):
//   F9   the girl dies, exactly as when an enemy catches her (her machine
//        switches to Dead, so the death routine and the lose screen follow).
//   F10  shows or hides the action button (for checking the in-game
//        screen's layout where no item near her asks for the button).
// The component lives on its own keep-alive object and reads the keys in
// Update, like any game input.
#include "engine/core/Component.h"

namespace game_main {

class DevKeys : public engine::Component {
public:
    void Update() override;

private:
    bool actionButtonShown = false;
};

// Creates the keep-alive host of DevKeys; call once after the boot scene.
void EnableDevKeys();

}  // namespace game_main
