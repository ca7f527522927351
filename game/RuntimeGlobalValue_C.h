#pragma once
// Process-wide references and flags of the running game. References are
// weak: a destroyed object reads as empty. Main thread only.
#include <any>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Light;
}

namespace pellum::common {

class RuntimeGlobalValue_C {
public:
    enum class QualityLevel { Low = 0, Normal = 1, High = 2 };

    // The follow-camera component in use and its scene object (made by the
    // player's prepare state, destroyed when the gaming state ends).
    static inline engine::Ref<engine::Component> FollowCamera;
    static inline engine::Ref<engine::SceneObject> FollowCameraObj;
    // The blur image effect on that camera.
    static inline engine::Ref<engine::Component> BlurBox;
    // The main directional light ("_MainLight" of the game flow object).
    static inline engine::Ref<engine::Light> GlbDirLit;
    // The player's scene object.
    static inline engine::Ref<engine::SceneObject> CharacterBaseNodeObj;
    // True while touch input is disabled.
    static inline bool isInputDisable = false;

    // Disables (true) or enables (false) the touch recogniser when there is
    // one, and remembers the choice in isInputDisable.
    static void DisableInputEvent(bool b);

    // The save key "QualityLevel" (default Low).
    static QualityLevel QALevel();
    // Stores the level, applies it to the engine's quality settings (Low,
    // Normal and High; other values apply nothing) and notifies
    // QualityChanged (-3) with the level as an int on the screen channel
    // (framework/ScreenChannel.h).
    static void SetQALevel(QualityLevel level);

    // What DisableInputEvent switches: the touch recogniser, which installs
    // itself when it wakes and removes itself when destroyed.
    class IInputSwitch {
    public:
        virtual ~IInputSwitch() = default;
        virtual void SetInputEnabled(bool enabled) = 0;
    };
    static void InstallInputSwitch(IInputSwitch* s) { inputSwitch_ = s; }
    static void RemoveInputSwitch(IInputSwitch* s) {
        if (inputSwitch_ == s) inputSwitch_ = nullptr;
    }

private:
    static inline IInputSwitch* inputSwitch_ = nullptr;
};

}  // namespace pellum::common
