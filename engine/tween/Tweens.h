#pragma once
// The tweening library: value, transform, path and material tweens, and
// sequences. Each function starts a tween and returns its handle (Tween.h);
// chain the options on it:
//
//   Tween t = Tweens::Move(box, target, colorBoxMergeSpeed)
//                 .SetSpeedBased().SetEase(Ease::Linear).SetUpdate(true)
//                 .OnComplete([this] { OnMerged(); });
//
// When tweens run: in the engine's Update step, through a hub component on
// a keep-alive object named "TweenHub" that the first tween creates (so
// tweens advance among the other components' Updates, before routines and
// LateUpdate). The hub belongs to the current engine; a new engine starts
// with no tweens. Tweens made during a frame's tween update first advance in
// the next frame.
//
// Transform tweens target the Transform (Kill(transform) stops them) and
// end quietly when it is destroyed. World-space functions set world values;
// Local* ones local values. Durations are seconds, or a speed with
// SetSpeedBased() (units per second; degrees per second for Rotate and
// LookAt). Main thread only.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

namespace tween_detail {
class TweenRunner;
}

enum class RotateMode {
    Shortest,      // to the given Euler angles by the shortest way
    WorldAxisAdd,  // by the given Euler angles, added about the world axes
    LocalAxisAdd,  // by the given Euler angles, added about the object's own axes
};

class Tweens {
public:
    // A value from its present value (read by `get` at start) to `end`.
    // T: float, Vector2, Vector3, Vector4 or Color.
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
                    T end, float duration);

    static Tween Move(Transform* t, Vector3 to, float duration);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween MoveZ(Transform* t, float to, float duration);
    static Tween LocalMove(Transform* t, Vector3 to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalMoveZ(Transform* t, float to, float duration);
    static Tween Rotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Shortest);
    // Turns to face `point` (world) with `up` as near the object's up as it
    // can; the facing is worked out from where the object stands at start.
    static Tween LookAt(Transform* t, Vector3 point, float duration, Vector3 up = Vector3::Up());
    static Tween Scale(Transform* t, float uniform, float duration);
    static Tween Scale(Transform* t, Vector3 to, float duration);
    // Along the path through `points` (world or local), starting at points[0]
    // (no lead-in from where the object is). The eased fraction is of the
    // path's length; speed-based uses that length.
    static Tween Path(Transform* t, std::vector<Vector3> points, float duration,
                      PathType type = PathType::CatmullRom, int resolution = 10);
    static Tween LocalPath(Transform* t, std::vector<Vector3> points, float duration,
                           PathType type = PathType::CatmullRom, int resolution = 10);

    // Material tweens on anything with the material property interface
    // (engine::Material): GetColor/SetColor, GetFloat/SetFloat,
    // GetTextureOffset/SetTextureOffset by property name. The material is the
    // target and the tween ends quietly when the last owner lets it go.
    template <class M>
    static Tween MaterialColor(const std::shared_ptr<M>& material, const std::string& property, Color to,
                               float duration);
    // Alpha of a colour property.
    template <class M>
    static Tween MaterialFade(const std::shared_ptr<M>& material, const std::string& property, float alpha,
                              float duration);
    template <class M>
    static Tween MaterialFloat(const std::shared_ptr<M>& material, const std::string& property, float to,
                               float duration);
    template <class M>
    static Tween MaterialOffset(const std::shared_ptr<M>& material, const std::string& property, Vector2 to,
                                float duration);

    static Sequence CreateSequence();

    // Kills the tweens whose target is `target` (of one kind only, unless
    // Any); returns how many. With `complete` each first jumps to its end and
    // calls OnComplete.
    static int Kill(const void* target, bool complete = false, TweenKind kind = TweenKind::Any);
    // A scene object's own tweens and its transform's.
    static int Kill(const SceneObject* object, bool complete = false, TweenKind kind = TweenKind::Any);
    static void KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    static int ActiveCount();

    // Library defaults (the ease new tweens take); nothing else is reset.
    static void Init();
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    // The current engine's runner; `create` makes the hub when missing.
    // nullptr without an engine.
    static tween_detail::TweenRunner* Runner(bool create);
};

namespace tween_detail {
void MarkKind(const Tween& tween, TweenKind kind);
}

}  // namespace engine

#include "engine/tween/MaterialTweens.inl"
