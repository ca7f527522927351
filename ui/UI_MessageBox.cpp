/*
 * Shows a text with a chosen set of buttons and reports which one was clicked. Show packs the
 * request as the screen's parameter, and OnShow unpacks it and names each used label's object
 * after its flag. OnClickEventEntry turns that name back into the flag for the callback.
 */
#include "ui/UI_MessageBox.h"

#include "ui/UIManager.h"
#include "ui/UI_Localization.h"

#include "framework/Helper.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace orvane::indiegame {

void UI_MessageBox::Show(const std::string& message, MessageButton button, std::function<void(MessageButton)> callback) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    auto box = std::make_shared<MessageBoxInfo>();
    box->text = message;
    box->button = button;
    box->callback = std::move(callback);
    ui->ShowUI<UI_MessageBox>(std::any(box));
}

void UI_MessageBox::Close() {
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI<UI_MessageBox>(false);
}

std::string UI_MessageBox::Caption(MessageButton button) {
    return UI_Localization::GetLocalText(pellum::common::Helper::GetDescription(button));
}

void UI_MessageBox::OnShow() {
    UIBase::OnShow();
    // The pointer form of any_cast gives null on another type instead of throwing, so both
    // accepted forms can be tried in turn. An empty shared_ptr ends in the error branch.
    if (auto* p = std::any_cast<std::shared_ptr<MessageBoxInfo>>(&_parameterExtend); p && *p) {
        info = *p;
    } else if (auto* v = std::any_cast<MessageBoxInfo>(&_parameterExtend)) {
        info = std::make_shared<MessageBoxInfo>(*v);
    } else {
        // Forgets the previous request, so a later click can't reach its callback.
        info.reset();
        engine::Log::Error("MessageBoxInfo Is Null!");
        Hide();
        return;
    }
    if (messageLabel) messageLabel->SetText(info->text);
    for (auto& b : _buttons)
        if (b) b->Owner()->SetActive(false);

    if (info->button == MessageButton::None) {
        // Restarts the countdown: a box shown again after 2 s would otherwise close 1 s later.
        StopRoutine("HideLater");
        StartRoutine(HideLater(kAutoHideSeconds), "HideLater");
    } else {
        size_t next = 0;
        // OK|Cancel is 1|2 = 3: Yes (8) is skipped, OK takes _buttons[0], IKnow and No are
        // skipped, Cancel takes _buttons[1].
        for (MessageButton flag : kFillOrder) {
            if (!HasFlag(info->button, flag) || next >= _buttons.size()) continue;
            engine::Label* label = _buttons[next++].Get();
            if (!label) continue;
            label->Owner()->SetActive(true);
            label->SetText(Caption(flag));
            // Must be the name in kMembers, which the click handler compares.
            label->Owner()->SetName(pellum::common::EnumName(flag));
        }
    }
    if (buttonGrid) buttonGrid->Reposition();
}

void UI_MessageBox::OnClickEventEntry(engine::SceneObject* clickedObj) {
    const std::string name = clickedObj ? clickedObj->Name() : std::string();
    for (const auto& m : pellum::common::EnumInfo<MessageButton>::kMembers) {
        if (name != m.name) continue;
        if (info && info->callback)
            info->callback(m.value);
        else
            Hide();
        return;
    }
    if (!_buttons.empty()) {
        StopRoutine("Flash");
        StartRoutine(Flash(kFlashCount), "Flash");
    }
}

// Each pass is 0.1 s on and 0.1 s off, so three take 0.6 s. The label is looked up again after
// each wait because the list may have changed meanwhile.
engine::Routine UI_MessageBox::Flash(int times) {
    for (int i = 0; i < times; ++i) {
        if (engine::Label* first = _buttons.empty() ? nullptr : _buttons.front().Get())
            first->Owner()->SendMessage("OnHover", std::any(true));
        co_await engine::WaitForSeconds(kFlashHalfSeconds);
        if (engine::Label* first = _buttons.empty() ? nullptr : _buttons.front().Get())
            first->Owner()->SendMessage("OnHover", std::any(false));
        co_await engine::WaitForSeconds(kFlashHalfSeconds);
    }
}

engine::Routine UI_MessageBox::HideLater(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    Hide();
}

}  // namespace orvane::indiegame
