/*
 * Turns the touch of a single finger into gesture events. Update takes one touch per frame, drops
 * it when it is over UI, and follows it from Began to Ended or Canceled, with gestureBegin,
 * startPos and pressTime_ carrying the gesture between frames. Events leave through RaiseEvent to
 * On_Touch, whose handler list is replaced on each change and not edited, so handlers may
 * subscribe or unsubscribe during a call.
 */
#include "characters/touch/PellumTouch.h"

#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/widgets/WidgetSystem.h"

#include <cmath>
#include <string>

namespace orvane::indiegame {

namespace {

// Indexed by the numeric value of TouchType, so the order here must match the enum.
constexpr const char* kTypeNames[] = {
    "None", "Down", "DownLeft", "DownRight", "Up", "UpLeft", "UpRight", "Move", "Tap", "TapLeft",
    "TapRight", "LongTap", "LongTapLeft", "LongTapRight", "SwipeLeft", "SwipeRight", "SwipeUp", "SwipeDown",
};

engine::Vector3 ToScreen3(engine::Vector2 p) { return {p.x, p.y, 0}; }

}  // namespace

const char* PellumTouch::TouchTypeName(TouchType type) {
    const int i = static_cast<int>(type);
    // A value outside the table gives an empty string and not null, so RaiseEvent can append the
    // result without a test.
    return i >= 0 && i < static_cast<int>(std::size(kTypeNames)) ? kTypeNames[i] : "";
}

PellumTouch::TouchEvent& PellumTouch::TouchEvent::operator+=(const Handler& h) {
    if (!h) return *this;
    // The change is made on a copy, so an Invoke under way goes on through the list it started
    // with. A handler added twice is stored, and called, twice.
    auto next = std::make_shared<std::vector<Handler>>(*list_);
    next->push_back(h);
    list_ = std::move(next);
    return *this;
}

PellumTouch::TouchEvent& PellumTouch::TouchEvent::operator-=(const Handler& h) {
    // Searches from the end and removes a single entry, so a handler added twice stays subscribed
    // once. An unknown handler changes nothing.
    for (size_t i = list_->size(); i-- > 0;) {
        if (!((*list_)[i] == h)) continue;
        auto next = std::make_shared<std::vector<Handler>>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        break;
    }
    return *this;
}

void PellumTouch::TouchEvent::Clear() { list_ = std::make_shared<const std::vector<Handler>>(); }

void PellumTouch::TouchEvent::Invoke(TouchType type, const engine::Touch& touch) const {
    // This reference keeps the list alive if a handler replaces it. A handler removed during the
    // call is therefore still called for this event, and one added during it waits for the next.
    std::shared_ptr<const std::vector<Handler>> hold = list_;
    for (const Handler& h : *hold) h(type, touch);
}

void PellumTouch::Awake() {
    Instance = this;
    pellum::common::RuntimeGlobalValue_C::InstallInputSwitch(this);
}

void PellumTouch::OnDestroy() { pellum::common::RuntimeGlobalValue_C::RemoveInputSwitch(this); }

engine::Camera* PellumTouch::TouchCamera() {
    // The main camera is looked up only while none is set, so an assigned camera is kept.
    if (!touchCamera) touchCamera = engine::Camera::Main();
    return touchCamera.Get();
}

int PellumTouch::GetTouchCount() const { return engine::Input::TouchCount(); }

engine::Touch PellumTouch::GetTouch(int fingerId) const {
    const auto& touches = engine::Input::Touches();
    // The number is a position in the current touch list, not a lasting id of a finger; outside
    // the list a default touch is returned.
    if (fingerId < 0 || fingerId >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<size_t>(fingerId)];
}

void PellumTouch::RaiseEvent(TouchType type) {
    if (On_Touch.HasSubscribers()) On_Touch.Invoke(type, currentTouch);
    engine::Log::Warning(std::string("RaiseEvent:") + TouchTypeName(type));
}

void PellumTouch::RaiseSide(TouchType left, TouchType right, float x) {
    // The exact middle counts as right: on a screen 1920 wide, 959 is left and 960 is right.
    RaiseEvent(x < engine::Input::ScreenSize().x * 0.5f ? left : right);
}

void PellumTouch::CalcSwipe(engine::Vector3 start, engine::Vector3 end) {
    // At unit length each dot product is the cosine of the angle to an axis. A drag of (30, 40)
    // becomes (0.6, 0.8), so the vertical branch is taken and SwipeUp is raised if swipeTolerance
    // is at most 0.8. A drag too slanted for the tolerance raises nothing, and equal parts go to
    // the horizontal branch.
    engine::Vector2 d = engine::Vector2{end.x - start.x, end.y - start.y}.Normalized();
    if (std::fabs(d.y) > std::fabs(d.x)) {
        if (engine::Vector2::Dot(d, {0, 1}) >= swipeTolerance) RaiseEvent(TouchType::SwipeUp);
        if (engine::Vector2::Dot(d, {0, -1}) >= swipeTolerance) RaiseEvent(TouchType::SwipeDown);
    } else {
        if (engine::Vector2::Dot(d, {1, 0}) >= swipeTolerance) RaiseEvent(TouchType::SwipeRight);
        if (engine::Vector2::Dot(d, {-1, 0}) >= swipeTolerance) RaiseEvent(TouchType::SwipeLeft);
    }
}

bool PellumTouch::IsTouchHoverUI(const engine::Touch& touch) const {
    // The widget layer draws without colliders, so it is asked directly; the
    // rays serve UI objects that live in 3D under a UI camera.
    if (engine::WidgetSystem::IsPointerOverUI(touch.position)) return true;
    const engine::LayerMask mask{static_cast<uint32_t>(uiLayers)};
    for (const auto& cam : uiCameras) {
        if (!cam) continue;
        engine::Ray ray = cam->ScreenPointToRay(ToScreen3(touch.position));
        if (engine::Physics::Raycast(ray, engine::Physics::kInfinity, mask)) return true;
    }
    return false;
}

void PellumTouch::Update() {
    // With no finger or several, the gesture state stays as it was, and a press goes on once there
    // is a single touch again.
    if (GetTouchCount() != 1) return;
    currentTouch = GetTouch(0);
    if (uiCompatible && IsTouchHoverUI(currentTouch)) return;
    const float x = currentTouch.position.x;
    if (currentTouch.phase == engine::TouchPhase::Began) {
        gestureBegin = true;
        startPos = endPos = ToScreen3(currentTouch.position);
        pressTime_ = engine::Time::RealtimeSinceStartup();
        startTimeAction = static_cast<float>(pressTime_);
        RaiseEvent(TouchType::Down);
        RaiseSide(TouchType::DownLeft, TouchType::DownRight, x);
        return;
    }
    // Later phases need the start position and time that Began stores, so without an accepted
    // Began they are ignored.
    if (!gestureBegin) return;
    // Real time, so a press is measured the same while game time stands still. The difference is
    // taken before narrowing to float, which would lose small steps on a large clock value.
    timeSinceStartAction = static_cast<float>(engine::Time::RealtimeSinceStartup() - pressTime_);
    switch (currentTouch.phase) {
    case engine::TouchPhase::Stationary:
        // Nothing marks a long tap as already raised: it comes again in each stationary frame past
        // longTapTime, so handlers must accept repeats.
        if (timeSinceStartAction > longTapTime) {
            RaiseEvent(TouchType::LongTap);
            RaiseSide(TouchType::LongTapLeft, TouchType::LongTapRight, x);
        }
        break;
    case engine::TouchPhase::Moved:
        RaiseEvent(TouchType::Move);
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        gestureBegin = false;
        endPos = ToScreen3(currentTouch.position);
        // Distance decides first, so a long drag is tested as a swipe however slow it was. A short
        // one is a tap only if quick; a short and slow one raises just the Up events here.
        // Canceled is handled like Ended.
        if (engine::Vector3::Distance(startPos, endPos) > swipeDistanceThreshold) {
            CalcSwipe(startPos, endPos);
        } else if (timeSinceStartAction < longTapTime) {
            RaiseEvent(TouchType::Tap);
            RaiseSide(TouchType::TapLeft, TouchType::TapRight, x);
        }
        RaiseEvent(TouchType::Up);
        RaiseSide(TouchType::UpLeft, TouchType::UpRight, x);
        break;
    default:
        break;
    }
}

}  // namespace orvane::indiegame
