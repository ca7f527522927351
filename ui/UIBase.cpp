/*
 * Gives screens their common life cycle. Awake registers with the UIManager and then calls Init,
 * which hides the object; Show activates it and adds the optional backdrop and localization; Hide
 * deactivates it. OnShow and OnHide announce the change on the shared UIManager::Event channel.
 * Listeners and overrides run in the middle of these steps and may destroy the screen, so it is
 * checked for life before further use.
 */
#include "ui/UIBase.h"

#include "ui/LineButton.h"
#include "ui/UIManager.h"
#include "ui/UI_BlackBottom.h"
#include "ui/UI_Localization.h"

#include "assets/AssetLoader.h"
#include "framework/UIEventType.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Widget.h"

namespace orvane::indiegame {

using pellum::common::UIEventType_C;

bool PayloadBool(const std::any& para, const char* who, bool fallback) {
    // The stored type must be exactly bool: an int 1 is logged as an error and gives the fallback.
    if (const bool* b = std::any_cast<bool>(&para)) return *b;
    engine::Log::Error(std::string(who) + ": the payload is not a bool");
    return fallback;
}

UIBase::UIBase() {
    // The handler captures this, so the subscription must not outlive the screen; OnDestroy ends
    // it through Dispose.
    OnNotice("OnClickEventEntry", [this](const std::any& a) {
        const auto* obj = std::any_cast<engine::SceneObject*>(&a);
        OnClickEventEntry(obj ? *obj : nullptr);
    });
}

void UIBase::Awake() {
    if (UIManager* ui = UIManager::Instance()) {
        // Registered before Init, so an Init override can already be found through the manager.
        // Without a manager the screen is neither registered nor hidden.
        ui->AddUI(this);
        Init();
    }
}

void UIBase::OnDestroy() {
    // Subscriptions to the process-wide screen channel are always undone,
    // even when the manager has gone first.
    Dispose();
    if (UIManager* ui = UIManager::Existing()) ui->RemoveUI(this, false);
}

void UIBase::Init() { Owner()->SetActive(false); }

void UIBase::OnShow() {
    if (!IsAlive()) return;
    Owner()->SetActive(true);
    // Sent after activation, so listeners see the screen active. The payload holds a UIBase*, and
    // a cast to a derived screen's pointer type fails.
    Notify(UIEventType_C::OnShowUI, std::any(this));
}

void UIBase::OnHide() {
    if (!IsAlive()) return;
    Owner()->SetActive(false);
    Notify(UIEventType_C::OnCloseUI, std::any(this));
}

void UIBase::Show(const std::any& param) {
    // Stored before OnShow so that overrides can read it.
    _parameterExtend = param;
    // Traced first: a show step may hide the screen again (and trace that).
    engine::EventTrace::Emit("screen.show", ScreenName());
    OnShow();
    if (!IsAlive()) return;

    if (useBlackBottom) {
        // The backdrop is made on the first show and reused later. If loading fails, the next show
        // tries again.
        if (!uiBottom) {
            engine::SceneObject* tpl = nullptr;
            if (AssetLoader* loader = AssetLoader::Instance())
                tpl = loader->LoadAsset<engine::SceneObject>("UI_BlackBottom", UIManager::kFolder);
            if (engine::SceneObject* copy = tpl ? engine::SceneObject::Instantiate(tpl, GetTransform()) : nullptr)
                uiBottom = copy->GetComponent<UI_BlackBottom>();
            else
                engine::Log::Error("UI resource UI_BlackBottom is missing; " + ScreenName() + " shows without its backdrop");
        }
        if (UI_BlackBottom* bottom = uiBottom.Get()) {
            engine::Transform* bt = bottom->GetTransform();
            // The backdrop may have been moved under another screen since the last show; this
            // takes it back.
            if (bt->Parent() != GetTransform()) bt->SetParent(GetTransform(), false);
            bt->SetLocalPosition({0, 0, 0});
            bt->SetSiblingIndex(0);
            if (engine::Sprite* back = bottom->backSprite.Get()) {
                engine::Anchor::StretchTo(back, Owner());
                back->SetAlpha(blackBottomAlpha);
            }
            auto* screenPanel = GetComponent<engine::Panel>();
            engine::Panel* bottomPanel = bottom->GetComponent<engine::Panel>();
            if (!bottomPanel) bottomPanel = bottom->Owner()->AddComponent<engine::Panel>();
            // One below the screen's own panel, so it draws behind: depth 10 gives 9, and no panel
            // gives -1.
            bottomPanel->SetDepth((screenPanel ? screenPanel->Depth() : 0) - 1);
            bottom->Owner()->SetActive(true);
        }
    }

    // The check keeps repeated shows from adding a second component.
    if (useLocalization && !GetComponent<UI_Localization>()) Owner()->AddComponent<UI_Localization>();
}

void UIBase::Hide() {
    OnHide();
    engine::EventTrace::Emit("screen.close", ScreenName());
}

// A screen whose own object is active still counts as hidden while a parent is inactive.
bool UIBase::IsShowing() const { return IsAlive() && Owner() && Owner()->ActiveInHierarchy(); }

void UIBase::ClickLine(engine::SceneObject* clicked, std::function<void()> action) {
    if (LineButton* line = clicked ? clicked->GetComponent<LineButton>() : nullptr) {
        // The action may run about a second later, or not at all if another line button is
        // animating, so callers must not rely on it having run on return.
        line->ClickButton(std::move(action));
        return;
    }
    if (action) action();
}

void UIBase::Notify(int eventId, const std::any& para) { UIManager::Event.Notify(eventId, para); }

}  // namespace orvane::indiegame
