/*
 * Makes a standing character turn through a repeating list of angles. Rotate parses the list and
 * schedules the first turn; OnRotate starts a tween, and the tween's completion schedules the next
 * OnRotate, so the cycle feeds itself. Because the next wait starts only when a turn is complete,
 * two turns never overlap.
 */
#include "characters/StandRotateControl.h"

#include "characters/PathMoveControl.h"

#include "game/GameSetting.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <sstream>

namespace orvane::indiegame {

namespace {
const std::string kOnRotate = "OnRotate";
}

StandRotateControl::StandRotateControl() {
    OnNotice(kOnRotate, [this](const std::any&) { OnRotate(); });
}

// The tween's completion handler captures this, so it must not outlive the component.
void StandRotateControl::OnDestroy() { curTween.Kill(); }

void StandRotateControl::Rotate(float interval_, const std::string& angleStr) {
    animController = GetComponent<AnimationController>();
    interval = interval_;
    angles.clear();
    std::stringstream in(angleStr);
    std::string part;
    while (std::getline(in, part, ',')) {
        float a = 0;
        if (!ParseFloat(part, a)) {
            engine::Log::Error("StandRotateControl: angle is not a number: \"" + part + "\" in \"" + angleStr + "\"");
            // One bad part discards the whole list: "90,x" leaves no angles, not just the 90.
            angles.clear();
            return;
        }
        angles.push_back(a);
    }
    if (AnimationController* c = animController.Get()) c->CrossAnimation("Standby", engine::WrapMode::Loop, 0, 0.5f, 1.f);
    Invoke(kOnRotate, interval);
}

void StandRotateControl::OnRotate() {
    if (AnimationController* c = animController.Get()) c->CrossAnimation("Go", engine::WrapMode::Loop, 0, 0.5f, 1.f);
    if (angles.empty()) return;
    // With "90,-90" the first turn is 90 and the ring becomes -90, 90; the second turn restores
    // the order.
    const float angle = angles.front();
    angles.pop_front();
    angles.push_back(angle);
    engine::Vector3 euler = GetTransform()->EulerAngles();
    // The turn is relative to the present heading: from 350 a turn of 90 gives 440, the same
    // direction as 80.
    euler.y += angle;
    // SetSpeedBased makes enemyTurnSpeed a rate, so larger turns take longer.
    curTween = engine::Tweens::Rotate(GetTransform(), euler, GameSetting::Instance().enemyTurnSpeed,
                                      engine::RotateMode::Shortest)
                   .SetSpeedBased()
                   .SetEase(engine::Ease::Linear)
                   .OnComplete([this] {
                       if (AnimationController* c = animController.Get())
                           c->CrossAnimation("Standby", engine::WrapMode::Loop, 0, 0.5f, 1.f);
                       Invoke(kOnRotate, interval);
                   });
}

}  // namespace orvane::indiegame
