/*
 * Changes the draw order of an effect's materials and scatters animated copies of an effect over a
 * rectangle. The spawner creates its copies once and then reuses them, each moved and replayed by
 * its own routine. Those routines share one random generator, so it is seeded before the first
 * point is drawn.
 */
#include "effects/Art_Particles.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace orvane::indiegame {

void Art_ParticleRenderQ::OnEnable() {
    mats.clear();
    std::vector<engine::Renderer*> renderers;
    Owner()->GetComponentsInChildren<engine::Renderer>(renderers, true);
    // A material used by several renderers is stored once. These are shared materials, so other
    // objects using them change queue too.
    for (auto* r : renderers)
        for (const auto& m : r->sharedMaterials)
            if (m && std::find(mats.begin(), mats.end(), m) == mats.end()) mats.push_back(m);
    for (const auto& m : mats) m->SetRenderQueue(RenderQ);
}

void Art_ParticleRenderQ::OnDisable() {
    // Works on the list gathered in OnEnable, so renderers added since then are not touched.
    for (const auto& m : mats) m->SetRenderQueue(kRestoredQueue);
}

void Art_ParticleScaler::Start() { prevScale = particleScale; }

void Art_SquareEffectSpawn::Start() {
    engine::Log::Info("Art_SquareEffectSpawn maxCount:" + std::to_string(maxCount));
    if (!effect) return;
    // Corners in order around the edge: range -4, -4, 8, 8 gives (-4, -4), (4, -4), (4, 4), (-4,
    // 4).
    points = {{range.x, 0, range.y},
              {range.x + range.width, 0, range.y},
              {range.x + range.width, 0, range.y + range.height},
              {range.x, 0, range.y + range.height}};
    random_.Seed(static_cast<int64_t>(engine::Time::RealtimeSinceStartup() * 1000.0));
    for (int n = 0; n < maxCount; ++n) {
        engine::SceneObject* copy = engine::SceneObject::Instantiate(effect.Get());
        copy->SetActive(true);
        copy->GetTransform()->SetLocalScale(engine::Vector3::One() * scale);
        copy->GetTransform()->SetPosition(RandomPoint());
        effectList.emplace_back(copy);
        StartRoutine(Run(engine::Ref<engine::SceneObject>(copy)));
    }
}

engine::Vector3 Art_SquareEffectSpawn::RandomPoint() {
    const float x = range.x + random_.Range(0.f, 1.f) * range.width;
    const float z = range.y + random_.Range(0.f, 1.f) * range.height;
    return GetTransform()->TransformPoint({x, 0, z});
}

engine::Routine Art_SquareEffectSpawn::Run(engine::Ref<engine::SceneObject> copy) {
    // A speed of zero or less becomes 1, which keeps the division below valid.
    const float speed = animSpeed > 0 ? animSpeed : 1.f;
    while (copy) {
        co_await engine::WaitForSeconds(random_.Range(minTime, maxTime));
        // The copy may have been destroyed during the wait, so it is tested again before use.
        if (!copy) break;
        copy->GetTransform()->SetPosition(RandomPoint());
        if (auto* anim = copy->GetComponent<engine::Animation>()) {
            if (engine::AnimationState* st = anim->GetState("Take 001")) {
                st->speed = speed;
                anim->Play("Take 001");
                // Rewinds the clip so that each round plays from its beginning.
                st->time = 0;
            }
        }
        // Lets the clip finish before the next round: at speed 2 this is about 0.87 s.
        co_await engine::WaitForSeconds(kClipLength / speed);
    }
}

void Art_SquareEffectSpawn::OnDestroy() {
    // Routines stop first, so none resumes while its copy is being destroyed.
    StopAllRoutines();
    for (auto& c : effectList)
        if (c) engine::SceneObject::Destroy(c.Get());
    effectList.clear();
}

}  // namespace orvane::indiegame
