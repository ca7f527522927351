/*
 * Runs the start-up cards: one fades a logo in and out, the other shows a video behind a
 * foreground that is removed once playback starts. OnShow notes the frame and starts a timed
 * routine, while Update polls StartupCardSkipped. The timer and the skip both end in CloseUI, so
 * whichever comes first closes the card.
 */
#include "ui/UI_Logo.h"

#include "ui/UIManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/AppPaths.h"
#include "engine/video/VideoPlayer.h"
#include "engine/widgets/UITweener.h"

namespace orvane::indiegame {

bool StartupCardSkipped(uint64_t shownFrame) {
    // Input of the frame in which the card appeared is ignored, so the press that skipped one card
    // does not skip the next as well.
    if (engine::Time::FrameCount() <= shownFrame) return false;
    for (const engine::InputEvent& e : engine::Input::FrameEvents()) {
        using K = engine::InputEvent::Kind;
        if (e.kind == K::TouchDown || e.kind == K::Tap) return true;
        if (e.kind != K::KeyDown) continue;
        // Matching by substring covers both "Left Shift" and "Right Shift". These keys are passed
        // over rather than ending the search, so another key in the same frame still skips.
        if (e.name == "F11" || e.name == "F12" || e.name.find("Shift") != std::string::npos ||
            e.name.find("Ctrl") != std::string::npos || e.name.find("Alt") != std::string::npos ||
            e.name.find("GUI") != std::string::npos)
            continue;
        return true;
    }
    return false;
}

void UI_LogoCard::Update() {
    if (!StartupCardSkipped(shownFrame_)) return;
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(ScreenName(), true);
}

void UI_Logo_Sornet::Update() {
    if (!StartupCardSkipped(shownFrame_)) return;
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(ScreenName(), true);
}

void UI_LogoCard::OnShow() {
    UIBase::OnShow();
    shownFrame_ = engine::Time::FrameCount();
    // The fade starts only at the end of the frame, so without this the logo could flash at full
    // strength first.
    if (engine::Widget* w = LogoWidget()) w->SetAlpha(0.f);
    // A routine left from an earlier show would close this one too soon.
    StopRoutine("CardRoutine");
    StartRoutine(CardRoutine(), "CardRoutine");
}

engine::Routine UI_LogoCard::CardRoutine() {
    co_await engine::EndOfFrame();
    engine::UITweenAlpha* fade = nullptr;
    if (engine::Widget* w = LogoWidget()) {
        fade = w->GetComponent<engine::UITweenAlpha>();
        if (!fade) fade = w->Owner()->AddComponent<engine::UITweenAlpha>();
        fade->from = 0.f;
        fade->to = 1.f;
        fade->duration = kFadeSeconds;
        fade->style = engine::UITweener::Once;
        fade->ResetToBeginning();
        fade->PlayForward();
    }
    // The hold is counted from the start of the fade-in, so it includes the fade's own time.
    co_await engine::WaitForSeconds(kHoldSeconds);
    // The tween component may have been destroyed during the wait, hence the check before it is
    // used again.
    if (fade && fade->IsAlive()) fade->PlayReverse();
    co_await engine::WaitForSeconds(kTailSeconds);
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(ScreenName(), true);
}

void UI_Logo_Sornet::OnShow() {
    UIBase::OnShow();
    shownFrame_ = engine::Time::FrameCount();
    auto* player = GetComponent<engine::VideoPlayer>();
    if (player) {
        player->url = engine::AppPaths::StreamingAssetsPath() + kVideoFile;
        // Drops the listener of an earlier show, so that only one is registered.
        Unsubscribe();
        engine::Ref<UI_Logo_Sornet> self(this);
        startedListener_ = player->AddStartedListener([self](engine::VideoPlayer& p) {
            UI_Logo_Sornet* me = self.Get();
            if (!me) return;
            // The listener serves one start only and removes itself before switching the picture
            // over.
            me->Unsubscribe();
            if (me->videoTexture) me->videoTexture->SetTexture(p.texture);
            if (me->foreground) me->foreground->SetActive(false);
        });
    }
    StopRoutine("CardRoutine");
    StartRoutine(CardRoutine(), "CardRoutine");
}

void UI_Logo_Sornet::OnHide() {
    Unsubscribe();
    UIBase::OnHide();
}

void UI_Logo_Sornet::Unsubscribe() {
    if (!startedListener_) return;
    if (auto* player = GetComponent<engine::VideoPlayer>()) player->RemoveStartedListener(startedListener_);
    // Zero marks that no listener is registered, which makes repeated calls harmless.
    startedListener_ = 0;
}

engine::Routine UI_Logo_Sornet::CardRoutine() {
    // Counted from the show and not from playback, so the card closes even if the video never
    // starts.
    co_await engine::WaitForSeconds(kShowSeconds);
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(ScreenName(), true);
}

}  // namespace orvane::indiegame
