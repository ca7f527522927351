/*
 * Runs a patrol as a chain of callbacks: a turn tween starts a walk tween, whose end starts a wait
 * timer, which calls OnMove for the next leg. Move validates the input and starts the chain; no
 * per-frame code is involved. The index is shared by the whole chain and changes only when a
 * patrol or a leg starts, so the timer can read it to pick the next direction.
 */
#include "characters/PathMoveControl.h"

#include "framework/CustomerUpdateMono.h"
#include "framework/Helper.h"
#include "game/GameSetting.h"
#include "game/IIParam_Move.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <cstdlib>

namespace orvane::indiegame {

bool ParseFloat(const std::string& text, float& value) {
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    // Empty or blank text fails here and leaves value untouched.
    if (b == std::string::npos) return false;
    const std::string core = text.substr(b, e - b + 1);
    char* end = nullptr;
    value = std::strtof(core.c_str(), &end);
    // strtof stops at the first character it cannot use, so "1.5s" ends short of the text's end
    // and is rejected.
    return end == core.c_str() + core.size();
}

void PathMoveControl::OnDestroy() {
    // Only a hub that still exists holds the timer; none is made for this.
    if (timer)
        if (auto* hub = engine::SceneObject::FindObjectOfType<pellum::common::CustomerUpdateMono>())
            hub->CancelTimer(timer);
    // The tween callbacks and the timer capture this, so neither may fire once the component is
    // gone.
    curTween.Kill();
}

void PathMoveControl::Move(const pellum::levelmaker::IIParam_Move& m) {
    animController = GetComponent<AnimationController>();
    Move(pellum::common::Helper::ToWorldPoints(GetTransform(), m.points), m.pointParams);
}

void PathMoveControl::Move(const std::vector<engine::Vector3>& points, const std::vector<std::string>& pointParams) {
    if (points.size() < 2) return;
    // Parsed into a local list, so a bad text returns before the stored way points and times are
    // replaced.
    std::vector<float> times(points.size(), 0.f);
    for (size_t i = 0; i < points.size() && i < pointParams.size(); ++i) {
        if (!ParseFloat(pointParams[i], times[i])) {
            engine::Log::Error("PathMoveControl: way point parameter is not a number: \"" + pointParams[i] + "\"");
            return;
        }
    }
    wayPoints = points;
    standTimes = std::move(times);
    index = 0;
    OnMove(true);
}

void PathMoveControl::OnMove(bool forward) {
    index += forward ? 1 : -1;
    if (AnimationController* a = animController.Get()) a->CrossAnimation("Go", engine::WrapMode::Loop, 0, 0.5f, 1.f);
    const GameSetting& s = GameSetting::Instance();
    // Stays in range because there are at least two points and the timer reverses direction at
    // both ends.
    const engine::Vector3 target = wayPoints[static_cast<size_t>(index)];
    curTween = engine::Tweens::LookAt(GetTransform(), target, s.enemyTurnSpeed, engine::Vector3::Up())
                   .SetSpeedBased()
                   .SetEase(engine::Ease::Linear)
                   .OnComplete([this, target, forward] {
                       // Until now curTween held the turn; storing the walk here lets OnDestroy
                       // stop that too.
                       curTween = engine::Tweens::Move(GetTransform(), target, GameSetting::Instance().enemyWalkSpeed)
                                      .SetSpeedBased()
                                      .SetEase(engine::Ease::Linear)
                                      .OnComplete([this, forward] {
                                          if (AnimationController* a = animController.Get())
                                              a->CrossAnimation("Standby", engine::WrapMode::Loop, 0, 0.5f, 1.f);
                                          auto* hub = pellum::common::CustomerUpdateMono::Instance();
                                          // Without a hub no wait is timed and the patrol ends at
                                          // this way point.
                                          if (!hub) return;
                                          timer = hub->SetTimer(standTimes[static_cast<size_t>(index)], [this, forward] {
                                              // With three points the index runs 1, 2, 1, 0, 1:
                                              // the last index turns the walk back, 0 turns it
                                              // forward, and those between keep the direction of
                                              // the leg just finished.
                                              const int last = static_cast<int>(wayPoints.size()) - 1;
                                              if (index == last) OnMove(false);
                                              else if (index != 0) OnMove(forward);
                                              else OnMove(true);
                                          });
                                      });
                   });
}

}  // namespace orvane::indiegame
