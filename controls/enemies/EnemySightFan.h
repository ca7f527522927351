#pragma once
// EnemySightFan: an enemy's sight drawn on the floor, for players who turn
// on the "visible sight" aid. It casts the enemy's own sight rays (`rays`
// of them from -lookAngle/2 in steps of lookAngle / rays, from the eye
// `eyeHeight` above the enemy, `range` long) against what blocks sight
// (layers Default and Wall; the girl does not cut the fan) and fills the
// fan through the points where they stop, `lift` above the enemy's feet,
// in a translucent warm colour. Rebuilt every frame after the enemy moved
// (LateUpdate), on a child object "SightFan" that it owns.
//
// The chasing and area-attack enemies attach it when they begin (Attach)
// and remove it when they end. It follows the option as it changes, in the
// middle of a level too: while the option is off the fan object is
// inactive and no ray is cast. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <memory>
#include <vector>

namespace engine {
class Mesh;
class SceneObject;
}  // namespace engine

namespace pellum::levelmaker {

class EnemySightFan : public engine::Component {
public:
    float lookAngle = 90.f;
    int rays = 30;
    float eyeHeight = 0.3f;
    float range = 5.f;
    float lift = 0.04f;
    engine::Color color{1.f, 0.45f, 0.3f, 0.35f};

    // Whether the player's "visible sight" option is on.
    static bool Wanted();
    // Adds (or finds) the fan on `enemy` and sets its sight; it shows
    // whenever the option is on.
    static EnemySightFan* Attach(engine::SceneObject* enemy, float lookAngle, int rays, float eyeHeight, float range);
    static void RemoveFrom(engine::SceneObject* enemy);

    // Where each ray stopped, from the eye, as of the last rebuild.
    const std::vector<float>& Distances() const { return distances_; }
    // Casts the rays and rebuilds the fan now.
    void Rebuild();
    // Whether the fan is drawn now (the option was on at the last update).
    bool Shown() const;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::SceneObject> fanObj_;
    std::shared_ptr<engine::Mesh> mesh_;
    std::vector<float> distances_;
};

}  // namespace pellum::levelmaker
