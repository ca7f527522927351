/*
 * Puts one localised line on the label at the player's chosen size and starts a named routine that
 * hides the screen when the line's time is up.
 */
#include "ui/UI_Talk.h"

#include "ui/UI_Localization.h"

#include "game/PlayerSettings.h"

#include "engine/core/Log.h"

#include <cmath>

#include <memory>

namespace orvane::indiegame {

void UI_Talk::OnShow() {
    UIBase::OnShow();
    TalkData data;
    if (const auto* d = std::any_cast<TalkData>(&_parameterExtend)) {
        data = *d;
    } else if (const auto* p = std::any_cast<std::shared_ptr<TalkData>>(&_parameterExtend); p && *p) {
        data = **p;
    } else {
        engine::Log::Error("UI_Talk: shown without a TalkData");
        return;
    }
    if (content) {
        // Taken once, while 0 still means unread: a later show may find the scaled size in the
        // label, and 20 drawn at 28 would then grow to 39.
        if (authoredFontSize_ == 0) authoredFontSize_ = content->fontSize;
        content->fontSize = PlayerSettings::Current().largeSubtitles
                                ? static_cast<int>(std::lround(authoredFontSize_ * kLargeScale))
                                : authoredFontSize_;
        content->SetText(UI_Localization::GetLocalText(data.text));
    }
    // A timer left from an earlier show would hide the new line too soon.
    StopRoutine("HideAfter");
    StartRoutine(HideAfter(data.duration), "HideAfter");
}

engine::Routine UI_Talk::HideAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    Hide();
}

}  // namespace orvane::indiegame
