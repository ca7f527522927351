/*
 * Lets the player pick a chapter and then a level, enabling level buttons by comparison with the
 * saved progress. A chapter click stores selectChapter, from which the title, the button states
 * and the level to start are all worked out. LevelManager turns chapter and level into the value
 * that FlowPort starts. Toggle notices touch only the toggle's own sprite.
 */
#include "ui/UI_LevelMap.h"

#include "ui/UIManager.h"
#include "ui/UI_Localization.h"
#include "game/FlowPort.h"
#include "ui/UiLinks.h"

#include "framework/UIEventType.h"
#include "game/LevelManager.h"
#include "game/SaveDataHelper.h"

#include "engine/core/Log.h"
#include "engine/core/TextNumber.h"
#include "engine/widgets/Sprite.h"


namespace orvane::indiegame {

using pellum::common::UIEventType;

UI_LevelMap::UI_LevelMap() {
    OnNotice("OnToggleChange", [this](const std::any& a) {
        // A notice that carries another type yields null, which OnToggleChange ignores.
        const auto* t = std::any_cast<engine::Toggle*>(&a);
        OnToggleChange(t ? *t : nullptr);
    });
}

int UI_LevelMap::LevelCount(int chapter) {
    // Uses find rather than the index operator, which would add an entry for an unknown chapter.
    auto it = LevelManager::levelCountMap.find(chapter);
    if (it == LevelManager::levelCountMap.end()) {
        engine::Log::Error("UI_LevelMap: chapter " + std::to_string(chapter) + " has no level count");
        return 0;
    }
    return it->second;
}

bool UI_LevelMap::LevelOpen(int chapter, int index, int savedChapter, int savedLevel) {
    if (chapter < savedChapter) return true;
    if (chapter > savedChapter) return false;
    // The saved level counts from 1 and the index from 0: a saved level of 3 opens indexes 0, 1
    // and 2.
    return savedLevel - 1 >= index;
}

int UI_LevelMap::NumberAfter(const std::string& name, const std::string& prefix) {
    std::optional<int32_t> v;
    // "Chapter-4" with the prefix "Chapter-" parses "4". A wrong prefix and an unreadable number
    // both leave v empty and share the warning below.
    if (name.starts_with(prefix)) v = engine::ParseInt32(std::string_view(name).substr(prefix.size()));
    if (!v) {
        engine::Log::Warning("UI_LevelMap: \"" + name + "\" has no number after \"" + prefix + "\"");
        return 0;
    }
    return *v;
}

void UI_LevelMap::UpdateTitle() {
    if (title) title->SetText(UI_Localization::ChapterTitle(selectChapter));
}

void UI_LevelMap::ApplyLevels(bool byProgressOnly) {
    const int savedChapter = SaveDataHelper::GetInt("CurrentChapter", 1);
    const int savedLevel = SaveDataHelper::GetInt("CurrentLevel", 1);
    const int count = LevelCount(selectChapter);
    // One level position per chapter toggle, as the template lays them out.
    for (size_t i = 0; i < chapterList.size() && i < levelList.size(); ++i) {
        engine::Button* b = levelList[i].Get();
        if (!b) continue;
        // On show the saved level alone decides; a chosen chapter compares with
        // the saved one.
        const int index = static_cast<int>(i);
        b->SetIsEnabled(byProgressOnly ? savedLevel - 1 >= index
                                       : LevelOpen(selectChapter, index, savedChapter, savedLevel));
        // With a count of 4, positions 0 to 3 are shown and the rest hidden; a chapter without a
        // known count gives 0 and hides them all.
        b->Owner()->SetActive(count >= static_cast<int>(i) + 1);
    }
}

void UI_LevelMap::OnShow() {
    UIBase::OnShow();
    const int c = SaveDataHelper::GetInt("CurrentChapter", 1);
    // Guards the index c - 1. A saved chapter outside the list leaves the selection and title as
    // they were, while the buttons are still refreshed.
    if (c >= 1 && c <= static_cast<int>(chapterList.size())) {
        if (engine::Toggle* t = chapterList[c - 1].Get()) t->Set(true);
        selectChapter = c;
        UpdateTitle();
    }
    ApplyLevels(true);
}

void UI_LevelMap::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (!clickedObj) return;
    const std::string& name = clickedObj->Name();
    if (name.starts_with("Chapter-")) {
        selectChapter = NumberAfter(name, "Chapter-");
        UpdateTitle();
        ApplyLevels(false);
    } else if (name.starts_with("Level-")) {
        const int level = NumberAfter(name, "Level-");
        FlowPort::StartLevel(LevelManager::GetSelectLevel(selectChapter, level));
    } else if (name == "BackBtn") {
        if (UIManager* ui = UIManager::Instance()) ui->CloseUI(ScreenName(), false);
        Notify(UIEventType::HideUIGirl, std::any(false));
    }
}

void UI_LevelMap::OnToggleChange(engine::Toggle* toggle) {
    if (!toggle) return;
    if (auto* sprite = toggle->GetComponent<engine::Sprite>()) sprite->SetEnabled(!toggle->Value());
}

}  // namespace orvane::indiegame
