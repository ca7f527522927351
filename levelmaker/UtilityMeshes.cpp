/*
 * Walks an object's hierarchy to merge its meshes into one or to measure the box around its
 * renderers. ScenceInteractItem uses the merged mesh for mesh colliders.
 */
#include "levelmaker/UtilityMeshes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace pellum::levelmaker {

std::shared_ptr<engine::Mesh> MeshUtility::CombineMeshes(engine::SceneObject* go, const engine::Matrix4x4& toLocal) {
    if (!go) return nullptr;
    std::vector<engine::MeshFilter*> filters;
    go->GetComponentsInChildren(filters, true);
    std::vector<engine::Mesh::CombineInstance> parts;
    for (engine::MeshFilter* f : filters) {
        if (!f->mesh) continue;
        parts.push_back({f->mesh, toLocal * f->Owner()->GetTransform()->LocalToWorldMatrix()});
    }
    if (parts.empty()) return nullptr;
    return engine::Mesh::Combine(parts);
}

engine::Bounds MeshUtility::GetBounds(engine::SceneObject* go) {
    if (!go) return {};
    engine::Transform* t = go->GetTransform();
    // The box starts at the object's position, so that point is always inside. With the object at
    // x = 5 and one renderer spanning 7 to 9, the box spans 5 to 9; its centre 7 becomes 2 in
    // local space if there is no rotation or scaling.
    engine::Bounds box(t->Position(), engine::Vector3::Zero());
    std::vector<engine::Renderer*> renderers;
    go->GetComponentsInChildren(renderers, false);
    for (engine::Renderer* r : renderers) {
        engine::Bounds b = r->GetBounds();
        if (b.center == engine::Vector3::Zero() && b.extents == engine::Vector3::Zero()) continue;
        box.Encapsulate(b);
    }
    box.center = t->InverseTransformPoint(box.center);
    return box;
}

}  // namespace pellum::levelmaker
