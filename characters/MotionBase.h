#pragma once
// MotionBase: the base of the scripted motions (patrol, look-around, spin,
// path tween). Its animController is set by the motions that play clips.
#include "characters/AnimationController.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace orvane::indiegame {

class MotionBase : public engine::Component {
public:
    engine::Ref<AnimationController> animController;
};

}  // namespace orvane::indiegame
