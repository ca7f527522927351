#pragma once
// UI_LevelMap: choosing a chapter and a level to replay. One toggle per
// chapter ("Chapter-1".."Chapter-6", each with a Button for the click and
// its own Sprite) and one button per level position ("Level-1".."Level-6").
//
// The enabling rule, with the saved progress c = "CurrentChapter" and
// l = "CurrentLevel" (both 1 when absent): in a chapter before c every
// level is open; in chapter c the levels 1..l; in chapters after c none.
// A level button's object is shown only where the chapter has that many
// levels (LevelManager::levelCountMap).
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"

#include <vector>

namespace orvane::indiegame {

class UI_LevelMap : public UIBase {
public:
    std::vector<engine::Ref<engine::Toggle>> chapterList;
    std::vector<engine::Ref<engine::Button>> levelList;
    engine::Ref<engine::Label> title;
    int selectChapter = 1;

    UI_LevelMap();
    void OnShow() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;
    // Bound to every chapter toggle: its own sprite shows exactly while it is off.
    void OnToggleChange(engine::Toggle* toggle);

    // Whether level button `index` (0-based) is enabled for `chapter`, given
    // the saved progress.
    static bool LevelOpen(int chapter, int index, int savedChapter, int savedLevel);
    // Levels in `chapter`; 0 (logged) for a chapter the table lacks.
    static int LevelCount(int chapter);

private:
    void UpdateTitle();
    // Enables and shows the level buttons for selectChapter.
    void ApplyLevels(bool byProgressOnly);
    // The number after `prefix` in `name`; 0, with a warning, when there is none.
    static int NumberAfter(const std::string& name, const std::string& prefix);
};

}  // namespace orvane::indiegame
