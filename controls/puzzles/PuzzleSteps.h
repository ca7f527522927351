#pragma once
// Steps the puzzle controllers share: the floating A-button hint, the
// on-screen A button, one-shot sounds, the in-game screen, the camera's
// temporary target and the look-up of switch targets. Main thread only.
#include "controls/puzzles/ISwitchControl.h"

#include "game/InteractItemType.h"

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class Renderer;
class SceneObject;
}  // namespace engine

namespace orvane::indiegame {
class PlayerBehaviour;
class UnitBehaviour;
}  // namespace orvane::indiegame

namespace pellum::levelmaker {
class ScenceInteractItem;
}

namespace pellum::levelmaker::puzzles {

// A switch target kept across frames: the control is used only while the
// component that carries it is alive.
struct SwitchTarget {
    engine::Ref<engine::Component> component;
    orvane::indiegame::ISwitchControl* control = nullptr;
    orvane::indiegame::ISwitchControl* Get() const { return component ? control : nullptr; }
};
using SwitchQueue = std::deque<SwitchTarget>;

// The first live component of the object that is an ISwitchControl.
SwitchTarget SwitchControlOf(engine::SceneObject* object);
// The items of `types` (level order) whose switch control's Id is in `ids`.
SwitchQueue GetSwitchControls(const std::vector<std::string>& ids, const std::vector<InteractItemType>& types);

// Screen channel Hide_A_Button: true hides the on-screen action button.
void HideAButton(bool hide);
void ShowMainUI();
void CloseMainUI();
// The sound effect `name` (SoundGender None) once, or looping.
void PlayEffect(const std::string& name);
void PlayEffectLoop(const std::string& name);
void StopEffect(const std::string& name);

// The hint faces the overhead camera: world Euler angles (-45, -90, 0).
void FaceHint(engine::Transform* hint);
// The hint's bobbing: local y up by 0.4 and back over floatAJumpTime (half
// each way), after floatAJumpInterval, again and again (game time).
engine::Tween BobHint(engine::Transform* hint);

// The girl (the local player) or null.
orvane::indiegame::PlayerBehaviour* LocalPlayer();
// Makes the follow camera follow `target` (nothing without one).
void CameraFollow(engine::Transform* target);
// "moveObj": the camera's target during a cut-scene, at `from`'s pose.
engine::SceneObject* CreateCamTarget(const engine::Transform* from);
// A speed-based, linear, real-time move of the camera target (faster with
// reduced motion, TourPace.h).
engine::Tween FlyTo(engine::SceneObject* camTarget, engine::Vector3 to, float speed, float delay);

// The material instance of the renderer on the named descendant (depth
// first) of `root`; null when either is missing.
std::shared_ptr<engine::Material> MaterialOf(engine::Transform* root, const std::string& child,
                                             engine::Renderer** renderer = nullptr);

// Decimal parsers that accept the whole text only (surrounding blanks allowed).
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// Split at commas; empty parts are kept ("" gives one empty part).
std::vector<std::string> SplitCommas(std::string_view text);

engine::Color ToColor(engine::Color32 c);

// "TYPE#INDEX" of the item, for log lines.
std::string Tag(const ScenceInteractItem* item);

}  // namespace pellum::levelmaker::puzzles
