#pragma once
// Renderers draw meshes with materials. A renderer draws while it is
// enabled and its object is active in the hierarchy.
//
// Template forms (component "type" names and fields):
//   {"type": "engine.MeshFilter", "mesh": "Cube"}            a primitive or a mesh file (Mesh.h)
//   {"type": "engine.MeshRenderer",
//    "materials": [ {"shader": "Diffuse", "_Color": [0.8, 0.3, 0.3]}, "Materials/Wall" ],
//    "castShadows": true, "receiveShadows": true}
//   {"type": "engine.SkinnedMeshRenderer", "mesh": "Models/Wall", "materials": [...],
//    "bones": [{"ref": "Root/Bone1"}, ...], "rootBone": {"ref": "Root"},
//    "blendShapeWeights": [0, ...]}
// "materials" takes one description or a list, one per sub-mesh (the last
// material also draws any further sub-meshes); see Material.h for the
// description form. Copies of a template share its materials.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Transform;

class Renderer : public Component {
public:
    ~Renderer() override;

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The first shared material (nullptr when there is none).
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of the first material, made on first use
    // (later calls return the same copy). Changing it affects only this
    // renderer.
    std::shared_ptr<Material> GetMaterial();
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> GetMaterials();
    // Assigns a material as this renderer's own.
    void SetMaterial(std::shared_ptr<Material> m);

    // The mesh as drawn this frame, in the space given by RenderMatrix()
    // (an empty pointer for none). The reference is good until the
    // renderer is next asked or changed; copy it to keep the mesh.
    virtual const std::shared_ptr<Mesh>& DrawMesh() = 0;
    virtual Matrix4x4 RenderMatrix() const;
    // World-space box around the drawn mesh; all zero without a mesh.
    virtual Bounds GetBounds();
    // Whether the renderer takes part in drawing now.
    bool ShouldDraw() const;
    // True while DrawMesh() depends on the camera drawing it (asked again
    // for each camera rather than once a frame).
    virtual bool FacesCamera() const { return false; }

    // Every live renderer (unordered).
    static const std::vector<Renderer*>& All();
    // The renderers that draw: enabled, their object active in the
    // hierarchy and outside asset scenes (ShouldDraw() holds for each).
    // Kept up to date by OnEnable / OnDisable, so the render backends walk
    // only these and no hierarchy; unordered.
    static const std::vector<Renderer*>& Drawing();
    // Counts every entry to and exit from Drawing(): a backend holding on
    // to the list's renderers within a frame asks again when it moved.
    static uint64_t DrawingChanges();

    void OnEnable() final;
    void OnDisable() final;

protected:
    Renderer();
    static const std::shared_ptr<Mesh>& NoMesh();

private:
    void LeaveDrawing();
    size_t registryIndex_;
    size_t drawingIndex_ = kNotDrawing;
    static constexpr size_t kNotDrawing = ~size_t{0};
    std::vector<bool> ownCopy_;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& DrawMesh() override;

private:
    Ref<MeshFilter> filter_;
};

// A mesh deformed by bones (transforms) and blend shapes, on the CPU. With
// no bones the mesh follows this object's transform. Blend-shape weights
// run 0..100. Bones beyond QualitySettings::BlendWeights per vertex are
// dropped, the kept weights renormalised.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    std::vector<float> blendShapeWeights;

    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    const std::shared_ptr<Mesh>& DrawMesh() override;
    Matrix4x4 RenderMatrix() const override;

private:
    bool Skinned() const;
    std::shared_ptr<Mesh> deformed_;
    uint64_t deformedFrame_ = ~0ull;
    std::vector<float> deformedWeights_;
    std::vector<Matrix4x4> deformedPalette_;
};

}  // namespace engine
