// Bullet shapes from collider fields, their placement, and world bounds.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Mirrored objects have negative scale; sizes need the magnitude only.
Vector3 AbsScale(const Transform* t) {
    Vector3 s = t->LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float MaxOf(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Capsule radius and full height after scaling, for an axis 0..2.
void ScaledCapsule(Vector3 s, float radius, float height, int axis, float& r, float& h) {
    axis = std::clamp(axis, 0, 2);
    float a = s[axis];
    // The radius follows the larger of the two scales across the axis, the height the scale along
    // it. With scale (1, 2, 3), axis 1, radius 0.5 and height 2, the result is radius 1.5 and
    // height 4.
    float o = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    r = std::fabs(radius) * o;
    h = std::fabs(height) * a;
}

// Extents of a rotated box (half sizes along its own axes).
Vector3 RotatedExtents(Quaternion q, Vector3 half) {
    // Each box axis is turned into world space at its half length, and the absolute components are
    // summed. Half sizes (1, 2, 3) turned 90 degrees about up give (3, 2, 1).
    Vector3 ax[3] = {q * Vector3::Right() * half.x, q * Vector3::Up() * half.y, q * Vector3::Forward() * half.z};
    Vector3 e;
    for (auto& a : ax) e += Vector3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    return e;
}

Bounds FromCenterExtents(Vector3 c, Vector3 e) {
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace

// The rotated axes form the matrix columns, while btMatrix3x3 takes its numbers row by row, hence
// the x parts first, then y, then z.
btMatrix3x3 BasisOf(Quaternion q) {
    Vector3 r = q * Vector3::Right(), u = q * Vector3::Up(), f = q * Vector3::Forward();
    return btMatrix3x3(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

// Register asks this once per collider and stores the answer in the body. A collider of some other
// class gets None, which leads to an empty key and a shape that touches nothing.
ShapeKind ShapeKindOf(const Collider& c) {
    if (dynamic_cast<const CharacterController*>(&c)) return ShapeKind::Controller;
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    if (dynamic_cast<const MeshCollider*>(&c)) return ShapeKind::Mesh;
    return ShapeKind::None;
}

// Assigning from a list reuses the key's storage once it is large enough.
void BuildShapeKey(const PhysicsBody& b, std::vector<float>& key) {
    // The key is a flat list of numbers that SyncBody compares with the previous one; a difference
    // rebuilds the shape. The first number picks the case in RebuildShape, so the codes in both
    // functions must agree. Position and rotation are left out because PlacementOf handles them,
    // so moving a collider does not rebuild it.
    const Collider* c = b.collider;
    Vector3 s = AbsScale(c->GetTransform());
    switch (b.kind) {
        case ShapeKind::Controller: {
            auto* cc = static_cast<const CharacterController*>(c);
            // WorldRadius and WorldHeight already include the scale. A negative skin counts as
            // zero.
            key = {4.f, cc->WorldRadius(), cc->WorldHeight(), std::max(0.f, cc->skinWidth)};
            break;
        }
        case ShapeKind::Box: {
            Vector3 size = Vector3::Scale(static_cast<const BoxCollider*>(c)->size, s);
            key = {0.f, std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
            break;
        }
        case ShapeKind::Sphere:
            // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            key = {1.f, std::fabs(static_cast<const SphereCollider*>(c)->radius) * MaxOf(s)};
            break;
        case ShapeKind::Capsule: {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            float r, h;
            ScaledCapsule(s, cap->radius, cap->height, cap->direction, r, h);
            key = {2.f, r, h, static_cast<float>(std::clamp(cap->direction, 0, 2))};
            break;
        }
        case ShapeKind::Mesh: {
            auto* mc = static_cast<const MeshCollider*>(c);
            // The counts and the version stand in for the arrays, which would be too long to
            // compare at each sync.
            key = {3.f, mc->convex ? 1.f : 0.f, s.x, s.y, s.z, static_cast<float>(mc->vertices.size()),
                   static_cast<float>(mc->triangles.size()), static_cast<float>(mc->MeshVersion())};
            break;
        }
        case ShapeKind::None:
            key.clear();
            break;
    }
}

// Reads the sizes from b.shapeKey, so the caller must store the new key first. It must also have
// taken the body out of the world, since Bullet's cached pairs depend on the old shape.
void RebuildShape(PhysicsBody& b) {
    const std::vector<float>& k = b.shapeKey;
    b.meshArray.reset();
    std::unique_ptr<btCollisionShape> shape;
    // An empty key becomes -1 and falls through to the default case.
    switch (static_cast<int>(k.empty() ? -1 : k[0])) {
        case 0: {
            // Bullet wants half sizes. The floor of 0.0005 keeps a box with a zero side from being
            // degenerate.
            btVector3 half(std::max(k[1] * 0.5f, 5e-4f), std::max(k[2] * 0.5f, 5e-4f), std::max(k[3] * 0.5f, 5e-4f));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the extents; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * static_cast<float>(half[half.minAxis()])));
            shape = std::move(box);
            break;
        }
        case 1:
            shape = std::make_unique<btSphereShape>(std::max(k[1], 1e-4f));
            break;
        case 2: {
            // Bullet's capsule height is the distance between the cap centres. Radius 0.5 and
            // height 2 give 1; a height of 0.6 would give a negative number, so it becomes 0 and
            // the capsule is a sphere.
            float r = std::max(k[1], 1e-4f), cyl = std::max(k[2] - 2 * r, 0.f);
            int axis = static_cast<int>(k[3]);
            if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case 3: {
            auto* mc = static_cast<const MeshCollider*>(b.collider);
            Vector3 s = mc->GetTransform()->LossyScale();
            b.meshVerts.clear();
            b.meshIndices.clear();
            for (const Vector3& v : mc->vertices) {
                // Scale is baked into the vertices because the body's transform carries only
                // rotation and position.
                Vector3 p = Vector3::Scale(v, s);
                b.meshVerts.insert(b.meshVerts.end(), {p.x, p.y, p.z});
            }
            const int nv = static_cast<int>(mc->vertices.size());
            bool dropped = false;
            // One or two indices left over at the end are ignored: seven indices make two
            // triangles.
            for (size_t i = 0; i + 2 < mc->triangles.size(); i += 3) {
                int a = mc->triangles[i], c1 = mc->triangles[i + 1], c2 = mc->triangles[i + 2];
                if (a < 0 || c1 < 0 || c2 < 0 || a >= nv || c1 >= nv || c2 >= nv) {
                    dropped = true;
                    continue;
                }
                b.meshIndices.insert(b.meshIndices.end(), {a, c1, c2});
            }
            if (dropped)
                Log::Warning("MeshCollider on '" + mc->Name() + "': triangles with vertex indices out of range were dropped");
            // The hull takes in all vertices, including those no triangle uses.
            if (mc->convex && nv > 0) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (int i = 0; i < nv; ++i)
                    hull->addPoint(btVector3(b.meshVerts[3 * i], b.meshVerts[3 * i + 1], b.meshVerts[3 * i + 2]), false);
                // The points were added without updating the bounds, so they are computed once
                // here.
                hull->recalcLocalAabb();
                // Bullet adds a hull's margin outside its points, so a small one keeps the shape
                // close to the real size.
                hull->setMargin(0.01f);
                shape = std::move(hull);
            } else if (!mc->convex && !b.meshIndices.empty()) {
                // Bullet keeps pointers into these buffers instead of copying them. They live in
                // the body for that reason and must not be resized while the shape is in use.
                b.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(b.meshIndices.size() / 3), b.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                    nv, b.meshVerts.data(), 3 * static_cast<int>(sizeof(float)));
                shape = std::make_unique<btBvhTriangleMeshShape>(b.meshArray.get(), true);
            } else {
                // Reached with no vertices, or when a surface has no valid triangle. A real shape
                // object is still stored, so SyncBody does not see a null shape and rebuild at
                // every sync.
                shape = std::make_unique<btEmptyShape>();
            }
            break;
        }
        case 4: {
            // The capsule grows by skin plus slop on all sides, since only the radius changes and
            // the cylinder part does not. Radius 0.5, height 2 and skin 0.08 give radius 0.58 and
            // total height 2.16, before the slop is added.
            float r = std::max(k[1], 1e-4f), cyl = std::max(k[2] - 2 * r, 0.f);
            shape = std::make_unique<btCapsuleShape>(r + k[3] + kControllerContactSlop, cyl);
            break;
        }
        default:
            shape = std::make_unique<btEmptyShape>();
            break;
    }
    b.object.setCollisionShape(shape.get());
    b.shape = std::move(shape);  // the old shape goes only after Bullet let go of it
}

// Gives rotation and position only; scale is already part of the shape.
btTransform PlacementOf(const PhysicsBody& b) {
    const Transform* t = b.collider->GetTransform();
    btTransform tr;
    tr.setIdentity();
    switch (b.kind) {
        case ShapeKind::Controller:
            // The basis stays identity, so a controller's capsule is upright however its object is
            // turned.
            tr.setOrigin(ToBt(b.controller->WorldCenter()));
            break;
        case ShapeKind::Mesh:
        case ShapeKind::None:
            tr.setBasis(BasisOf(t->Rotation()));
            tr.setOrigin(ToBt(t->Position()));
            break;
        case ShapeKind::Box:
            tr.setBasis(BasisOf(t->Rotation()));
            // TransformPoint applies the object's scale and rotation to the centre offset too.
            tr.setOrigin(ToBt(t->TransformPoint(static_cast<const BoxCollider*>(b.collider)->center)));
            break;
        case ShapeKind::Sphere:
            tr.setBasis(BasisOf(t->Rotation()));
            tr.setOrigin(ToBt(t->TransformPoint(static_cast<const SphereCollider*>(b.collider)->center)));
            break;
        case ShapeKind::Capsule:
            tr.setBasis(BasisOf(t->Rotation()));
            tr.setOrigin(ToBt(t->TransformPoint(static_cast<const CapsuleCollider*>(b.collider)->center)));
            break;
    }
    return tr;
}

// ------------------------------------------------------------ world bounds

Bounds BoxCollider::WorldBounds() const {
    const Transform* t = GetTransform();
    Vector3 half = Vector3::Scale(size, AbsScale(t)) * 0.5f;
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    return FromCenterExtents(t->TransformPoint(center), RotatedExtents(t->Rotation(), half));
}

Bounds SphereCollider::WorldBounds() const {
    const Transform* t = GetTransform();
    // Must follow the same largest-scale rule as BuildShapeKey, or the bounds would not match the
    // shape.
    float r = std::fabs(radius) * MaxOf(AbsScale(t));
    return FromCenterExtents(t->TransformPoint(center), {r, r, r});
}

Bounds CapsuleCollider::WorldBounds() const {
    const Transform* t = GetTransform();
    float r, h;
    ScaledCapsule(AbsScale(t), radius, height, direction, r, h);
    Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    // Half the segment between the cap centres, turned into world space; the radius is then added
    // on each axis. Radius 0.5 and height 2 lying along x give extents (1, 0.5, 0.5).
    Vector3 a = t->Rotation() * axis[std::clamp(direction, 0, 2)] * (std::max(h - 2 * r, 0.f) * 0.5f);
    return FromCenterExtents(t->TransformPoint(center), Vector3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)} + Vector3{r, r, r});
}

Bounds MeshCollider::WorldBounds() const {
    const Transform* t = GetTransform();
    if (vertices.empty()) return FromCenterExtents(t->Position(), {});
    // Starts from the first vertex, so the object's origin is not pulled into the bounds when the
    // mesh lies away from it.
    Bounds b = FromCenterExtents(t->TransformPoint(vertices[0]), {});
    for (const Vector3& v : vertices) b.Encapsulate(t->TransformPoint(v));
    return b;
}

Bounds CharacterController::WorldBounds() const {
    // A height below the diameter still yields a full sphere, as in RebuildShape.
    float r = WorldRadius(), h = std::max(WorldHeight(), 2 * r);
    return FromCenterExtents(WorldCenter(), {r, h * 0.5f, r});
}

Vector3 CharacterController::WorldCenter() const { return GetTransform()->TransformPoint(center); }

float CharacterController::WorldHeight() const {
    return std::fabs(height) * std::fabs(GetTransform()->LossyScale().y);
}

float CharacterController::WorldRadius() const {
    Vector3 s = AbsScale(GetTransform());
    // Height follows the y scale alone and the radius the larger of x and z, which suits a capsule
    // that never tilts.
    return std::fabs(radius) * std::max(s.x, s.z);
}

}  // namespace engine
