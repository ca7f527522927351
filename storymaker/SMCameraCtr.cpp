/*
 * Keeps one story camera reachable through a static reference: Create instantiates the template
 * once and afterwards hands out the same component, and Destroy removes its object. While a follow
 * target is set and alive, each LateUpdate moves the rig along with it.
 */
#include "storymaker/SMCameraCtr.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"

namespace pellum::storymaker {

void SMCameraCtr::Awake() {
    instance_ = this;
    // Stories that play before the follow camera exists (the level's
    // opening) still need someone to hear them.
    if (engine::SceneObject::FindObjectsOfType<engine::AudioListener>(true).empty())
        Owner()->AddComponent<engine::AudioListener>();
}

void SMCameraCtr::OnDestroy() {
    // Only its own registration is cleared, so an older camera destroyed late cannot unregister a
    // newer one.
    if (instance_.Get() == this || !instance_) instance_ = nullptr;
}

engine::Camera* SMCameraCtr::Camera() {
    SMCameraCtr* c = instance_.Get();
    return c ? c->Owner()->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

SMCameraCtr* SMCameraCtr::Create(SMTimeLine*) {
    if (SMCameraCtr* c = instance_.Get()) return c;
    engine::SceneObject* tpl = engine::Resources::LoadTemplate(kTemplate);
    if (!tpl) {
        engine::Log::Error(std::string("Story camera template ") + kTemplate + " not found");
        return nullptr;
    }
    engine::SceneObject* copy = engine::SceneObject::Instantiate(tpl);
    SMCameraCtr* c = copy->GetComponentInChildren<SMCameraCtr>(true);
    if (!c) {
        engine::Log::Error(std::string("Story camera template ") + kTemplate + " has no SMCameraCtr");
        // Without the component nothing could find this copy again, so it is removed at once.
        engine::SceneObject::DestroyImmediate(copy);
        return nullptr;
    }
    instance_ = c;
    return c;
}

void SMCameraCtr::Destroy() {
    if (SMCameraCtr* c = instance_.Get()) {
        // Cleared first, so code that runs during the destruction finds no story camera.
        instance_ = nullptr;
        engine::SceneObject::DestroyImmediate(c->Owner());
    }
}

void SMCameraCtr::Follow(engine::Transform* target) { followTarget = target; }

void SMCameraCtr::LateUpdate() {
    engine::Transform* target = followTarget.Get();
    if (!target) return;
    const engine::Vector3 p = target->Position();
    // A target at (3, 1.5, -2) puts the rig at (3, 0, -2); a change in the target's height does
    // not move the view.
    GetTransform()->SetPosition({p.x, 0, p.z});
}

}  // namespace pellum::storymaker
