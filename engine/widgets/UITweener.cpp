/*
 * Moves a 0..1 factor over time and turns it into a position, scale, alpha or colour on the
 * tweener's object. Update advances the factor according to the style, Sample clamps and stores
 * it, and the eased result goes to the subclass's Apply. The Begin functions go through BeginOn,
 * which reuses or adds the component, then set the target and play forward.
 */
#include "engine/widgets/UITweener.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/widgets/Widget.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// At f = 0.25 EaseIn gives 0.0625, EaseOut 0.4375 and EaseInOut 0.125; an unlisted ease value
// falls back to linear.
float Eased(int ease, float f) {
    switch (ease) {
        case UITweener::EaseIn: return f * f;
        case UITweener::EaseOut: return 1 - (1 - f) * (1 - f);
        case UITweener::EaseInOut: return f < 0.5f ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f);
        default: return f;
    }
}
}  // namespace

void UITweener::Play(bool forward) {
    forward_ = forward;
    delayLeft_ = delay;
    playing_ = true;
    // Already at the end of this direction: play the whole way again.
    if (style == Once && ((forward && factor_ >= 1) || (!forward && factor_ <= 0))) factor_ = forward ? 0.f : 1.f;
    if (delayLeft_ <= 0) Sample(factor_);
}

void UITweener::ResetToBeginning() {
    factor_ = forward_ ? 0.f : 1.f;
    Sample(factor_);
}

void UITweener::Sample(float factor) {
    factor_ = std::clamp(factor, 0.f, 1.f);
    Apply(Eased(ease, factor_));
}

void UITweener::OnEnable() {
    if (autoPlay) {
        forward_ = true;
        factor_ = 0;
        Play(true);
    }
}

void UITweener::Update() {
    if (!playing_) return;
    float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time left over after the delay goes into the motion: with 0.01 s of delay left and a
        // 0.03 s frame, the factor advances by 0.02 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float step = duration > 0 ? dt / duration : 1.f;
    float f = factor_ + (forward_ ? step : -step);
    bool finished = false;
    if (style == Once) {
        if (f >= 1 || f <= 0) {
            f = std::clamp(f, 0.f, 1.f);
            finished = true;
        }
    } else if (style == Loop) {
        // Keeps the fraction, so 1.25 wraps to 0.25 and, in reverse, -0.25 wraps to 0.75.
        f -= std::floor(f);
        if (f == 0 && !forward_) f = 1;
    } else {
        // Bounce off either end, possibly more than once on a long frame.
        while (f > 1 || f < 0) {
            // Reflects the overshoot: 1.3 becomes 0.7 and the direction flips.
            if (f > 1) f = 2 - f;
            else f = -f;
            forward_ = !forward_;
        }
    }
    Sample(f);
    if (!finished) return;
    // Cleared before the callbacks run, so one of them can start the tweener again.
    playing_ = false;
    Ref<Component> keep(this);
    onFinished.Emit(this);
    if (!keep) return;
    // The one-shots run from a local list, since one may add callbacks for the next run or call
    // Begin, which clears once_.
    auto once = std::move(once_);
    once_.clear();
    for (auto& fn : once)
        if (fn) fn();
}

template <class T>
T* UITweener::BeginOn(SceneObject* obj, float duration) {
    if (!obj) return nullptr;
    T* t = obj->GetComponent<T>();
    if (!t) t = obj->AddComponent<T>();
    t->SetEnabled(true);
    t->duration = duration;
    t->style = Once;
    // Called through the base because the overrides are protected in T.
    static_cast<UITweener*>(t)->TakeCurrentAsFrom();
    t->forward_ = true;
    t->factor_ = 0;
    // One-shots of an interrupted run are dropped uncalled; onFinished subscribers, delay and ease
    // stay as they were.
    t->once_.clear();
    return t;
}

UITweenPosition* UITweenPosition::Begin(SceneObject* obj, float duration, Vector3 pos) {
    auto* t = BeginOn<UITweenPosition>(obj, duration);
    if (t) {
        // Must precede PlayForward, which applies a value at once when there is no delay.
        t->to = pos;
        t->PlayForward();
    }
    return t;
}
void UITweenPosition::Apply(float t) { GetTransform()->SetLocalPosition(Vector3::LerpUnclamped(from, to, t)); }
void UITweenPosition::TakeCurrentAsFrom() { from = GetTransform()->LocalPosition(); }

UITweenScale* UITweenScale::Begin(SceneObject* obj, float duration, Vector3 scale) {
    auto* t = BeginOn<UITweenScale>(obj, duration);
    if (t) {
        t->to = scale;
        t->PlayForward();
    }
    return t;
}
void UITweenScale::Apply(float t) { GetTransform()->SetLocalScale(Vector3::LerpUnclamped(from, to, t)); }
void UITweenScale::TakeCurrentAsFrom() { from = GetTransform()->LocalScale(); }

UITweenAlpha* UITweenAlpha::Begin(SceneObject* obj, float duration, float alpha) {
    auto* t = BeginOn<UITweenAlpha>(obj, duration);
    if (t) {
        t->to = alpha;
        t->PlayForward();
    }
    return t;
}
float UITweenAlpha::Value() const {
    // The panel wins when both exist, as in SetValue, so reading and writing reach the same
    // component.
    if (auto* p = GetComponent<Panel>()) return p->Alpha();
    if (auto* w = GetComponent<Widget>()) return w->Alpha();
    return 1.f;
}
void UITweenAlpha::SetValue(float a) {
    if (auto* p = GetComponent<Panel>()) p->SetAlpha(a);
    else if (auto* w = GetComponent<Widget>()) w->SetAlpha(a);
}
void UITweenAlpha::Apply(float t) { SetValue(from + (to - from) * t); }

UITweenColor* UITweenColor::Begin(SceneObject* obj, float duration, Color color) {
    auto* t = BeginOn<UITweenColor>(obj, duration);
    if (t) {
        t->to = color;
        t->PlayForward();
    }
    return t;
}
void UITweenColor::Apply(float t) {
    if (auto* w = GetComponent<Widget>()) w->SetColor(from + (to - from) * t);
}
void UITweenColor::TakeCurrentAsFrom() {
    if (auto* w = GetComponent<Widget>()) from = w->GetColor();
}

}  // namespace engine
