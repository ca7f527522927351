#pragma once
// Helper: small stateless operations on scene objects, vectors, animations
// and types, shared by the whole game. Main thread only (they touch engine
// objects or the engine's random generator).
//
// Operations taking a scene object or transform answer nullptr (or the zero
// vector) for a missing one instead of failing.
//
// Implemented in: Helper.cpp (scene objects, geometry, types),
// HelperPhysics.cpp (GetBoxYInWorld), HelperRender.cpp (ForEachMaterial,
// ToScreenScale, ParticleSystemLength, CheckQualityLevel, ScreenShot),
// HelperAnimation.cpp (PlayAnimation, SampleAnimation).
#include "framework/ClassRegistry.h"
#include "framework/EnumInfo.h"
#include "framework/TypeNames.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Material;
class Animation;
class Texture2D;
class BoxCollider;
class UIRoot;
enum class WrapMode;
}  // namespace engine

namespace pellum::common {

class Helper {
public:
    // ---- scene objects ----

    // Depth-first, pre-order, inactive objects included: `parent` itself when
    // its name matches (exact, case-sensitive), else the first match among
    // its children in child order; nullptr when none.
    static engine::Transform* FindChildByName(engine::Transform* parent, const std::string& name);

    // Makes `chl` a child of `parent` (world placement kept), then resets,
    // each only when asked, the local position, rotation and scale.
    static void FixedTo(engine::Transform* chl, engine::Transform* parent, bool pos2Zero = true,
                        bool rotation2Identity = true, bool scal2One = true);

    // A copy of `source` at the origin; with a parent, a child at local zero
    // and identity. The copy's scale is left as instantiated.
    static engine::SceneObject* Instantiate(engine::SceneObject* source, engine::Transform* parent = nullptr);
    // A copy at world `position`/`rotation`; with `parent` it becomes its child
    // at local `position`/`rotation`. A non-zero `scale` becomes the local
    // scale. nullptr for a missing source.
    static engine::SceneObject* Instantiate(engine::SceneObject* source, engine::Vector3 position,
                                            engine::Quaternion rotation, engine::Vector3 scale,
                                            engine::Transform* parent = nullptr);

    // A copy of `templ` under `parentObj` at local zero position and angles,
    // keeping the copy's own local scale; with setLayer the copy and all its
    // descendants take parentObj's layer. nullptr for a missing parent or
    // template.
    static engine::SceneObject* AttachObject(engine::SceneObject* templ, engine::SceneObject* parentObj, bool setLayer);

    // go's own T, or (go has children) with includeInactive false the engine's
    // search of active descendants, with includeInactive true a walk down the
    // chain of first children only.
    template <class T>
    static T* GetComponentInChildren(engine::SceneObject* go, bool includeInactive);

    // Calls doAction on each material of every live renderer on `obj` and its
    // descendants (inactive ones included), in order: the shared materials
    // when forShared (a change reaches every user), otherwise the renderer's
    // own instances. An empty doAction does nothing.
    static void ForEachMaterial(engine::SceneObject* obj,
                                const std::function<void(const std::shared_ptr<engine::Material>&)>& doAction,
                                bool forShared);

    // lossyScale divided axis by axis by the world scale of the nearest UI
    // root on `transform` or an ancestor; zero without one.
    static engine::Vector3 ToScreenScale(engine::Transform* transform);
    static engine::Vector3 ToScreenScale(engine::Transform* transform, engine::Vector3 lossyScale);
    static engine::Vector3 ToScreenScale(engine::UIRoot* uiRoot, engine::Vector3 lossyScale);

    // Seconds until the particle systems on `transform` and its active
    // descendants (emission enabled) have finished; -1 when one loops.
    static float ParticleSystemLength(engine::Transform* transform);

    // ---- geometry ----

    static std::vector<engine::Vector3> ToWorldPoints(const engine::Transform* trans,
                                                      const std::vector<engine::Vector3>* list);
    static std::vector<engine::Vector3> ToWorldPoints(const engine::Transform* trans,
                                                      const std::vector<engine::Vector3>& list) {
        return ToWorldPoints(trans, &list);
    }
    // w of each entry is dropped.
    static std::vector<engine::Vector3> ToWorldPoints(const engine::Transform* trans,
                                                      const std::vector<engine::Vector4>* list);
    static std::vector<engine::Vector3> ToWorldPoints(const engine::Transform* trans,
                                                      const std::vector<engine::Vector4>& list) {
        return ToWorldPoints(trans, &list);
    }

    // The projection of `pos` on the infinite line through start and end.
    static engine::Vector3 GetOnlinePos(engine::Vector3 start, engine::Vector3 end, engine::Vector3 pos);
    // The distance from `pos` to that line.
    static float GetProjectDis(engine::Vector3 start, engine::Vector3 end, engine::Vector3 pos);
    // Whether the projection lies on the segment, within 0.2 of summed
    // distance (an overshoot past an end counts twice).
    static bool IsBetweenTwo(engine::Vector3 start, engine::Vector3 end, engine::Vector3 pos);
    static engine::Vector3 GetBetweenPoint(engine::Vector3 start, engine::Vector3 end, float disoffstart);
    // Unsigned angle in degrees, negative for a counter-clockwise turn.
    static float GetVectorAngle(engine::Vector2 from, engine::Vector2 to);
    // (top, bottom) world heights of the box: object's world y + centre y +/-
    // half the height; scale and rotation are not applied. Zero for a missing box.
    static engine::Vector2 GetBoxYInWorld(const engine::BoxCollider* box);
    static engine::Vector3 Clone(engine::Vector3 v) { return v; }
    static float ClampAngle(float angle, float min, float max);

    // ---- animation (the named-clip animation component) ----

    // Nothing for an empty name or a missing clip; otherwise sets the clip
    // state's layer, wrap mode and speed and cross-fades to it.
    static void PlayAnimation(const std::string& animationName, engine::Animation* anim, engine::WrapMode mode,
                              int layer = 0, float speed = 1.f);
    // Poses `anim` once at offset (0..1) of the clip's length.
    static void SampleAnimation(const std::string& animationName, engine::Animation* anim, float offset);

    // ---- types and data ----

    // Fisher-Yates with a generator seeded by `seed`: for n = count down to
    // 2, k uniform in [0, n) and entries k and n-1 swapped. Same seed, same
    // order.
    template <class T>
    static void RandomList(std::vector<T>& list, int seed);

    // A point uniform in [0, sum) from the engine's generator (logged as
    // "random Point:<p>"); the first index whose entry exceeds what remains
    // of the point; the last index when none does (-1 for an empty array).
    static int GetProbabilityIndex(const std::vector<float>& probArray);

    // 0 low, 1 normal, 2 high, estimated from the device.
    static int CheckQualityLevel();

    template <DescribedEnum T>
    static bool IsEnumContain(const std::string& name) {
        return EnumFromName<T>(name).has_value();
    }
    // The member's description text; empty when it has none.
    template <DescribedEnum T>
    static std::string GetDescription(T value) {
        const EnumMember<T>* m = FindEnumMember(value);
        return m && m->description ? std::string(m->description) : std::string();
    }

    // The first eight bytes of a new random 128-bit unique id, little-endian.
    static int64_t GenerateId();

    // The class NameSpace() + className from the ClassRegistry, made with
    // the constructor matching `param`. nullptr when there is no such class;
    // a failure while creating is logged as an error (its text) and gives
    // nullptr.
    template <class T>
    static std::shared_ptr<T> CreateObjectByName(const std::string& className, const std::vector<std::any>& param = {}) {
        return CreateObjectByFullName<T>(NameSpace() + className, param);
    }
    template <class T>
    static std::shared_ptr<T> CreateObjectByFullName(const std::string& classFullName,
                                                     const std::vector<std::any>& param = {});
    // nullptr for an empty type; failures give nullptr without a log.
    template <class T>
    static std::shared_ptr<T> CreateObjectByType(const ClassInfo* t, const std::vector<std::any>& param = {});

    // The class-name prefix of CreateObjectByName: GlobalDefine_C::NameSpace
    // ("pellum.common." until the game sets its own).
    static std::string NameSpace();

    // Waits for the end of the frame, reads the screen into an RGB texture,
    // waits a frame, writes it as PNG to filePath + "/" + fileName when both
    // are given (replacing a file of that path), then calls callback with
    // the written path (empty when none) and the texture.
    static engine::Routine ScreenShot(
        std::string filePath, std::string fileName,
        std::function<void(const std::string& path, std::shared_ptr<engine::Texture2D> texture)> callback);
};

// ---- templates ----

template <class T>
T* Helper::GetComponentInChildren(engine::SceneObject* go, bool includeInactive) {
    if (!go) return nullptr;
    if (T* own = go->GetComponent<T>()) return own;
    engine::Transform* t = go->GetTransform();
    if (t->ChildCount() == 0) return nullptr;
    if (!includeInactive) return go->GetComponentInChildren<T>(false);
    engine::SceneObject* first = t->GetChild(0)->Owner();
    if (T* c = first->GetComponent<T>()) return c;
    return GetComponentInChildren<T>(first, true);
}

template <class T>
void Helper::RandomList(std::vector<T>& list, int seed) {
    engine::SeededRandom rng(seed);
    for (size_t n = list.size(); n > 1; --n) {
        size_t k = static_cast<size_t>(rng.Next(static_cast<int>(n)));
        using std::swap;
        swap(list[k], list[n - 1]);
    }
}

template <class T>
std::shared_ptr<T> Helper::CreateObjectByFullName(const std::string& classFullName, const std::vector<std::any>& param) {
    const ClassInfo* info = ClassRegistry::Instance().Find(classFullName);
    if (!info) return nullptr;
    std::string error;
    std::shared_ptr<void> made = info->Create(param, &error);
    if (!made) {
        engine::Log::Error(error);
        return nullptr;
    }
    std::shared_ptr<T> as = info->As<T>(made);
    if (!as)
        engine::Log::Error(classFullName + " is not registered as a " + FullTypeNameOf<T>() +
                           "; list it among the bases in its ClassRegistry registration");
    return as;
}

template <class T>
std::shared_ptr<T> Helper::CreateObjectByType(const ClassInfo* t, const std::vector<std::any>& param) {
    if (!t) return nullptr;
    std::shared_ptr<void> made = t->Create(param, nullptr);
    return made ? t->As<T>(made) : nullptr;
}

}  // namespace pellum::common
