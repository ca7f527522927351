#pragma once
// Classes by full dotted name, and their declared fields.
//
// Components and plain records declare their fields once, at registration:
//
//   registry.Register<GameFlow>("orvane.indiegame.GameFlow")
//       .Field("ShadowGround", &GameFlow::ShadowGround);
//   registry.Register<VersionInfo>("orvane.indiegame.VersionInfo")   // a record
//       .Field("result", &VersionInfo::result);
//
// The same declarations fill templates, copy components on Instantiate and
// give the engine's JSON form of objects (FromJsonOverwrite / ToJson).
// Registration happens at start-up, from each module's RegisterTypes
// function, before any object is built. Field types are those with a
// FieldCodec specialisation (see FieldCodec.h); other modules add their own.
#include "engine/codec/Json.h"
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

// How references inside a hierarchy are read and written: templates name
// objects by path from the template root ("" is the root, "Body/Head").
struct FieldReadContext {
    std::function<Object*(const JsonValue& ref)> resolve;  // may be empty
};
struct FieldWriteContext {
    std::function<JsonValue(const Object* target)> name;  // may be empty
};
// Instantiate maps each source object to its copy.
struct FieldCopyContext {
    std::function<Object*(Object* source)> remap;
};

struct FieldInfo {
    std::string name;
    std::function<bool(void* obj, const JsonValue& v, const FieldReadContext& ctx)> read;
    std::function<JsonValue(const void* obj, const FieldWriteContext& ctx)> write;
    std::function<void(const void* src, void* dst, const FieldCopyContext& ctx)> copy;
};

struct TypeInfo {
    std::string fullName;
    std::string simpleName;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    uint32_t ticks = 0;
    std::function<std::unique_ptr<Component>()> createComponent;  // empty for abstract classes
    std::function<std::shared_ptr<void>()> createRecord;          // plain records
    std::vector<FieldInfo> fields;                                // own fields, then inherited ones

    const FieldInfo* FindField(std::string_view name) const;
    bool IsA(const TypeInfo& other) const;
};

template <class T> struct FieldCodec;  // see FieldCodec.h

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    // `member` may belong to a base class of T.
    template <class V, class B>
    TypeBuilder& Field(std::string name, V B::*member);
    TypeInfo& Info() { return info_; }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registers a component class. Base must be registered first when it
    // declares fields; its fields are inherited.
    template <class T, class Base = Component>
    TypeBuilder<T> Register(const std::string& fullName);
    // Registers a plain record (default-constructible, copyable).
    template <class T>
    TypeBuilder<T> RegisterRecord(const std::string& fullName);

    const TypeInfo* Find(std::string_view fullName) const;
    const TypeInfo* Find(std::type_index type) const;
    std::unique_ptr<Component> CreateComponent(std::string_view fullName) const;

private:
    TypeInfo& Add(const std::string& fullName, std::type_index type, const TypeInfo* base);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The engine's JSON form of objects: keys present overwrite, absent keys
// leave fields unchanged, unknown keys are ignored. False for an
// unregistered type.
bool FromJsonOverwrite(void* obj, const TypeInfo& type, const JsonValue& json, const FieldReadContext& ctx = {});
JsonValue ToJson(const void* obj, const TypeInfo& type, const FieldWriteContext& ctx = {});

template <class T>
bool FromJsonOverwrite(T& obj, const JsonValue& json) {
    const TypeInfo* t = TypeRegistry::Instance().Find(typeid(T));
    return t && FromJsonOverwrite(&obj, *t, json);
}
template <class T>
JsonValue ToJson(const T& obj) {
    const TypeInfo* t = TypeRegistry::Instance().Find(typeid(T));
    return t ? ToJson(&obj, *t) : JsonValue();
}

// ---- templates ----

template <class T>
template <class V, class B>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, V B::*member) {
    static_assert(std::is_base_of_v<B, T>, "Field: the member must belong to the class or one of its bases");
    FieldInfo f;
    f.name = name;
    f.read = [member](void* obj, const JsonValue& v, const FieldReadContext& ctx) {
        return FieldCodec<V>::Read(static_cast<T*>(obj)->*member, v, ctx);
    };
    f.write = [member](const void* obj, const FieldWriteContext& ctx) {
        return FieldCodec<V>::Write(static_cast<const T*>(obj)->*member, ctx);
    };
    f.copy = [member](const void* src, void* dst, const FieldCopyContext& ctx) {
        FieldCodec<V>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
    };
    // Inherited fields come first; redeclaring a name replaces it.
    for (auto& existing : info_.fields)
        if (existing.name == name) { existing = std::move(f); return *this; }
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class T, class Base>
TypeBuilder<T> TypeRegistry::Register(const std::string& fullName) {
    static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must be a component; use RegisterRecord");
    static_assert(std::is_base_of_v<Base, T>, "Register<T, Base>: Base must be a base of T");
    TypeInfo& info = Add(fullName, typeid(T), Find(typeid(Base)));
    info.isComponent = true;
    info.ticks = TicksOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
    return TypeBuilder<T>(info);
}

template <class T>
TypeBuilder<T> TypeRegistry::RegisterRecord(const std::string& fullName) {
    TypeInfo& info = Add(fullName, typeid(T), nullptr);
    if constexpr (std::is_default_constructible_v<T>) info.createRecord = [] { return std::make_shared<T>(); };
    return TypeBuilder<T>(info);
}

}  // namespace engine
