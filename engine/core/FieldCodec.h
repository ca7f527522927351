/*
 * Converts field values to and from JSON and copies them between objects, with the codec picked at
 * compile time from the field's type. Read returns false when the JSON does not fit, Write builds
 * the JSON form, and Copy transfers a value directly. Lists call the codec of their element type
 * and pass the context along, so references inside them are resolved, named or remapped like
 * single ones. Types without a specialisation fall to the first template, which handles enums and
 * registered records.
 */
#pragma once
// Field types the type registry can read, write and copy. A module adds a
// type by specialising FieldCodec<T> with Read, Write and Copy.
//
// JSON forms: numbers; bools; strings; vectors as [x, y(, z(, w))] or
// {"x":..}; quaternions as Euler degrees [x, y, z] or {"x","y","z","w"};
// Color as [r, g, b(, a)] floats or {"r","g","b","a"} floats; Color32 as
// {"r","g","b","a"} 0-255 integers; enums as their integer; lists as
// arrays; references as {"ref": "path"} (see TypeRegistry.h); registered
// records as objects.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Curves.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

template <class T>
struct FieldCodec {
    // Enums as integers; registered records as nested objects.
    static bool Read(T& out, const JsonValue& v, const FieldReadContext& ctx) {
        // The choice is made at compile time, so the enum casts are never compiled for a record
        // type, nor the registry lookup for an enum.
        if constexpr (std::is_enum_v<T>) {
            if (!v.IsNumber()) return false;
            out = static_cast<T>(v.AsInt());
            return true;
        } else {
            // The lookup happens at run time: an unregistered record type still compiles, but
            // reading it returns false and writing it gives a default JsonValue.
            const TypeInfo* t = TypeRegistry::Instance().Find(typeid(T));
            // The null test comes first because the call dereferences t. The record is filled in
            // place through &out, not built separately and then assigned.
            return t && v.IsObject() && FromJsonOverwrite(&out, *t, v, ctx);
        }
    }
    static JsonValue Write(const T& in, const FieldWriteContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            return JsonValue(static_cast<int>(in));
        } else {
            const TypeInfo* t = TypeRegistry::Instance().Find(typeid(T));
            return t ? ToJson(&in, *t, ctx) : JsonValue();
        }
    }
    static void Copy(const T& src, T& dst, const FieldCopyContext&) { dst = src; }
};

// Shared Copy for types that hold no references: assignment is enough, and the copy context with
// its remapping is not needed.
template <class T>
struct PlainFieldCodec {
    static void Copy(const T& src, T& dst, const FieldCopyContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> : PlainFieldCodec<bool> {
    static bool Read(bool& out, const JsonValue& v, const FieldReadContext&) {
        if (v.IsBool()) { out = v.AsBool(); return true; }
        // Numbers are accepted too: 0 reads as false and anything else, such as 0.5 or -1, as
        // true.
        if (v.IsNumber()) { out = v.AsNumber() != 0; return true; }
        return false;
    }
    static JsonValue Write(bool in, const FieldWriteContext&) { return in; }
};

template <>
struct FieldCodec<int> : PlainFieldCodec<int> {
    static bool Read(int& out, const JsonValue& v, const FieldReadContext&) {
        if (!v.IsNumber()) return false;
        double d = v.AsNumber();
        // Checked before the cast, because converting a double outside the int range is undefined.
        // 3000000000 is refused and leaves out as it was, while 2.9 passes and is cut to 2, and
        // -2.9 to -2.
        if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0) return false;
        out = static_cast<int>(d);
        return true;
    }
    static JsonValue Write(int in, const FieldWriteContext&) { return in; }
};

template <>
struct FieldCodec<int64_t> : PlainFieldCodec<int64_t> {
    static bool Read(int64_t& out, const JsonValue& v, const FieldReadContext&) {
        const double d = v.AsNumber();
        // The upper bound is exclusive because the largest int64_t has no exact double; the
        // nearest one is 2^63, which no longer fits. Writing the range as a negated test also
        // refuses NaN, for which both comparisons are false.
        if (!v.IsNumber() || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    static JsonValue Write(int64_t in, const FieldWriteContext&) { return in; }
};

template <>
struct FieldCodec<float> : PlainFieldCodec<float> {
    static bool Read(float& out, const JsonValue& v, const FieldReadContext&) {
        if (!v.IsNumber()) return false;
        out = v.AsFloat();
        return true;
    }
    static JsonValue Write(float in, const FieldWriteContext&) { return in; }
};

template <>
struct FieldCodec<double> : PlainFieldCodec<double> {
    static bool Read(double& out, const JsonValue& v, const FieldReadContext&) {
        if (!v.IsNumber()) return false;
        out = v.AsNumber();
        return true;
    }
    static JsonValue Write(double in, const FieldWriteContext&) { return in; }
};

template <>
struct FieldCodec<std::string> : PlainFieldCodec<std::string> {
    static bool Read(std::string& out, const JsonValue& v, const FieldReadContext&) {
        // Null counts as an empty string and succeeds, unlike in the number codecs, where it is a
        // mismatch.
        if (v.IsNull()) { out.clear(); return true; }
        if (!v.IsString()) return false;
        out = v.AsString();
        return true;
    }
    static JsonValue Write(const std::string& in, const FieldWriteContext&) { return in; }
};

namespace detail {
// Reads up to n floats from an array or from the named members of an object.
bool ReadFloats(const JsonValue& v, float* out, int n, const char* const* names, int minCount);
}  // namespace detail

template <>
struct FieldCodec<Vector2> : PlainFieldCodec<Vector2> {
    static bool Read(Vector2& out, const JsonValue& v, const FieldReadContext&) {
        static const char* const n[] = {"x", "y"};
        // Starts from the current value, so a component that ReadFloats does not write keeps what
        // it had. Working on a local array also means that a failed read leaves out untouched. The
        // other vector codecs and Rect follow the same pattern.
        float f[2] = {out.x, out.y};
        if (!detail::ReadFloats(v, f, 2, n, 2)) return false;
        out = {f[0], f[1]};
        return true;
    }
    static JsonValue Write(Vector2 in, const FieldWriteContext&) { return JsonArray{in.x, in.y}; }
};

template <>
struct FieldCodec<Vector3> : PlainFieldCodec<Vector3> {
    static bool Read(Vector3& out, const JsonValue& v, const FieldReadContext&) {
        static const char* const n[] = {"x", "y", "z"};
        float f[3] = {out.x, out.y, out.z};
        if (!detail::ReadFloats(v, f, 3, n, 3)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static JsonValue Write(Vector3 in, const FieldWriteContext&) { return JsonArray{in.x, in.y, in.z}; }
};

template <>
struct FieldCodec<Vector4> : PlainFieldCodec<Vector4> {
    static bool Read(Vector4& out, const JsonValue& v, const FieldReadContext&) {
        static const char* const n[] = {"x", "y", "z", "w"};
        float f[4] = {out.x, out.y, out.z, out.w};
        if (!detail::ReadFloats(v, f, 4, n, 4)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static JsonValue Write(Vector4 in, const FieldWriteContext&) { return JsonArray{in.x, in.y, in.z, in.w}; }
};

template <>
struct FieldCodec<Quaternion> : PlainFieldCodec<Quaternion> {
    static bool Read(Quaternion& out, const JsonValue& v, const FieldReadContext&) {
        // The presence of "w" decides how an object is read. {"x":0,"y":90,"z":0} is a turn of 90
        // degrees about y, while the same object with a "w" is taken as raw quaternion components.
        // Arrays are read as Euler angles.
        if (v.IsObject() && v.Find("w")) {
            static const char* const n[] = {"x", "y", "z", "w"};
            float f[4];
            if (!detail::ReadFloats(v, f, 4, n, 4)) return false;
            // Normalised because hand-written components need not have unit length: (0, 0, 0, 2)
            // becomes (0, 0, 0, 1).
            out = Quaternion(f[0], f[1], f[2], f[3]).Normalized();
            return true;
        }
        static const char* const n[] = {"x", "y", "z"};
        // Starts from zero and not from out, whose x, y and z are quaternion components and not
        // angles.
        float f[3] = {0, 0, 0};
        if (!detail::ReadFloats(v, f, 3, n, 3)) return false;
        out = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    static JsonValue Write(Quaternion in, const FieldWriteContext&) {
        // Written as Euler angles even if the value was read from the four-component form.
        // Different angles can describe the same rotation, so the numbers written may differ from
        // those once read.
        Vector3 e = in.EulerAngles();
        return JsonArray{e.x, e.y, e.z};
    }
};

template <>
struct FieldCodec<Color> : PlainFieldCodec<Color> {
    static bool Read(Color& out, const JsonValue& v, const FieldReadContext&) {
        static const char* const n[] = {"r", "g", "b", "a"};
        // Alpha starts at 1 and not at out.a, and only three values are required. [1, 0, 0]
        // therefore gives opaque red even when the old colour was transparent.
        float f[4] = {out.r, out.g, out.b, 1.f};
        if (!detail::ReadFloats(v, f, 4, n, 3)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static JsonValue Write(Color in, const FieldWriteContext&) { return JsonArray{in.r, in.g, in.b, in.a}; }
};

template <>
struct FieldCodec<Color32> : PlainFieldCodec<Color32> {
    static bool Read(Color32& out, const JsonValue& v, const FieldReadContext&);
    static JsonValue Write(Color32 in, const FieldWriteContext&);
};

template <>
struct FieldCodec<AnimationCurve> : PlainFieldCodec<AnimationCurve> {
    // [[time, value, inTangent, outTangent], ...] or [[time, value], ...]
    // (tangents then smoothed).
    static bool Read(AnimationCurve& out, const JsonValue& v, const FieldReadContext&);
    static JsonValue Write(const AnimationCurve& in, const FieldWriteContext&);
};

template <>
struct FieldCodec<Rect> : PlainFieldCodec<Rect> {
    static bool Read(Rect& out, const JsonValue& v, const FieldReadContext&) {
        // The order of the names is also the array order, so it must match the order in which
        // Write lists the members.
        static const char* const n[] = {"x", "y", "width", "height"};
        float f[4] = {out.x, out.y, out.width, out.height};
        if (!detail::ReadFloats(v, f, 4, n, 4)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static JsonValue Write(Rect in, const FieldWriteContext&) { return JsonArray{in.x, in.y, in.width, in.height}; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& out, const JsonValue& v, const FieldReadContext& ctx) {
        if (v.IsNull()) { out.clear(); return true; }
        if (!v.IsArray()) return false;
        // Elements are gathered in a separate list that replaces out only when all of them have
        // been read. For a list of int, [1, 2, "x"] fails at the third element and the old
        // contents stay.
        std::vector<T> items;
        items.reserve(v.AsArray().size());
        for (const JsonValue& e : v.AsArray()) {
            // Each element starts from its default value, not from the old element at the same
            // index.
            T item{};
            if (!FieldCodec<T>::Read(item, e, ctx)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static JsonValue Write(const std::vector<T>& in, const FieldWriteContext& ctx) {
        // An empty list is written as an empty array; Read accepts both that and null as empty.
        JsonArray a;
        for (const T& e : in) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, const FieldCopyContext& ctx) {
        // Resized first so that every dst[i] exists; surplus elements are dropped. Copying one by
        // one through the element codec, instead of assigning the whole list, lets references
        // inside be remapped.
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(src[i], dst[i], ctx);
    }
};

// References to objects or components. On reading, the target object is
// found by path; a component reference then takes the first component of
// that type on it.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const JsonValue& v, const FieldReadContext& ctx) {
        if (v.IsNull()) { out.Reset(); return true; }
        // Without a resolver the path cannot be looked up, so the read fails and the old reference
        // is kept.
        if (!ctx.resolve) return false;
        Object* o = ctx.resolve(v);
        T* target = nullptr;
        // A scene object is wanted as itself, while a component is searched for on the scene
        // object found. If the resolver returned something else, it is cast to T directly. A null
        // result falls through the casts and leaves target null.
        if constexpr (std::is_same_v<T, SceneObject>) {
            target = dynamic_cast<SceneObject*>(o);
        } else if (auto* so = dynamic_cast<SceneObject*>(o)) {
            target = so->GetComponent<T>();
        } else {
            target = dynamic_cast<T*>(o);
        }
        // Assigned before the result is checked, so a path that leads nowhere or to the wrong type
        // empties the reference, where the scalar and vector codecs keep the old value.
        out = Ref<T>(target);
        return target != nullptr;
    }
    static JsonValue Write(const Ref<T>& in, const FieldWriteContext& ctx) {
        // A reference whose target has been destroyed tests as false, so it is written just like
        // one that was never set.
        if (!in || !ctx.name) return JsonValue();
        return ctx.name(in.Get());
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const FieldCopyContext& ctx) {
        T* s = src.Get();
        // With no live target there is nothing to remap, and with no remap function the copy keeps
        // pointing at the same object as the source.
        if (!s || !ctx.remap) { dst = src; return; }
        // The copy refers to whatever remap returns for the target; a null or an object of another
        // type leaves dst empty.
        dst = Ref<T>(dynamic_cast<T*>(ctx.remap(s)));
    }
};

}  // namespace engine
