#pragma once
// PellumTouch: the single-finger gesture recogniser. Each frame, when
// exactly one finger is down (and, with uiCompatible, it is not over the
// UI), the touch's phase becomes gesture events published on On_Touch:
//   began       Down, then DownLeft / DownRight
//   stationary  after longTapTime s held: LongTap, then its side, every frame
//   moved       Move, every frame
//   ended/cancelled  a swipe (CalcSwipe) when the release is more than
//               swipeDistanceThreshold pixels from the press, else Tap and
//               its side when held less than longTapTime; then Up and its side
// "Left" is x < half the screen width (Input::ScreenSize), so the middle
// counts as right. Times are real seconds since start-up. Zero or several
// fingers suspend recognition without ending a gesture. Every raised event
// logs the warning "RaiseEvent:<TouchType name>", subscribers or not.
//
// A disabled component does nothing; RuntimeGlobalValue_C::DisableInputEvent
// switches the last created recogniser (Instance) off and on, and
// UICompatibility::SetCompatibility sets its uiCompatible.
//
// Template form:
//   {"type": "orvane.indiegame.PellumTouch", "longTapTime": 1, "swipeTolerance": 0.85,
//    "swipeDistanceThreshold": 10, "uiCompatible": true, "uiLayers": 32,
//    "uiCameras": [{"ref": "UICamera"}]}
// Main thread only.
#include "framework/Delegate.h"
#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
}

namespace orvane::indiegame {

class PellumTouch : public engine::Component, public pellum::common::RuntimeGlobalValue_C::IInputSwitch {
public:
    enum class TouchType : int {
        None = 0, Down = 1, DownLeft = 2, DownRight = 3, Up = 4, UpLeft = 5, UpRight = 6, Move = 7,
        Tap = 8, TapLeft = 9, TapRight = 10, LongTap = 11, LongTapLeft = 12, LongTapRight = 13,
        SwipeLeft = 14, SwipeRight = 15, SwipeUp = 16, SwipeDown = 17,
    };
    static const char* TouchTypeName(TouchType type);

    using Handler = pellum::common::Delegate<void(TouchType, const engine::Touch&)>;
    // Multicast: += adds (twice added, twice called), -= removes the last
    // equal handler; a call sees the list as it was when it began.
    class TouchEvent {
    public:
        TouchEvent() : list_(std::make_shared<const std::vector<Handler>>()) {}
        TouchEvent& operator+=(const Handler& h);
        TouchEvent& operator-=(const Handler& h);
        bool HasSubscribers() const { return !list_->empty(); }
        void Clear();
        void Invoke(TouchType type, const engine::Touch& touch) const;

    private:
        std::shared_ptr<const std::vector<Handler>> list_;
    };
    static inline TouchEvent On_Touch;

    float longTapTime = 1.f;
    float swipeTolerance = 0.85f;
    float swipeDistanceThreshold = 10.f;
    bool uiCompatible = false;
    int uiLayers = 0;  // layer bit set, as Camera::cullingMask
    std::vector<engine::Ref<engine::Camera>> uiCameras;

    // The last recogniser created.
    static inline engine::Ref<PellumTouch> Instance;

    float startTimeAction = 0;
    float timeSinceStartAction = 0;
    engine::Ref<engine::Camera> touchCamera;
    engine::Touch currentTouch;
    engine::Vector3 startPos, endPos;
    bool gestureBegin = false;

    // Awake makes this the recogniser in use (Instance) and the input switch
    // of RuntimeGlobalValue_C::DisableInputEvent; OnDestroy removes it.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SetInputEnabled(bool enabled) override { SetEnabled(enabled); }

    // The camera for touch rays; the main camera when first read while empty.
    engine::Camera* TouchCamera();
    int GetTouchCount() const;
    // The touch at that index (a default record when out of range).
    engine::Touch GetTouch(int fingerId) const;
    void RaiseEvent(TouchType type);
    void CalcSwipe(engine::Vector3 start, engine::Vector3 end);
    // Over a widget of the UI layer, or hit by a ray from one of uiCameras
    // (in order) through the touch against uiLayers.
    bool IsTouchHoverUI(const engine::Touch& touch) const;

private:
    // The press time unrounded, so a release after exactly longTapTime
    // compares equal to it.
    double pressTime_ = 0;
    void RaiseSide(TouchType left, TouchType right, float x);
};

}  // namespace orvane::indiegame
