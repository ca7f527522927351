#pragma once
// Field codecs for render resources, so components anywhere can declare
// fields of these types:
//   std::shared_ptr<Mesh>      "Cube" or a mesh file path (Mesh.h)
//   std::shared_ptr<Material>  a description object or a material resource path (Material.h)
//   std::vector<std::shared_ptr<Material>>  one of those or a list of them
//   std::shared_ptr<Shader>    a shader name ("Hidden/BlurBox")
//   std::shared_ptr<Texture2D> a texture resource path ("Textures/Floor")
//   LightType, LightShadows, FogMode, CameraClearFlags, ParticleShape: their
//   names as strings ("Directional") or their numbers
// Copies (Instantiate) share the resource.
#include "engine/core/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <vector>

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<Mesh>> : PlainFieldCodec<std::shared_ptr<Mesh>> {
    static bool Read(std::shared_ptr<Mesh>& out, const JsonValue& v, const FieldReadContext&);
    static JsonValue Write(const std::shared_ptr<Mesh>& in, const FieldWriteContext&);
};

template <>
struct FieldCodec<std::shared_ptr<Material>> : PlainFieldCodec<std::shared_ptr<Material>> {
    static bool Read(std::shared_ptr<Material>& out, const JsonValue& v, const FieldReadContext&);
    static JsonValue Write(const std::shared_ptr<Material>& in, const FieldWriteContext&);
};

template <>
struct FieldCodec<std::vector<std::shared_ptr<Material>>> : PlainFieldCodec<std::vector<std::shared_ptr<Material>>> {
    static bool Read(std::vector<std::shared_ptr<Material>>& out, const JsonValue& v, const FieldReadContext&);
    static JsonValue Write(const std::vector<std::shared_ptr<Material>>& in, const FieldWriteContext&);
};

template <>
struct FieldCodec<std::shared_ptr<Shader>> : PlainFieldCodec<std::shared_ptr<Shader>> {
    static bool Read(std::shared_ptr<Shader>& out, const JsonValue& v, const FieldReadContext&);
    static JsonValue Write(const std::shared_ptr<Shader>& in, const FieldWriteContext&);
};

template <>
struct FieldCodec<std::shared_ptr<Texture2D>> : PlainFieldCodec<std::shared_ptr<Texture2D>> {
    static bool Read(std::shared_ptr<Texture2D>& out, const JsonValue& v, const FieldReadContext&);
    static JsonValue Write(const std::shared_ptr<Texture2D>& in, const FieldWriteContext&);
};

namespace detail {
// Reads an enum given by name (from `names`, in value order) or number.
bool ReadNamedEnum(int& out, const JsonValue& v, const char* const* names, int count);
}  // namespace detail

#define QR_NAMED_ENUM_CODEC(Type, ...)                                                                 \
    template <>                                                                                        \
    struct FieldCodec<Type> : PlainFieldCodec<Type> {                                                  \
        static constexpr const char* kNames[] = {__VA_ARGS__};                                          \
        static bool Read(Type& out, const JsonValue& v, const FieldReadContext&) {                     \
            int i = static_cast<int>(out);                                                             \
            if (!detail::ReadNamedEnum(i, v, kNames, static_cast<int>(std::size(kNames)))) return false; \
            out = static_cast<Type>(i);                                                                \
            return true;                                                                               \
        }                                                                                              \
        static JsonValue Write(Type in, const FieldWriteContext&) { return kNames[static_cast<int>(in)]; } \
    };

QR_NAMED_ENUM_CODEC(LightType, "Directional", "Point", "Spot")
QR_NAMED_ENUM_CODEC(LightShadows, "None", "Hard", "Soft")
QR_NAMED_ENUM_CODEC(FogMode, "Linear", "Exponential", "ExponentialSquared")
QR_NAMED_ENUM_CODEC(CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")
QR_NAMED_ENUM_CODEC(ParticleShape, "Sphere", "Cone", "Box")

#undef QR_NAMED_ENUM_CODEC

}  // namespace engine
