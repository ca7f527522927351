/*
 * Draws an enemy's field of view as a flat mesh on the floor. Attach copies the sight settings
 * onto a component, Start creates the child object and its mesh, and LateUpdate polls the player's
 * option and calls Rebuild while it is on. Rebuild casts the rays, keeps their lengths for
 * Distances, then refills the same mesh in place.
 */
#include "controls/enemies/EnemySightFan.h"

#include "game/LayerDefine.h"
#include "game/PlayerSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace pellum::levelmaker {

using orvane::indiegame::LayerDefine;

bool EnemySightFan::Wanted() { return orvane::indiegame::PlayerSettings::Current().showSight; }

EnemySightFan* EnemySightFan::Attach(engine::SceneObject* enemy, float lookAngle, int rays, float eyeHeight,
                                     float range) {
    if (!enemy) return nullptr;
    // A second Attach updates the existing fan's settings instead of adding another; the next
    // rebuild picks them up.
    auto* fan = enemy->GetComponent<EnemySightFan>();
    if (!fan) fan = enemy->AddComponent<EnemySightFan>();
    fan->lookAngle = lookAngle;
    fan->rays = rays;
    fan->eyeHeight = eyeHeight;
    fan->range = range;
    return fan;
}

void EnemySightFan::RemoveFrom(engine::SceneObject* enemy) {
    // Destroys the component only; its OnDestroy then takes the fan object with it.
    if (auto* fan = enemy ? enemy->GetComponent<EnemySightFan>() : nullptr) engine::SceneObject::Destroy(fan);
}

void EnemySightFan::Start() {
    engine::SceneObject* o = engine::SceneObject::Create("SightFan");
    o->GetTransform()->SetParent(GetTransform(), false);
    fanObj_ = o;
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "SightFan";
    o->AddComponent<engine::MeshFilter>()->mesh = mesh_;
    auto mat = engine::Material::Create("Unlit/Transparent");
    mat->SetColor("_Color", color);
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    // Applies the option at once, so the new object does not wait for the next update to be hidden
    // or given its shape.
    LateUpdate();
}

void EnemySightFan::LateUpdate() {
    engine::SceneObject* o = fanObj_.Get();
    if (!o) return;
    const bool wanted = Wanted();
    if (o->ActiveSelf() != wanted) o->SetActive(wanted);
    // Nothing is cast while the option is off, so Distances() then keeps the values of the last
    // rebuild.
    if (wanted) Rebuild();
}

bool EnemySightFan::Shown() const { return fanObj_ && fanObj_->ActiveSelf(); }

void EnemySightFan::OnDestroy() {
    if (engine::SceneObject* o = fanObj_.Get()) engine::SceneObject::Destroy(o);
    fanObj_.Reset();
}

void EnemySightFan::Rebuild() {
    distances_.clear();
    if (rays <= 0) return;
    engine::Transform* t = GetTransform();
    const engine::Vector3 eye = t->Position() + engine::Vector3(0, eyeHeight, 0);
    // With a lookAngle of 90 and 30 rays the step is 3: the first ray points at -45 and the last
    // at -45 + 29 * 3 = 42.
    const engine::Vector3 first = engine::Quaternion::AngleAxis(-lookAngle / 2, engine::Vector3::Up()) * t->Forward();
    const float step = lookAngle / static_cast<float>(rays);
    const engine::LayerMask mask{(1u << LayerDefine::Default) | (1u << LayerDefine::Wall)};
    std::vector<engine::Vector3> ends;
    for (int i = 0; i < rays; ++i) {
        const engine::Vector3 dir = engine::Quaternion::AngleAxis(step * static_cast<float>(i), engine::Vector3::Up()) * first;
        // Collide makes trigger colliders on these two layers stop a ray as well.
        auto hit = engine::Physics::Raycast(eye, dir, range, mask, engine::QueryTriggerInteraction::Collide);
        const float d = hit ? hit->distance : range;
        distances_.push_back(d);
        ends.push_back(eye + dir * d);
    }
    // Checked only after the casts, so the distances are fresh even when there is no mesh to fill
    // yet.
    if (!mesh_ || !fanObj_) return;
    engine::Transform* ft = fanObj_->GetTransform();
    const float floorY = t->Position().y + lift;
    // Drops a world point to just above the enemy's feet, then converts it to the fan object's
    // space, because mesh vertices are local to an object that moves and turns with the enemy.
    auto local = [&](engine::Vector3 w) { return ft->InverseTransformPoint({w.x, floorY, w.z}); };
    engine::Mesh& m = *mesh_;
    m.vertices.clear();
    m.normals.clear();
    m.uv.clear();
    m.colors.clear();
    m.submeshes.assign(1, {});
    // Vertex 0 is the tip of the fan, and ray i ends at vertex i + 1. For 30 rays that makes 31
    // vertices and 29 wedges of two triangles each; a single ray makes no wedge.
    m.vertices.push_back(local(t->Position()));
    for (const engine::Vector3& e : ends) m.vertices.push_back(local(e));
    // Both windings: the fan shows from above whatever the renderer culls.
    for (uint32_t i = 1; i + 1 < m.vertices.size(); ++i)
        for (uint32_t k : {0u, i + 1, i, 0u, i, i + 1}) m.submeshes[0].push_back(k);
    m.Validate();
    m.RecalculateNormals();
    m.RecalculateBounds();
    m.MarkChanged();
}

}  // namespace pellum::levelmaker
