/*
 * Builds the primitive shapes in code, loads other meshes from resources, and repairs or combines
 * mesh data. Find() is the common way in: it serves a cached mesh, or else builds or parses one
 * and keeps it under the requested name. The builder functions append vertices first and then
 * triangles that refer to them by index, leaving the winding to one shared helper. Code that
 * changes geometry ends in the recalculation methods, which refresh normals or bounds and mark the
 * mesh as changed.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <unordered_map>

namespace engine {

namespace {
uint32_t NextMeshId() {
    static uint32_t next = 1;
    return next++;
}

struct Builder {
    Mesh& m;
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n.Normalized());
        m.uv.push_back(t);
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    // Appends the triangle wound so that it faces along its vertex normals
    // (clockwise seen from the front).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 geo = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // Submesh 0 must exist already; BuildPrimitive creates it before anything is added.
        auto& tris = m.submeshes[0];
        // The cross product gives the side the triangle faces in the order a, b, c. If that is
        // against the summed normals, swapping b and c turns it round, so callers may pass the
        // corners in either direction.
        if (Vector3::Dot(geo, n) >= 0) tris.insert(tris.end(), {a, b, c});
        else tris.insert(tris.end(), {a, c, b});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d around the quad
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Rings around the y axis: (y, radius, normal) per row, `seg` columns.
struct Ring {
    float y, radius;
    float ny, nr;  // normal's y and radial parts
    // Texture coordinate up the shape; the one around it comes from the column.
    float v;
};

// Sweeps the rings round the y axis and joins each with the next. Rings must be in order along the
// profile, since neighbours in the list become bands of the surface.
void Lathe(Builder& b, const std::vector<Ring>& rings, int seg) {
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (const Ring& r : rings)
        for (int i = 0; i <= seg; ++i) {
            float a = 2 * kPi * i / seg;
            float s = std::sin(a), c = std::cos(a);
            b.Vertex({r.radius * s, r.y, -r.radius * c}, {r.nr * s, r.ny, -r.nr * c},
                     {static_cast<float>(i) / seg, r.v});
        }
    const uint32_t row = seg + 1;
    for (size_t k = 0; k + 1 < rings.size(); ++k)
        for (int i = 0; i < seg; ++i) {
            uint32_t a = base + static_cast<uint32_t>(k) * row + i;
            uint32_t c = a + row;
            // Skip triangles collapsed at a pole.
            if (rings[k].radius > 1e-6f) b.Triangle(a, a + 1, c + 1);
            // A ring of radius zero has its whole row in one point, so the triangle with two
            // corners on it has no area. A sphere of 16 bands and 24 columns thus has 768 - 48 =
            // 720 triangles.
            if (rings[k + 1].radius > 1e-6f) b.Triangle(a, c + 1, c);
        }
}

// Closes an end with a fan of triangles. It makes its own rim vertices rather than sharing those
// of the side, because the flat normal here would otherwise round off the edge.
void Cap(Builder& b, float y, float radius, float ny, int seg) {
    uint32_t centre = b.Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
    for (int i = 0; i <= seg; ++i) {
        float a = 2 * kPi * i / seg;
        b.Vertex({radius * std::sin(a), y, -radius * std::cos(a)}, {0, ny, 0},
                 {0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
    }
    for (int i = 0; i < seg; ++i) b.Triangle(centre, first + i, first + i + 1);
}

std::shared_ptr<Mesh> BuildPrimitive(const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    Mesh& m = *mesh;
    m.name = name;
    m.submeshes.resize(1);
    Builder b{m};
    if (name == "Cube") {
        const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (Vector3 n : normals) {
            // The top and bottom faces cannot use the y axis as up, being at right angles to it,
            // so they take +z and -z.
            Vector3 up = std::fabs(n.y) > 0.5f ? Vector3{0, 0, n.y > 0 ? 1.f : -1.f} : Vector3::Up();
            // For the face towards -z, up is +y and the cross product gives +x, so the bottom left
            // corner is (-0.5, -0.5, -0.5). Each face has four vertices of its own, 24 in all, to
            // keep its normal flat.
            Vector3 right = Vector3::Cross(up, -n);  // as seen from outside the face
            Vector3 c = n * 0.5f;
            uint32_t bl = b.Vertex(c - right * 0.5f - up * 0.5f, n, {0, 0});
            uint32_t br = b.Vertex(c + right * 0.5f - up * 0.5f, n, {1, 0});
            uint32_t tr = b.Vertex(c + right * 0.5f + up * 0.5f, n, {1, 1});
            uint32_t tl = b.Vertex(c - right * 0.5f + up * 0.5f, n, {0, 1});
            b.Quad(tl, tr, br, bl);
        }
    } else if (name == "Sphere") {
        std::vector<Ring> rings;
        const int rows = 16;
        for (int k = 0; k <= rows; ++k) {
            // Runs from the south pole to the north pole in 17 rings; sine gives the height and
            // cosine the radius.
            float t = -kPi / 2 + kPi * k / rows;
            rings.push_back({0.5f * std::sin(t), 0.5f * std::cos(t), std::sin(t), std::cos(t),
                             static_cast<float>(k) / rows});
        }
        Lathe(b, rings, 24);
    } else if (name == "Capsule") {
        std::vector<Ring> rings;
        const int half = 8;
        for (int k = 0; k <= half; ++k) {
            float t = -kPi / 2 + (kPi / 2) * k / half;
            rings.push_back({-0.5f + 0.5f * std::sin(t), 0.5f * std::cos(t), std::sin(t), std::cos(t), 0});
        }
        // The upper half starts with an equator of its own at y = 0.5, while the lower half ended
        // at y = -0.5. The band between these two rings is the straight side, and the whole shape
        // reaches from -1 to 1.
        for (int k = 0; k <= half; ++k) {
            float t = (kPi / 2) * k / half;
            rings.push_back({0.5f + 0.5f * std::sin(t), 0.5f * std::cos(t), std::sin(t), std::cos(t), 0});
        }
        // v follows the height instead of the ring number, so the long straight band gets its fair
        // share of the texture: y = -0.5 gives 0.25.
        for (Ring& r : rings) r.v = (r.y + 1.f) / 2.f;
        Lathe(b, rings, 24);
    } else if (name == "Cylinder") {
        Lathe(b, {{-1, 0.5f, 0, 1, 0}, {1, 0.5f, 0, 1, 1}}, 24);
        Cap(b, 1, 0.5f, 1, 24);
        Cap(b, -1, 0.5f, -1, 24);
    } else if (name == "Plane") {
        const int n = 10;
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                b.Vertex({-5.f + x, 0, -5.f + z}, Vector3::Up(), {static_cast<float>(x) / n, static_cast<float>(z) / n});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                uint32_t a = base + z * (n + 1) + x;
                // A row holds n + 1 = 11 vertices, so the first cell joins 0, 1, 12 and 11.
                b.Quad(a, a + 1, a + n + 2, a + n + 1);
            }
    } else if (name == "Quad") {
        Vector3 n{0, 0, -1};
        uint32_t bl = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
        uint32_t br = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
        uint32_t tr = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
        uint32_t tl = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
        b.Quad(tl, tr, br, bl);
    } else {
        return nullptr;
    }
    m.colors.assign(m.vertices.size(), Color32(255, 255, 255, 255));
    m.RecalculateBounds();
    return mesh;
}

std::unordered_map<std::string, std::shared_ptr<Mesh>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Mesh>> c;
    return c;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
// The copy gets an id of its own, and sourceName is not carried over, so a clone does not pass for
// the mesh it came from.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), uv(o.uv), colors(o.colors), submeshes(o.submeshes),
      boneWeights(o.boneWeights), bindposes(o.bindposes), blendShapes(o.blendShapes), bounds_(o.bounds_),
      id_(NextMeshId()) {}

std::shared_ptr<Mesh> Mesh::Clone() const { return std::make_shared<Mesh>(*this); }

// Must name the same shapes as BuildPrimitive. A name added only here would be cached as null
// without a log line; one added only there would never be reached.
bool Mesh::IsPrimitiveName(const std::string& n) {
    return n == "Cube" || n == "Sphere" || n == "Capsule" || n == "Cylinder" || n == "Plane" || n == "Quad";
}

std::shared_ptr<Mesh> Mesh::Primitive(const std::string& n) {
    if (!IsPrimitiveName(n)) return nullptr;
    return Find(n);
}

// The result is shared by everyone who asks for the name, so clone it before changing it.
// Primitive names win over resources, and an .obj is tried before a .mesh.
std::shared_ptr<Mesh> Mesh::Find(const std::string& nameOrPath) {
    auto& cache = Cache();
    if (auto it = cache.find(nameOrPath); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (IsPrimitiveName(nameOrPath)) {
        m = BuildPrimitive(nameOrPath);
    } else if (nameOrPath.empty()) {
        // An empty name means no mesh and is neither logged nor cached.
        return nullptr;
    } else {
        std::string error;
        if (auto obj = Resources::LoadBytes(nameOrPath, {".obj"})) {
            m = std::make_shared<Mesh>();
            if (!ParseObj(std::string(obj->begin(), obj->end()), *m, error)) m.reset();
        } else if (auto js = Resources::LoadBytes(nameOrPath, {".mesh"})) {
            m = std::make_shared<Mesh>();
            if (!ParseMeshJson(std::string(js->begin(), js->end()), *m, error)) m.reset();
        } else {
            error = "no such mesh";
        }
        if (m) m->name = nameOrPath.substr(nameOrPath.find_last_of('/') + 1);
        else Log::Error("Mesh \"" + nameOrPath + "\": " + error);
    }
    if (m) m->sourceName = nameOrPath;
    // Failures are stored as null, so a bad mesh is reported once and not read again until the
    // cache is cleared.
    cache[nameOrPath] = m;
    return m;
}

void Mesh::ClearLoadCache() {
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // Primitives come from code and cannot go stale, so they stay and keep being shared.
        if (IsPrimitiveName(it->first)) ++it;
        else it = cache.erase(it);
    }
}

int Mesh::BlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    for (auto& s : submeshes) n += s.size() / 3;
    return n;
}

// Makes the arrays agree with the vertex count so that later code can index them side by side.
// Triangles are filtered first, because the normals may be computed from them.
void Mesh::Validate() {
    const size_t n = vertices.size();
    bool dropped = false;
    for (auto& s : submeshes) {
        std::vector<uint32_t> kept;
        kept.reserve(s.size());
        // Whole triangles only: of 7 indices, two triangles are checked and the last index is
        // dropped. Writing i + 2 < size also avoids the wrap that size - 2 would give on an empty
        // list.
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            if (s[i] < n && s[i + 1] < n && s[i + 2] < n) kept.insert(kept.end(), {s[i], s[i + 1], s[i + 2]});
            else dropped = true;
        }
        if (s.size() % 3) dropped = true;
        s.swap(kept);
    }
    if (dropped) Log::Warning("Mesh \"" + name + "\": triangles with bad indices dropped");
    if (normals.size() != n) RecalculateNormals();
    if (uv.size() != n) uv.assign(n, {0, 0});
    if (colors.size() != n) colors.assign(n, Color32(255, 255, 255, 255));
    if (!boneWeights.empty() && boneWeights.size() != n) {
        Log::Warning("Mesh \"" + name + "\": bone weights do not match the vertices; dropped");
        // Unlike colours or texture coordinates, weights have no neutral filler, so the whole set
        // goes.
        boneWeights.clear();
    }
    for (auto& bs : blendShapes) {
        bs.deltaVertices.resize(n);
        // An empty list stays empty, so a shape without normal deltas does not gain any.
        if (!bs.deltaNormals.empty()) bs.deltaNormals.resize(n);
    }
    RecalculateBounds();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (auto& s : submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Left at full length, which is twice the triangle's area, so large triangles weigh
            // more in the sum than small ones.
            Vector3 nrm = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += nrm;
            normals[b] += nrm;
            normals[c] += nrm;
        }
    for (auto& nrm : normals) {
        nrm = nrm.Normalized();
        // Vertices used by no triangle, or whose normals cancel out, still need a direction.
        if (nrm.SqrMagnitude() == 0) nrm = Vector3::Up();
    }
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from the first vertex keeps the origin out of the box: points at x = 5 and 7
        // give 5 to 7, not 0 to 7.
        Vector3 mn = vertices[0], mx = vertices[0];
        for (const Vector3& v : vertices) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        bounds_.SetMinMax(mn, mx);
    }
    MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes) {
    auto out = std::make_shared<Mesh>();
    out->name = "Combined Mesh";
    if (mergeSubMeshes) out->submeshes.resize(1);
    for (const CombineInstance& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Indices of this part are shifted by what is already there: after a cube with 24
        // vertices, index 3 becomes 27.
        uint32_t base = static_cast<uint32_t>(out->vertices.size());
        // Keeps normals at right angles to the surface under uneven scale: with scale (2, 1, 1),
        // the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
        Matrix4x4 normalMatrix = p.transform.Inverse().Transposed();
        // A mirroring matrix turns the winding inside out; swap it back.
        Vector3 ax = p.transform.MultiplyVector({1, 0, 0}), ay = p.transform.MultiplyVector({0, 1, 0}),
                az = p.transform.MultiplyVector({0, 0, 1});
        // Negative when an odd number of axes is flipped: scale (-1, 1, 1) gives -1, while
        // flipping two axes gives a plain rotation and no swap.
        const bool mirrored = Vector3::Dot(Vector3::Cross(ax, ay), az) < 0;
        // All vertices are copied even when a single submesh is picked, so its indices need
        // nothing but the shift. Missing attributes are filled in to keep the arrays the same
        // length.
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            out->vertices.push_back(p.transform.MultiplyPoint3x4(m.vertices[i]));
            out->normals.push_back(i < m.normals.size() ? normalMatrix.MultiplyVector(m.normals[i]).Normalized() : Vector3::Up());
            out->uv.push_back(i < m.uv.size() ? m.uv[i] : Vector2{});
            out->colors.push_back(i < m.colors.size() ? m.colors[i] : Color32(255, 255, 255, 255));
        }
        for (int s = 0; s < m.SubMeshCount(); ++s) {
            // A negative index takes every submesh of the part.
            if (p.subMeshIndex >= 0 && s != p.subMeshIndex) continue;
            std::vector<uint32_t>* dst;
            if (mergeSubMeshes) dst = &out->submeshes[0];
            else { out->submeshes.emplace_back(); dst = &out->submeshes.back(); }
            const auto& src = m.submeshes[s];
            for (size_t i = 0; i + 2 < src.size(); i += 3) {
                if (mirrored) dst->insert(dst->end(), {base + src[i], base + src[i + 2], base + src[i + 1]});
                else dst->insert(dst->end(), {base + src[i], base + src[i + 1], base + src[i + 2]});
            }
        }
    }
    out->Validate();
    return out;
}

}  // namespace engine
