// Material curves on the renderer of the animated object. Built only when the
// render module is part of the build.
#include "engine/animation/MaterialAccess.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void InstallRendererMaterialHooks() {
    // The renderer's own material copies are animated, so a template's shared
    // material is never changed by one model's clip.
    MaterialPropertyHooks hooks;
    hooks.getFloat = [](SceneObject& o, const std::string& p, float& out) {
        auto* r = o.GetComponent<Renderer>();
        if (!r) return false;
        for (const auto& m : r->GetMaterials())
            if (m && m->HasProperty(p)) {
                out = m->GetFloat(p);
                return true;
            }
        return false;
    };
    hooks.setFloat = [](SceneObject& o, const std::string& p, float v) {
        if (auto* r = o.GetComponent<Renderer>())
            for (const auto& m : r->GetMaterials())
                if (m && m->HasProperty(p)) m->SetFloat(p, v);
    };
    hooks.getColor = [](SceneObject& o, const std::string& p, Color& out) {
        auto* r = o.GetComponent<Renderer>();
        if (!r) return false;
        for (const auto& m : r->GetMaterials())
            if (m && m->HasProperty(p)) {
                out = m->GetColor(p);
                return true;
            }
        return false;
    };
    hooks.setColor = [](SceneObject& o, const std::string& p, Color c) {
        if (auto* r = o.GetComponent<Renderer>())
            for (const auto& m : r->GetMaterials())
                if (m && m->HasProperty(p)) m->SetColor(p, c);
    };
    SetMaterialPropertyHooks(std::move(hooks));
}

}  // namespace engine
