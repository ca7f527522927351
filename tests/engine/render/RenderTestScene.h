/*
 * Builds the objects a render test needs, a coloured primitive, a main camera and a directional
 * light, and reads single pixels back from a captured picture. The builders create scene objects,
 * so an engine must be running before they are called.
 */
#pragma once
// Small scene builders shared by the render tests.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace render_test {

// The mesh name is also the object's name. Each call makes a new material, so colouring one
// primitive leaves the others alone.
inline engine::SceneObject* Primitive(const std::string& mesh, engine::Vector3 pos, engine::Color color,
                                      const std::string& shader = "Diffuse") {
    auto* o = engine::SceneObject::Create(mesh);
    o->GetTransform()->SetPosition(pos);
    o->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Find(mesh);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    auto m = engine::Material::Create(shader);
    m->SetColor("_Color", color);
    r->SetSharedMaterial(m);
    return o;
}

inline engine::Camera* MakeCamera(engine::Vector3 pos, engine::Vector3 lookAt, engine::Color background) {
    auto* o = engine::SceneObject::Create("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform()->SetPosition(pos);
    // Comes after SetPosition, because the direction to the target is worked out from where the
    // camera stands.
    o->GetTransform()->LookAt(lookAt);
    auto* c = o->AddComponent<engine::Camera>();
    c->backgroundColor = background;
    return c;
}

inline engine::Light* MakeSun(engine::Vector3 euler, float intensity = 1.f) {
    auto* o = engine::SceneObject::Create("_MainLight");
    o->GetTransform()->SetEulerAngles(euler);
    auto* l = o->AddComponent<engine::Light>();
    l->lightType = engine::LightType::Directional;
    l->intensity = intensity;
    return l;
}

struct Rgb {
    int r, g, b;
};
// Points outside the picture read the nearest edge pixel. Four bytes make a pixel: in a picture
// 160 wide, 80, 60 starts at byte (60 * 160 + 80) * 4 = 38720.
inline Rgb PixelAt(const engine::Texture2D& t, int x, int y) {
    x = std::clamp(x, 0, t.Width() - 1);
    y = std::clamp(y, 0, t.Height() - 1);
    const uint8_t* p = &t.Pixels()[(static_cast<size_t>(y) * t.Width() + x) * 4];
    return {p[0], p[1], p[2]};
}
// Takes a screen position as it is; the fraction is cut off, so 80.9 reads column 80, and z is
// ignored.
inline Rgb PixelAt(const engine::Texture2D& t, engine::Vector3 screen) {
    return PixelAt(t, static_cast<int>(screen.x), static_cast<int>(screen.y));
}

}  // namespace render_test
