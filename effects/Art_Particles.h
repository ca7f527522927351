#pragma once
// Particle helpers placed on effect templates.
//
//   Art_ParticleRenderQ   when enabled collects, into `mats`, the shared
//                         materials of every renderer under it (inactive
//                         ones too) and sets their render queue to RenderQ;
//                         when disabled sets them to 3000 (the transparent
//                         queue), whatever queue they had before.
//   Art_ParticleScaler    records prevScale = particleScale at start; the
//                         effect templates are authored at their final size,
//                         so nothing else is scaled.
//   Art_SquareEffectSpawn ambient spawns over a rectangle of the object's
//                         x-z plane. Start logs "Art_SquareEffectSpawn
//                         maxCount:{0}"; with an `effect` (an object, usually
//                         an inactive child of the template) it builds the four
//                         corners of `range` into `points`, seeds its own
//                         generator with the real time since start, makes
//                         maxCount active copies of `effect` at uniform scale
//                         `scale` into `effectList`, and runs one routine per
//                         copy: wait a random time in [minTime, maxTime); move
//                         the copy to a random point of `range` in world space;
//                         play its animation "Take 001" at speed animSpeed;
//                         wait 1.733 / animSpeed s; repeat (game time).
//                         Destruction stops the routines and destroys the
//                         copies.
//
// Template forms:
//   {"type": "orvane.indiegame.Art_ParticleRenderQ", "RenderQ": 3020}
//   {"type": "orvane.indiegame.Art_SquareEffectSpawn", "range": [-4, -4, 8, 8], "effect": {"ref": "Mote"},
//    "maxCount": 6, "minTime": 1, "maxTime": 4, "animSpeed": 1, "scale": 1}
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace orvane::indiegame {

class Art_ParticleRenderQ : public engine::Component {
public:
    static constexpr int kRestoredQueue = 3000;

    int RenderQ = 3020;
    std::vector<std::shared_ptr<engine::Material>> mats;

    void OnEnable() override;
    void OnDisable() override;
};

class Art_ParticleScaler : public engine::Component {
public:
    float particleScale = 1;
    float prevScale = 1;

    void Start() override;
};

class Art_SquareEffectSpawn : public engine::Component {
public:
    static constexpr float kClipLength = 1.733f;

    engine::Rect range{0, 0, 10, 10};
    engine::Ref<engine::SceneObject> effect;
    int maxCount = 10;
    float minTime = 2;
    float maxTime = 8;
    float animSpeed = 1;
    float scale = 1;
    std::vector<engine::Ref<engine::SceneObject>> effectList;
    std::vector<engine::Vector3> points;  // the corners of `range`, local

    void Start() override;
    void OnDestroy() override;

    // A random point of `range` in world space.
    engine::Vector3 RandomPoint();

private:
    engine::Routine Run(engine::Ref<engine::SceneObject> copy);
    engine::SeededRandom random_;
};

}  // namespace orvane::indiegame
