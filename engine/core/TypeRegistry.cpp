/*
 * Keeps TypeInfo records, found by full name or by C++ type, and uses their field lists to build
 * components and to turn objects into JSON and back. Each field entry carries its own read and
 * write functions, so the JSON functions need only a void pointer and a TypeInfo, and a codec per
 * value type does the conversion. The caller must pass the TypeInfo that belongs to the object, as
 * nothing here checks the pair.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::Add(const std::string& fullName, std::type_index type, const TypeInfo* base) {
    auto it = byName_.find(fullName);
    if (it != byName_.end()) {
        if (it->second->type == type) return *it->second;  // registering twice is harmless
        Log::Error("TypeRegistry: " + fullName + " is already registered for another class");
    }
    auto info = std::make_unique<TypeInfo>();
    info->fullName = fullName;
    size_t dot = fullName.rfind('.');
    info->simpleName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    info->type = type;
    info->base = base;
    // A copy taken now: fields the base declares later do not reach this type.
    if (base) info->fields = base->fields;
    // The map owns the record through a unique_ptr, so this address stays good when the maps grow
    // or rehash.
    TypeInfo* raw = info.get();
    byName_[fullName] = std::move(info);
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
    auto it = byName_.find(std::string(fullName));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view fullName) const {
    const TypeInfo* t = Find(fullName);
    if (!t || !t->createComponent) return nullptr;
    auto c = t->createComponent();
    // Set after construction, so a component's constructor cannot rely on either value.
    c->type_ = t;
    c->ticks_ = t->ticks;
    return c;
}

const TypeInfo* FindTypeInfo(const std::type_info& type) { return TypeRegistry::Instance().Find(std::type_index(type)); }

bool FromJsonOverwrite(void* obj, const TypeInfo& type, const JsonValue& json, const FieldReadContext& ctx) {
    if (!json.IsObject()) return false;
    for (const FieldInfo& f : type.fields) {
        const JsonValue* v = json.Find(f.name);
        if (!v) continue;
        // A field that fails to read is logged and the others still go in, with the result staying
        // true. Only JSON that is not an object gives false.
        if (!f.read(obj, *v, ctx)) Log::Warning("Cannot read field '" + f.name + "' of " + type.fullName);
    }
    return true;
}

JsonValue ToJson(const void* obj, const TypeInfo& type, const FieldWriteContext& ctx) {
    JsonObject o;
    for (const FieldInfo& f : type.fields) o.Set(f.name, f.write(obj, ctx));
    return JsonValue(std::move(o));
}

namespace detail {
// Fills up to n floats from an array by position or from an object by key. Values not given keep
// what out held, so the caller sets the defaults first. On false, earlier elements may already be
// overwritten.
bool ReadFloats(const JsonValue& v, float* out, int n, const char* const* names, int minCount) {
    if (v.IsArray()) {
        const JsonArray& a = v.AsArray();
        if (static_cast<int>(a.size()) < minCount) return false;
        for (int i = 0; i < n && i < static_cast<int>(a.size()); ++i) {
            if (!a[static_cast<size_t>(i)].IsNumber()) return false;
            out[i] = a[static_cast<size_t>(i)].AsFloat();
        }
        return true;
    }
    if (v.IsObject()) {
        for (int i = 0; i < n; ++i)
            if (const JsonValue* e = v.Find(names[i])) {
                if (!e->IsNumber()) return false;
                out[i] = e->AsFloat();
            }
        return true;
    }
    return false;
}
}  // namespace detail

bool FieldCodec<Color32>::Read(Color32& out, const JsonValue& v, const FieldReadContext&) {
    if (!v.IsObject() && !v.IsArray()) return false;
    static const char* const n[] = {"r", "g", "b", "a"};
    // Works on a copy of the current colour: [255, 0, 0] meets the minimum of 3 and keeps the old
    // alpha, and a failed read leaves out unchanged.
    float f[4] = {float(out.r), float(out.g), float(out.b), float(out.a)};
    if (!detail::ReadFloats(v, f, 4, n, 3)) return false;
    // Rounds, then clamps: 127.6 gives 128, 300 gives 255 and -5 gives 0. Without the clamp, 300
    // would wrap to 44 in a byte.
    auto b = [](float x) { return static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L)); };
    out = {b(f[0]), b(f[1]), b(f[2]), b(f[3])};
    return true;
}

JsonValue FieldCodec<Color32>::Write(Color32 in, const FieldWriteContext&) {
    JsonObject o;
    o.Set("r", int(in.r));
    o.Set("g", int(in.g));
    o.Set("b", int(in.b));
    o.Set("a", int(in.a));
    return o;
}

bool FieldCodec<AnimationCurve>::Read(AnimationCurve& out, const JsonValue& v, const FieldReadContext&) {
    if (!v.IsArray()) return false;
    std::vector<Keyframe> keys;
    bool needSmooth = false;
    for (const JsonValue& k : v.AsArray()) {
        const JsonArray& a = k.AsArray();
        if (a.size() < 2 || !a[0].IsNumber() || !a[1].IsNumber()) return false;
        Keyframe kf{a[0].AsFloat(), a[1].AsFloat(), 0, 0};
        // A key of two or three elements keeps both tangents at 0 and asks for smoothing.
        if (a.size() >= 4) {
            kf.inTangent = a[2].AsFloat();
            kf.outTangent = a[3].AsFloat();
        } else {
            needSmooth = true;
        }
        keys.push_back(kf);
    }
    out = AnimationCurve(std::move(keys));
    // One short key is enough to have SmoothTangents called on the finished curve.
    if (needSmooth) out.SmoothTangents();
    return true;
}

JsonValue FieldCodec<AnimationCurve>::Write(const AnimationCurve& in, const FieldWriteContext&) {
    JsonArray a;
    // Four numbers per key, so reading this back restores the tangents and skips the smoothing.
    for (const Keyframe& k : in.Keys()) a.push_back(JsonArray{k.time, k.value, k.inTangent, k.outTangent});
    return a;
}

}  // namespace engine
