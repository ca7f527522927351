/*
 * Decides whether a chapter card is due and plays it on one timeline. The static Show derives a
 * save key from the level name, picks the card and hands the chapter number to UIManager, which
 * leads to OnShow. There the widgets are reset and the tweens are placed in a sequence whose last
 * callback closes and unloads the card. OnHide kills the sequence.
 */
#include "ui/UI_Chapter.h"

#include "ui/UIManager.h"
#include "ui/UI_Localization.h"

#include "game/LevelManager.h"
#include "game/RuntimeGlobalValue.h"
#include "game/SaveDataHelper.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace orvane::indiegame {

namespace {

template <class W>
engine::Tween Alpha(W* w, float to, float seconds) {
    // The closures hold a reference instead of the raw pointer, so a widget destroyed during the
    // tween is skipped.
    engine::Ref<W> r(w);
    return engine::Tweens::To<float>([r] { return r ? r->Alpha() : 0.f; }, [r](float a) { if (r) r->SetAlpha(a); },
                                     to, seconds)
        .SetEase(engine::Ease::Linear);
}

engine::Tween Fill(engine::Sprite* s, float to, float seconds) {
    engine::Ref<engine::Sprite> r(s);
    return engine::Tweens::To<float>([r] { return r ? r->FillAmount() : 0.f; },
                                     [r](float f) { if (r) r->SetFillAmount(f); }, to, seconds)
        .SetEase(engine::Ease::Linear);
}

engine::Tween ScaleY(engine::Transform* t, float to, float seconds) {
    engine::Ref<engine::Transform> r(t);
    return engine::Tweens::To<float>([r] { return r ? r->LocalScale().y : 0.f; },
                                     [r](float y) {
                                         if (!r) return;
                                         // The scale is read again at each step, so only y is
                                         // driven and x and z keep their present values.
                                         engine::Vector3 s = r->LocalScale();
                                         r->SetLocalScale({s.x, y, s.z});
                                     },
                                     to, seconds)
        .SetEase(engine::Ease::Linear);
}

}  // namespace

std::string UI_Chapter::CardFor(int chapter) {
    return (chapter == 1 || chapter == 3 || chapter == 6) ? "UI_Chapter_Black" : "UI_Chapter_White";
}

std::string UI_Chapter::ChapterNameKey(int chapter) {
    switch (chapter) {
        case 1: return "#Nascent";
        case 2: return "#Exploring";
        case 3: return "#Another";
        case 4: return "#Lament";
        case 5: return "#They";
        case 6: return "#End";
    }
    return {};
}

// This static function hides UIBase::Show(param) for calls made through UI_Chapter; UIManager
// calls through a UIBase pointer and so reaches the base version.
void UI_Chapter::Show() {
    if (LevelManager::GetCurrentLevel() != 1) return;
    std::string key = RuntimeGlobalValue::CurrentLevelName;
    // The name "Level-3-1" gives the key "Chapter-3-1"; a name without "Level" is used as the key
    // unchanged.
    if (size_t at = key.find("Level"); at != std::string::npos) key.replace(at, 5, "Chapter");
    if (SaveDataHelper::GetBool(key, false)) return;
    const int c = LevelManager::GetCurrentChapter();
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(CardFor(c), std::any(c));
    SaveDataHelper::SetBool(key, true);
}

void UI_Chapter::OnShow() {
    UIBase::OnShow();
    const int* chapter = std::any_cast<int>(&_parameterExtend);
    if (!chapter) {
        engine::Log::Error(ScreenName() + ": shown without a chapter number");
        return;
    }
    const int c = *chapter;
    if (bg) bg->SetAlpha(0.f);
    if (line) line->SetFillAmount(0.f);
    // A y scale of 0 folds the titles flat until the sequence opens them.
    for (engine::Label* t : {title1.Get(), title2.Get()})
        if (t) t->GetTransform()->SetLocalScale({1, 0, 1});
    if (title1) title1->SetText(UI_Localization::ChapterTitle(c));
    if (std::string key = ChapterNameKey(c); !key.empty() && title2) title2->SetText(UI_Localization::GetLocalText(key));

    // On a repeated show the earlier timeline must stop, or its closing callback would end the
    // restarted card too soon.
    sequence.Kill();
    sequence = engine::Tweens::CreateSequence();
    // Times are absolute from the start of the sequence, so a missing widget leaves its step out
    // without shifting the others.
    if (bg) sequence.Insert(0.f, Alpha(bg.Get(), 1.f, 0.5f));
    if (line) sequence.Insert(0.5f, Fill(line.Get(), 1.f, 0.5f));
    if (title1) sequence.Insert(1.0f, ScaleY(title1->GetTransform(), 1.f, 0.5f));
    if (title2) sequence.Insert(1.0f, ScaleY(title2->GetTransform(), 1.f, 0.5f));
    // OnShow does not restore the panel's alpha; the unload at 7 s means that the next show starts
    // from a new copy.
    if (panel) sequence.Insert(6.5f, Alpha(panel.Get(), 0.f, 0.5f));
    engine::Ref<UI_Chapter> self(this);
    sequence.InsertCallback(7.0f, [self] {
        UI_Chapter* me = self.Get();
        if (!me) return;
        if (UIManager* ui = UIManager::Instance()) ui->CloseUI(me->ScreenName(), true);
    });
    sequence.SetTarget(this);
}

void UI_Chapter::OnHide() {
    UIBase::OnHide();
    // Also reached from the sequence's own callback, since CloseUI hides the card before unloading
    // it.
    sequence.Kill();
}

}  // namespace orvane::indiegame
