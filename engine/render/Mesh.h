#pragma once
// Triangle meshes in engine space (left-handed, y up): triangles are wound
// clockwise seen from their front. Meshes are shared through pointers;
// after changing the arrays call MarkChanged() (RecalculateBounds does) so
// the renderer uploads them again.
//
// Names a MeshFilter or SkinnedMeshRenderer may carry in templates:
//   "Cube"      1 x 1 x 1, centred; every face has its own 0..1 UV square
//   "Sphere"    diameter 1
//   "Capsule"   height 2 along y, radius 0.5
//   "Cylinder"  height 2 along y, radius 0.5, capped
//   "Plane"     10 x 10 in x-z facing +y, 10 x 10 cells
//   "Quad"      1 x 1 in x-y facing -z (towards a camera looking along +z)
//   "Models/Girl/Dress"  a mesh file: content/Resources/<path>.obj or .mesh
// .obj files: v, vt, vn and f lines (polygons are fanned into triangles,
// negative indices allowed); each "usemtl" or "g" starts a new sub-mesh
// when faces already exist; coordinates are taken as engine space as they
// stand (no axis flip), faces wound clockwise.
// .mesh files (JSON): {"vertices":[x,y,z,...], "normals":[...], "uv":[u,v,...],
//   "colors":[r,g,b,a,... 0..1], "submeshes":[[i,j,k,...],...] (or "triangles":[...]),
//   "boneWeights":[[bone,weight, bone,weight, ...] per vertex],
//   "bindposes":[[16 floats, column-major], ...],
//   "blendShapes":[{"name":"Blink","vertices":[dx,dy,dz,...],"normals":[...]}]}
// Missing normals are computed; missing uv and colours default to 0 and white.
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;  // one per vertex
    std::vector<Vector3> deltaNormals;   // empty or one per vertex
};

class Mesh {
public:
    std::string name;
    std::string sourceName;  // what Find was given ("Cube", "Models/Eye"); empty for made meshes
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<std::vector<uint32_t>> submeshes;  // triangle index lists
    std::vector<BoneWeight> boneWeights;           // empty, or one per vertex
    std::vector<Matrix4x4> bindposes;              // one per bone
    std::vector<BlendShape> blendShapes;

    // A built-in primitive or a mesh file by the names above; nullptr (and a
    // logged error) when neither exists. Results are cached and shared:
    // treat them as read-only, copy with Clone() to change one.
    static std::shared_ptr<Mesh> Find(const std::string& nameOrPath);
    static std::shared_ptr<Mesh> Primitive(const std::string& name);  // nullptr for unknown names
    static bool IsPrimitiveName(const std::string& name);
    // Parses a mesh file's text; false (with `error`) when it is damaged.
    static bool ParseObj(const std::string& text, Mesh& out, std::string& error);
    static bool ParseMeshJson(const std::string& text, Mesh& out, std::string& error);
    static void ClearLoadCache();

    struct CombineInstance {
        std::shared_ptr<Mesh> mesh;
        Matrix4x4 transform;
        int subMeshIndex = -1;  // -1: every sub-mesh
    };
    // One mesh of all the instances' triangles, each transformed by its
    // matrix; with mergeSubMeshes everything is one sub-mesh, otherwise each
    // instance sub-mesh stays its own.
    static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true);

    std::shared_ptr<Mesh> Clone() const;
    int SubMeshCount() const { return static_cast<int>(submeshes.size()); }
    int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    int BlendShapeIndex(const std::string& shapeName) const;  // -1 when absent
    size_t TriangleCount() const;
    // Fills missing or mis-sized normals, uv and colours; drops triangles
    // whose indices are out of range (logged once).
    void Validate();
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& LocalBounds() const { return bounds_; }
    void MarkChanged() { ++version_; }
    uint64_t Version() const { return version_; }
    uint32_t Id() const { return id_; }

    Mesh();
    Mesh(const Mesh&);
    Mesh& operator=(const Mesh&) = delete;

private:
    Bounds bounds_;
    uint64_t version_ = 1;
    uint32_t id_;
};

}  // namespace engine
