#pragma once
// UI_MessageBox: a general message box with up to five buttons. Ready for
// use; nothing in the game shows it.
//
// Show(message, buttons, callback) fills the template's button labels in
// the order Yes, OK, IKnow, No, Cancel for the flags set, renames each
// used label's object to the flag's name and captions it with the
// localised text of the flag's description key. A click on one of them
// calls the callback with that flag (which is expected to Close the box);
// without a callback the box hides itself. A tap elsewhere (its backdrop)
// flashes the first button three times. With None the box hides itself
// after 3 seconds.
#include "ui/UIBase.h"

#include "framework/EnumInfo.h"

#include "engine/core/Object.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layout.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orvane::indiegame {

class UI_MessageBox : public UIBase {
public:
    enum class MessageButton : int { None = 0, OK = 1, Cancel = 2, IKnow = 4, Yes = 8, No = 16 };

    struct MessageBoxInfo {
        std::string text;
        MessageButton button = MessageButton::None;
        std::function<void(MessageButton)> callback;
    };

    static constexpr float kAutoHideSeconds = 3.f;
    static constexpr int kFlashCount = 3;
    static constexpr float kFlashHalfSeconds = 0.1f;
    // The order in which set flags take the button labels.
    static constexpr std::array<MessageButton, 5> kFillOrder{MessageButton::Yes, MessageButton::OK,
                                                             MessageButton::IKnow, MessageButton::No,
                                                             MessageButton::Cancel};

    std::vector<engine::Ref<engine::Label>> _buttons;
    engine::Ref<engine::Label> messageLabel;
    engine::Ref<engine::Grid> buttonGrid;
    std::shared_ptr<MessageBoxInfo> info;

    static void Show(const std::string& message, MessageButton button,
                     std::function<void(MessageButton)> callback = {});
    static void Close();

    void OnShow() override;
    void OnClickEventEntry(engine::SceneObject* clickedObj) override;

    // The caption of a flag: the localised text of its description key.
    static std::string Caption(MessageButton button);

private:
    engine::Routine Flash(int times);
    engine::Routine HideLater(float seconds);
};

constexpr UI_MessageBox::MessageButton operator|(UI_MessageBox::MessageButton a, UI_MessageBox::MessageButton b) {
    return static_cast<UI_MessageBox::MessageButton>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(UI_MessageBox::MessageButton set, UI_MessageBox::MessageButton flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

}  // namespace orvane::indiegame

template <>
struct pellum::common::EnumInfo<orvane::indiegame::UI_MessageBox::MessageButton> {
    using B = orvane::indiegame::UI_MessageBox::MessageButton;
    static constexpr std::array<EnumMember<B>, 6> kMembers{{
        {"None", B::None, "无"},
        {"OK", B::OK, "#OK"},
        {"Cancel", B::Cancel, "#Cancel"},
        {"IKnow", B::IKnow, "#Iknow"},
        {"Yes", B::Yes, "#Yes"},
        {"No", B::No, "#No"},
    }};
};
