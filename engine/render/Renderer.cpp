/*
 * Keeps track of the renderers that exist and those now running, manages their materials, and
 * supplies the mesh, matrix and bounds to draw them with. Two shared lists hold raw pointers, and
 * a renderer stores its own position in them so that it can leave without a search. DrawMesh and
 * RenderMatrix belong together: a skinned mesh comes out in world space with an identity matrix,
 * other meshes stay in local space with the object's matrix. SkinnedMeshRenderer poses its mesh on
 * the CPU and keeps the result for later passes of the same frame.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/QualitySettings.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
std::vector<Renderer*>& DrawingList() {
    static std::vector<Renderer*> drawing;
    return drawing;
}
// Goes up whenever a renderer joins or leaves the drawing list, so a caller can keep a list built
// from it and compare counts to see if it is out of date.
uint64_t& DrawingChangeCount() {
    static uint64_t n = 0;
    return n;
}
}  // namespace

Renderer::Renderer() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

Renderer::~Renderer() {
    // Covers a renderer destroyed while still running, which would otherwise leave a dangling
    // pointer in the drawing list.
    LeaveDrawing();
    auto& r = Registry();
    // The last entry fills the gap and learns its new index: removing B from A, B, C, D gives A,
    // D, C. The order of the list is therefore not stable.
    r[registryIndex_] = r.back();
    r[registryIndex_]->registryIndex_ = registryIndex_;
    r.pop_back();
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }
const std::vector<Renderer*>& Renderer::Drawing() { return DrawingList(); }
uint64_t Renderer::DrawingChanges() { return DrawingChangeCount(); }

// The engine calls these as the component starts and stops running: enabled,
// awake and active in the hierarchy; never for objects of asset scenes.
void Renderer::OnEnable() {
    // A second call without OnDisable between them would list the renderer twice.
    if (drawingIndex_ != kNotDrawing) return;
    drawingIndex_ = DrawingList().size();
    DrawingList().push_back(this);
    ++DrawingChangeCount();
}

void Renderer::OnDisable() { LeaveDrawing(); }

void Renderer::LeaveDrawing() {
    if (drawingIndex_ == kNotDrawing) return;
    auto& d = DrawingList();
    d[drawingIndex_] = d.back();
    d[drawingIndex_]->drawingIndex_ = drawingIndex_;
    d.pop_back();
    // Must come after the move above: when this renderer is the last entry, that move writes an
    // index back into this same object.
    drawingIndex_ = kNotDrawing;
    ++DrawingChangeCount();
}

// DrawMesh returns a reference, so "no mesh" needs a null pointer that outlives the call.
const std::shared_ptr<Mesh>& Renderer::NoMesh() {
    static const std::shared_ptr<Mesh> none;
    return none;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    // The new material belongs to others as well, so the next GetMaterials has to copy it first.
    if (!ownCopy_.empty()) ownCopy_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    sharedMaterials = std::move(m);
    ownCopy_.clear();
}

// Asking for the first material copies the other slots too, as the work is done by GetMaterials.
std::shared_ptr<Material> Renderer::GetMaterial() {
    if (sharedMaterials.empty() || !sharedMaterials[0]) return nullptr;
    return GetMaterials()[0];
}

// Gives this renderer private copies, so changing them does not touch other users of the same
// material. The copies replace the entries in sharedMaterials, and the flag keeps a second call
// from cloning again.
std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    ownCopy_.resize(sharedMaterials.size(), false);
    for (size_t i = 0; i < sharedMaterials.size(); ++i)
        if (sharedMaterials[i] && !ownCopy_[i]) {
            sharedMaterials[i] = sharedMaterials[i]->Clone();
            ownCopy_[i] = true;
        }
    return sharedMaterials;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    ownCopy_.resize(sharedMaterials.size(), false);
    // Counts as this renderer's own from the start, so GetMaterial returns this very object and
    // not a clone.
    ownCopy_[0] = true;
}

Matrix4x4 Renderer::RenderMatrix() const { return GetTransform()->LocalToWorldMatrix(); }

Bounds Renderer::GetBounds() {
    const std::shared_ptr<Mesh>& m = DrawMesh();
    if (!m || m->vertices.empty()) return Bounds();
    const Bounds& b = m->LocalBounds();
    Matrix4x4 w = RenderMatrix();
    Vector3 c = w.MultiplyPoint3x4(b.center);
    Vector3 e = b.extents;
    // Extents of the box turned by the matrix: sum of the absolute axes.
    Vector3 ax = w.MultiplyVector({e.x, 0, 0}), ay = w.MultiplyVector({0, e.y, 0}), az = w.MultiplyVector({0, 0, e.z});
    // A box with extents 0.5 turned 45 degrees about Y gets 0.354 + 0.354 = 0.707 on X and Z and
    // keeps 0.5 on Y. The result encloses the turned box but can be larger than the mesh itself.
    Vector3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    Bounds out;
    out.center = c;
    out.extents = ext;
    return out;
}

bool Renderer::ShouldDraw() const {
    // Works the answer out afresh and does not look at the drawing list. An object with no scene
    // may draw; one in an asset scene may not.
    if (!IsAlive() || !Enabled() || !Owner()) return false;
    // One walk up the hierarchy: every object active, and the root's scene.
    const Transform* root = nullptr;
    for (const Transform* t = GetTransform(); t; t = t->Parent()) {
        if (!t->Owner()->ActiveSelf()) return false;
        root = t;
    }
    Scene* s = root ? root->Owner()->GetScene() : nullptr;
    return !s || !s->IsAssetScene();
}

const std::shared_ptr<Mesh>& MeshRenderer::DrawMesh() {
    // The filter is kept once found; until then each call searches again.
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_ ? filter_->mesh : NoMesh();
}

// ---- skinned ----

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < static_cast<int>(blendShapeWeights.size()) ? blendShapeWeights[index] : 0.f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // The limit keeps a wild index from growing the list without bound. Below it the list grows
    // with zeros: setting index 3 on an empty list makes it four long.
    if (index < 0 || index >= 1024) return;
    if (index >= static_cast<int>(blendShapeWeights.size())) blendShapeWeights.resize(index + 1, 0.f);
    blendShapeWeights[index] = weight;
}

// Lacking one of these, the mesh is placed by the object's own transform. Non-empty bind poses
// also guarantee the palette has an entry 0.
bool SkinnedMeshRenderer::Skinned() const {
    return sharedMesh && !bones.empty() && !sharedMesh->boneWeights.empty() && !sharedMesh->bindposes.empty();
}

Matrix4x4 SkinnedMeshRenderer::RenderMatrix() const {
    // Skinned vertices come out in world space.
    return Skinned() ? Matrix4x4::Identity() : GetTransform()->LocalToWorldMatrix();
}

const std::shared_ptr<Mesh>& SkinnedMeshRenderer::DrawMesh() {
    if (!sharedMesh) return NoMesh();
    bool shapes = false;
    for (size_t i = 0; i < blendShapeWeights.size() && i < sharedMesh->blendShapes.size(); ++i)
        shapes |= blendShapeWeights[i] != 0.f;
    const bool skinned = Skinned();
    // Nothing deforms, so the shared mesh itself is returned, not a copy; callers must not change
    // it.
    if (!shapes && !skinned) return sharedMesh;
    const Mesh& src = *sharedMesh;
    std::vector<Matrix4x4> palette;
    if (skinned) {
        palette.resize(src.bindposes.size());
        for (size_t b = 0; b < palette.size(); ++b) {
            Transform* t = b < bones.size() ? bones[b].Get() : nullptr;
            // The bind pose takes a vertex from mesh space to the bone's space, and the bone's
            // matrix takes it to the world. A missing bone falls back to the object's matrix
            // alone, which leaves its vertices where the unskinned mesh has them.
            palette[b] = t ? t->LocalToWorldMatrix() * src.bindposes[b] : GetTransform()->LocalToWorldMatrix();
        }
    }
    // Several passes a frame ask for the same pose; deform once.
    auto samePalette = [&] {
        if (palette.size() != deformedPalette_.size()) return false;
        for (size_t i = 0; i < palette.size(); ++i)
            if (std::memcmp(palette[i].m, deformedPalette_[i].m, sizeof(palette[i].m)) != 0) return false;
        return true;
    };
    // The palette is compared as well as the frame, so bones moved between two passes of one frame
    // cause a new pose.
    if (deformed_ && deformedFrame_ == Time::FrameCount() && deformedWeights_ == blendShapeWeights && samePalette())
        return deformed_;
    if (!deformed_ || deformed_->vertices.size() != src.vertices.size()) {
        deformed_ = src.Clone();
        // The copy holds a finished pose; shapes and weights are read from src.
        deformed_->blendShapes.clear();
        deformed_->boneWeights.clear();
    }
    Mesh& out = *deformed_;
    // Starts again from the undeformed source, or the deltas would add up from pose to pose.
    out.vertices = src.vertices;
    out.normals = src.normals;
    if (shapes) {
        for (size_t s = 0; s < src.blendShapes.size() && s < blendShapeWeights.size(); ++s) {
            // Weights are percentages: at 50, a delta of 0.2 moves the vertex by 0.1. Shapes are
            // applied before skinning, while vertices are still in mesh space.
            float w = blendShapeWeights[s] / 100.f;
            if (w == 0.f) continue;
            const BlendShape& bs = src.blendShapes[s];
            for (size_t i = 0; i < out.vertices.size() && i < bs.deltaVertices.size(); ++i)
                out.vertices[i] += bs.deltaVertices[i] * w;
            for (size_t i = 0; i < out.normals.size() && i < bs.deltaNormals.size(); ++i)
                out.normals[i] += bs.deltaNormals[i] * w;
        }
    }
    if (skinned) {
        // A vertex has four weight slots, and at least one bone is needed.
        const int maxBones = std::clamp(QualitySettings::BlendWeights(), 1, 4);
        for (size_t i = 0; i < out.vertices.size(); ++i) {
            // Keep the strongest bones allowed by the quality setting.
            const BoneWeight& o = src.boneWeights[i];
            int order[4] = {0, 1, 2, 3};
            // Sorts slot numbers, not the weights. Weights 0.1, 0.6, 0, 0.3 give the order 1, 3,
            // 0, 2; with two bones allowed the total is 0.9.
            std::sort(order, order + 4, [&](int a, int b) { return o.weight[a] > o.weight[b]; });
            float total = 0;
            for (int k = 0; k < maxBones; ++k) total += std::max(0.f, o.weight[order[k]]);
            Vector3 p{}, n{};
            // With no usable weight there is nothing to divide by, so the vertex follows the
            // object's transform, still ending in world space.
            if (total <= 0) {
                p = GetTransform()->TransformPoint(out.vertices[i]);
                n = GetTransform()->TransformDirection(out.normals[i]);
            } else {
                for (int k = 0; k < maxBones; ++k) {
                    // Dividing by the kept total makes the shares add up to 1 again, 0.667 and
                    // 0.333 in that example; otherwise dropping bones would pull vertices towards
                    // the world origin.
                    float wk = std::max(0.f, o.weight[order[k]]) / total;
                    if (wk == 0) continue;
                    int bi = o.boneIndex[order[k]];
                    // A bone index outside the palette uses the first entry.
                    const Matrix4x4& m = palette[bi >= 0 && bi < static_cast<int>(palette.size()) ? bi : 0];
                    p += m.MultiplyPoint3x4(out.vertices[i]) * wk;
                    n += m.MultiplyVector(out.normals[i]) * wk;
                }
            }
            out.vertices[i] = p;
            // Blending and scaled bones change a normal's length, so it is brought back to one.
            out.normals[i] = n.Normalized();
        }
    }
    // GetBounds reads these bounds, so they must follow the new pose.
    out.RecalculateBounds();
    // Stored last, as the key the next call compares with; the palette is moved because it is not
    // needed again.
    deformedFrame_ = Time::FrameCount();
    deformedWeights_ = blendShapeWeights;
    deformedPalette_ = std::move(palette);
    return deformed_;
}

}  // namespace engine
