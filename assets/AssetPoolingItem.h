#pragma once
// Carried by every pooled scene object: whether it sits in its pool, and
// the local placement it gets back when it returns there.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

namespace orvane::indiegame {

class AssetPoolingItem : public engine::Component {
public:
    bool inPool = false;
    engine::Vector3 defaultPosition{0, 0, 0};
    engine::Vector3 defaultEulerAngles{0, 0, 0};
    engine::Vector3 defaultScale{1, 1, 1};

    int ID() const { return GetInstanceID(); }

    // Captures the current local placement as the defaults.
    void Awake() override;
    // Makes `parent` the parent (world placement kept during the change),
    // then restores the default local placement.
    void Reset(engine::Transform* parent);
};

}  // namespace orvane::indiegame
