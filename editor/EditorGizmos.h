#pragma once
// EditorGizmos: on the editor camera; after the camera draws the scene it
// draws, as lines over it:
//   - the selected item's visible bounds (yellow);
//   - the selected item's patrol path, when it has more than one point,
//     between consecutive world points in blue, each point as a small cross
//     (the selected point white);
//   - the paths of other items whose enableDrawLine is set, in their
//     pathColor.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

#include <memory>

namespace engine {
class Material;
}

namespace pellum::levelmaker {

class LevelEditor;

class EditorGizmos : public engine::Component, public engine::PostRenderHook {
public:
    engine::Ref<LevelEditor> editor;

    void OnPostRender(engine::Camera& camera) override;

private:
    std::shared_ptr<engine::Material> lineMaterial_;
};

}  // namespace pellum::levelmaker
