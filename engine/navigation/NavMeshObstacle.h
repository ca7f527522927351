#pragma once
// A carving obstacle: while enabled (and active) with `carving` on, its
// footprint, grown by the agents' radius, is cut out of the navigation mesh;
// paths and agents go around it. Changes (enabling, disabling, moving,
// resizing) take effect at the start of the next frame. Without `carving`
// the obstacle does nothing (agents do not steer around uncarved obstacles).
//
// Shapes, in the object's local space (scaled by the object's scale):
//   kBox      `center` and full `size`; turned with the object's yaw only
//   kCapsule  upright cylinder of `radius` and `height` from `center`
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class NavMeshObstacle : public Component {
public:
    enum Shape { kCapsule = 0, kBox = 1 };

    int shape = kBox;
    Vector3 center;
    Vector3 size = Vector3::One();
    float radius = 0.5f;
    float height = 2.f;
    bool carving = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Whether the cut is in the mesh now.
    bool IsCarved() const { return ref_ != 0; }

private:
    friend class NavigationSystem;
    friend struct NavWorld;
    unsigned int ref_ = 0;      // tile cache obstacle
    std::vector<float> placed_;  // the footprint that was cut
    bool registered_ = false;
};

}  // namespace engine
