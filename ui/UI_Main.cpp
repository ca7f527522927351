/*
 * Relays input from the joystick and the action button to this screen's own signals, and lets
 * other screens hide parts of the controls through the UI event channel. Init makes the
 * subscriptions and widget connections, and Dispose takes both back. Between the two, OnEvent
 * turns each bool payload into the active or visible state of the widgets.
 */
#include "ui/UI_Main.h"

#include "ui/PlayerOptions.h"

#include "ui/UIManager.h"
#include "ui/UI_ChatBubbles.h"

#include "framework/MessageType.h"
#include "framework/UIEventType.h"

#include "engine/core/Log.h"

namespace orvane::indiegame {

using pellum::common::UIEventType;

namespace {
// Init and Dispose both walk this list, so an id added here is subscribed and unsubscribed as a
// pair. It also needs a case in OnEvent, or it ends in the default and does nothing.
constexpr int kHandledIds[] = {UIEventType::HideTouchControls, UIEventType::Hide_A_Button, UIEventType::Show_A_Only,
                               UIEventType::HideMainUI};
}

void UI_Main::Init() {
    UIBase::Init();
    for (int id : kHandledIds) UIManager::Event.Subscribe(id, {this, &UI_Main::OnEvent});
    ConnectWidgets();
    if (aBtn) aBtn->SetVisible(false);
    PlayerOptions::ApplyControlsTo(*this);
}

void UI_Main::Dispose() {
    for (int id : kHandledIds) UIManager::Event.Unsubscribe(id, {this, &UI_Main::OnEvent});
    DisconnectWidgets();
}

// Drops earlier connections first, so a second call can't make one input arrive twice. The lambdas
// capture this screen, so they must be disconnected before it goes away.
void UI_Main::ConnectWidgets() {
    DisconnectWidgets();
    if (engine::Joystick* j = joystick.Get()) {
        moveToken_ = j->onMove.Connect([this](engine::Vector2 axis) { onJoystickMove.Emit(axis); });
        moveEndToken_ = j->onMoveEnd.Connect([this] { onJoystickMoveEnd.Emit(); });
        // Remembers which widget the tokens belong to, so DisconnectWidgets releases that one even
        // if `joystick` has been pointed elsewhere since.
        connectedStick_ = j;
    }
    if (engine::ActionButton* b = aBtn.Get()) {
        pressedToken_ = b->onPressed.Connect([this] { onABtnPressed.Emit(); });
        downToken_ = b->onDown.Connect([this] { onABtnDown.Emit(); });
        upToken_ = b->onUp.Connect([this] { onABtnUp.Emit(); });
        connectedButton_ = b;
    }
}

void UI_Main::DisconnectWidgets() {
    if (engine::Joystick* j = connectedStick_.Get()) {
        j->onMove.Disconnect(moveToken_);
        j->onMoveEnd.Disconnect(moveEndToken_);
    }
    if (engine::ActionButton* b = connectedButton_.Get()) {
        b->onPressed.Disconnect(pressedToken_);
        b->onDown.Disconnect(downToken_);
        b->onUp.Disconnect(upToken_);
    }
    // With both refs empty, a further call finds nothing to disconnect.
    connectedStick_.Reset();
    connectedButton_.Reset();
}

void UI_Main::OnEvent(int eventType, const std::any& parma) {
    if (eventType == UIEventType::ShowMessage) {
        if (const auto* m = std::any_cast<pellum::common::MessageType>(&parma)) {
            UI_ChatBubbles::ShowText(m->Text, m->Target.Get(), 1.5f);
            engine::Log::Info(std::string("message:") + m->ToString());
        }
        return;
    }
    // The payload means "hide", so the cases apply !v: HideMainUI with true, as the pause menu
    // sends it, turns the controls off, and false turns them on.
    const bool v = PayloadBool(parma, "UI_Main");
    switch (eventType) {
        case UIEventType::HideTouchControls:
            if (touchControlRoot) touchControlRoot->SetActive(!v);
            break;
        case UIEventType::Hide_A_Button:
            if (aBtn) aBtn->SetVisible(!v);
            break;
        case UIEventType::Show_A_Only:
            if (pauseBtn) pauseBtn->Owner()->SetActive(!v);
            if (joystick) joystick->Owner()->SetActive(!v);
            break;
        case UIEventType::HideMainUI:
            if (touchControlRoot) touchControlRoot->SetActive(!v);
            if (pauseBtn) pauseBtn->Owner()->SetActive(!v);
            break;
        default:
            break;
    }
}

void UI_Main::OnClickEventEntry(engine::SceneObject* clickedObj) {
    if (clickedObj && clickedObj->Name() == "MenuBtn")
        if (UIManager* ui = UIManager::Instance()) ui->ShowUI("UI_PauseMenu");
}

}  // namespace orvane::indiegame
