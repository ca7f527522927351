#pragma once
// Mesh and bounds helpers for building level items from their models.
#include <memory>

#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
class Mesh;
class SceneObject;
}  // namespace engine

namespace pellum::levelmaker {

class MeshUtility {
public:
    // One new mesh of the shared meshes of every mesh filter of `go` and
    // its descendants (inactive ones too), each placed by toLocal times the
    // filter's local-to-world matrix; nothing for no object or no meshes.
    static std::shared_ptr<engine::Mesh> CombineMeshes(engine::SceneObject* go, const engine::Matrix4x4& toLocal);
    // A box from a zero-size one at go's position grown around the world
    // bounds of every renderer of go and its active descendants (all-zero
    // bounds skipped); its centre is then moved into go's local space, its
    // size stays in world units. Zero for no object.
    static engine::Bounds GetBounds(engine::SceneObject* go);
};

}  // namespace pellum::levelmaker
