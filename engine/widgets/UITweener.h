#pragma once
// The widget layer's own small tweeners: position, scale, alpha and colour
// of one UI object. A tweener runs a factor 0..1 forward (PlayForward) or
// back (PlayReverse) from where it stands, over `duration` seconds after
// `delay`, and applies lerp(from, to, ease(factor)) each frame in Update
// (game time, or real time with ignoreTimeScale). It pauses while its
// object is inactive.
//
// Finishing (style Once): when the factor reaches 1 going forward or 0
// going back, the tweener stops and calls, in order, `onFinished`
// subscribers and then the one-shot callbacks added with AddOnFinished
// (which are then cleared). Loop and PingPong never finish. Stop() halts
// without callbacks.
//
// JSON forms (common fields: "duration": 1, "delay": 0, "style": 0,
// "ease": 0, "ignoreTimeScale": false, "autoPlay": false):
//   {"type": "engine.UITweenPosition", "from": [0,0,0], "to": [0,100,0]}  local position
//   {"type": "engine.UITweenScale",    "from": [0,0,0], "to": [1,1,1]}    local scale
//   {"type": "engine.UITweenAlpha",    "from": 0, "to": 1}   the object's Panel, else its Widget
//   {"type": "engine.UITweenColor",    "from": [1,1,1,1], "to": [1,0,0,1]}  the object's Widget
//   style: 0 Once, 1 Loop, 2 PingPong.  ease: 0 Linear, 1 EaseIn (quad),
//   2 EaseOut (quad), 3 EaseInOut (quad).  autoPlay: play forward from the
//   start each time the object becomes active.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/widgets/Signal.h"

#include <functional>
#include <vector>

namespace engine {

class SceneObject;

class UITweener : public Component {
public:
    enum Style { Once = 0, Loop = 1, PingPong = 2 };
    enum Ease { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };

    float duration = 1;
    float delay = 0;
    int style = Once;
    int ease = Linear;
    bool ignoreTimeScale = false;
    bool autoPlay = false;

    Signal<UITweener*> onFinished;
    void AddOnFinished(std::function<void()> once) { once_.push_back(std::move(once)); }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Factor back to the start of the current direction (0 forward, 1
    // reverse), applied at once; does not start playing.
    void ResetToBeginning();
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    float Factor() const { return factor_; }
    bool PlaysForward() const { return forward_; }
    // Applies the value at `factor` (0..1) now.
    void Sample(float factor);

    void OnEnable() override;
    void Update() override;

protected:
    // Applies the eased value t (0..1 for the standard eases).
    virtual void Apply(float t) = 0;
    // Makes the object's current value the `from` value (used by Begin).
    virtual void TakeCurrentAsFrom() = 0;

    template <class T>
    static T* BeginOn(SceneObject* obj, float duration);

private:
    float factor_ = 0;
    float delayLeft_ = 0;
    bool forward_ = true;
    bool playing_ = false;
    std::vector<std::function<void()>> once_;
};

class UITweenPosition : public UITweener {
public:
    Vector3 from, to;
    // Tweens `obj`'s local position from where it is to `pos`.
    static UITweenPosition* Begin(SceneObject* obj, float duration, Vector3 pos);

protected:
    void Apply(float t) override;
    void TakeCurrentAsFrom() override;
};

class UITweenScale : public UITweener {
public:
    Vector3 from = Vector3::One(), to = Vector3::One();
    static UITweenScale* Begin(SceneObject* obj, float duration, Vector3 scale);

protected:
    void Apply(float t) override;
    void TakeCurrentAsFrom() override;
};

class UITweenAlpha : public UITweener {
public:
    float from = 1, to = 1;
    static UITweenAlpha* Begin(SceneObject* obj, float duration, float alpha);
    // The alpha of the object's Panel (or else its Widget).
    float Value() const;
    void SetValue(float a);

protected:
    void Apply(float t) override;
    void TakeCurrentAsFrom() override { from = Value(); }
};

class UITweenColor : public UITweener {
public:
    Color from = Color::White(), to = Color::White();
    static UITweenColor* Begin(SceneObject* obj, float duration, Color color);

protected:
    void Apply(float t) override;
    void TakeCurrentAsFrom() override;
};

}  // namespace engine
