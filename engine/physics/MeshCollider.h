#pragma once
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

// A triangle mesh in the object's local space (scaled by the object's
// scale): `vertices` and `triangles` (three vertex indices per triangle).
// Templates give both as arrays ("vertices": [[x,y,z], ...],
// "triangles": [0,1,2, ...]); code calls SetMesh.
//
// A non-convex mesh is a hollow surface: it blocks and notices where other
// shapes cross its triangles, so a volume fully inside it is not noticed.
// With `convex` the hull of the vertices is used instead; make a mesh
// convex to use it as a trigger volume. Triangles with an index out of
// range are dropped (with one warning).
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool convex = false;

    void SetMesh(std::vector<Vector3> verts, std::vector<int> tris);
    // Counts SetMesh calls. The physics system rebuilds the shape when this
    // or the array sizes change; after editing the arrays in place without
    // changing their sizes, call SetMesh.
    int MeshVersion() const { return meshVersion_; }

    Bounds WorldBounds() const override;

private:
    int meshVersion_ = 0;
};

}  // namespace engine
