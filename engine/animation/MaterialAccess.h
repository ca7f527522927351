#pragma once
// How animation curves reach named material properties without the
// animation core depending on the renderer: whoever owns the materials
// installs these functions once at start-up. Each works on the
// material(s) of the renderer on the given object; a get returns false when
// the object has no renderer or its material lacks the property. Until they
// are installed, material curves are skipped.
#include "engine/math/Color.h"

#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct MaterialPropertyHooks {
    std::function<bool(SceneObject& object, const std::string& property, float& out)> getFloat;
    std::function<void(SceneObject& object, const std::string& property, float value)> setFloat;
    std::function<bool(SceneObject& object, const std::string& property, Color& out)> getColor;
    std::function<void(SceneObject& object, const std::string& property, Color value)> setColor;
};

void SetMaterialPropertyHooks(MaterialPropertyHooks hooks);
const MaterialPropertyHooks& GetMaterialPropertyHooks();

// Hooks onto the object's Renderer (its own material copies, every material
// that declares the property). RegisterAnimationTypes installs them when the
// render module is part of the build.
void InstallRendererMaterialHooks();

}  // namespace engine
