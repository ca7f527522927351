/*
 * Shows and recycles the ground marker of an area attack. Init clears what an earlier use of the
 * pooled object left behind, the two ring animations share the one rangeTween handle so that
 * starting one replaces the other, and StopEffect gives the object up, so Init must run again
 * before the next use.
 */
#include "controls/enemies/EnemyAoeEffectCtr.h"

#include "assets/EffectAssetManager.h"
#include "game/GameSetting.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

namespace pellum::levelmaker {

void EnemyAoeEffectCtr::Init(engine::Vector3 pos) {
    engine::Transform* t = GetTransform();
    t->SetPosition(pos);
    t->SetLocalEulerAngles({-90, 0, 0});
    // With a damage range of 3, s is 9.99, and a ring of local diameter 0.6 spans about 6, twice
    // the range.
    const float s = orvane::indiegame::GameSetting::Instance().aoeEnemyDamageRange * kScalePerRange;
    t->SetLocalScale({s, s, s});
    // Killed before the ring is reset, since a running tween would overwrite the full size.
    rangeTween.Kill();
    if (engine::Transform* r = range.Get()) r->SetLocalScale({1, 1, 1});
    if (engine::ParticleSystem* p = effect.Get()) p->Stop(true, true);
}

void EnemyAoeEffectCtr::RangeDownAnim(float time) {
    engine::Transform* r = range.Get();
    if (!r) return;
    rangeTween.Kill();
    rangeTween = engine::Tweens::Scale(r, 0.f, time);
}

void EnemyAoeEffectCtr::RangeUpAnim(float time) {
    engine::Transform* r = range.Get();
    if (!r) return;
    rangeTween.Kill();
    rangeTween = engine::Tweens::Scale(r, 1.f, time);
}

void EnemyAoeEffectCtr::PlayEffect() {
    if (engine::ParticleSystem* p = effect.Get()) p->Play(true);
}

void EnemyAoeEffectCtr::StopEffect() {
    rangeTween.Kill();
    if (engine::ParticleSystem* p = effect.Get()) p->Stop(true);
    // Back to the pool also without a blast, or the ring would stay behind.
    if (auto* pool = orvane::indiegame::EffectAssetManager::Instance()) pool->DestroyEffect(Owner());
}

}  // namespace pellum::levelmaker
