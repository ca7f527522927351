#pragma once
// SMCameraCtr: the story camera, made from the template "StroyCamera" on a
// story's first camera action and destroyed with the story. At most one.
// The template's root is the rig, kept at height 0; the camera below it
// carries the height, angle and orthographic size, and draws over the
// follow camera (higher depth, own clear).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Transform;
}

namespace pellum::storymaker {

class SMTimeLine;

class SMCameraCtr : public engine::Component {
public:
    static constexpr const char* kTemplate = "StroyCamera";

    engine::Ref<engine::Transform> followTarget;

    static SMCameraCtr* Instance() { return instance_.Get(); }
    // The first camera on the story camera or below it; nullptr without one.
    static engine::Camera* Camera();
    // Makes the story camera when there is none; logs when the template is
    // missing (the story then plays without its camera).
    static SMCameraCtr* Create(SMTimeLine* timeLine);
    static void Destroy();

    void Follow(engine::Transform* target);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<SMCameraCtr> instance_;
};

}  // namespace pellum::storymaker
