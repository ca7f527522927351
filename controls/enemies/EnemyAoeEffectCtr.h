#pragma once
// EnemyAoeEffectCtr: on the pooled effect "Enemy_RangeAttack_Yuan", the
// area attack shown on the ground: `range` is the ring that marks the
// damage zone, `effect` the blast particles. Both are set in the template;
// either may be missing (then nothing of it is shown).
//
// The effect object is authored lying in its local x-y plane; Init turns it
// flat onto the ground (local euler (-90, 0, 0)) and scales it to
// aoeEnemyDamageRange x 3.33, so a ring of local diameter 0.6 covers the
// damage range. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
class Transform;
}

namespace pellum::levelmaker {

class EnemyAoeEffectCtr : public engine::Component {
public:
    static constexpr float kScalePerRange = 3.33f;

    engine::Ref<engine::Transform> range;
    engine::Ref<engine::ParticleSystem> effect;
    // The ring's running scale tween.
    engine::Tween rangeTween;

    // At `pos`, flat, scaled to the damage range; ring at full size; blast
    // stopped.
    void Init(engine::Vector3 pos);
    // The ring shrinks to nothing / grows to full size over `time` seconds.
    void RangeDownAnim(float time);
    void RangeUpAnim(float time);
    void PlayEffect();
    // Blast stopped, ring tween killed, the object back to the effect pool
    // (also when there is no blast).
    void StopEffect();
};

}  // namespace pellum::levelmaker
