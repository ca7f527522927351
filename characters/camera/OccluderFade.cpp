/*
 * Works as a mark and sweep over pieces_ in each LateUpdate: clear the hiding flags, cast rays
 * from the target to mark what is in the way, then ease each piece's alpha and drop those fully
 * back or gone. A listed piece draws with its own material clones and keeps the originals beside
 * them. Restore puts the originals back, either at the end of a fade or in OnDestroy.
 */
#include "characters/camera/OccluderFade.h"

#include "characters/camera/FollowCameraBase.h"
#include "game/RuntimeGlobalValue_C.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshStatic.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <algorithm>

namespace orvane::indiegame {

namespace {
const char* const kSolidShader = "Diffuse";
const char* const kFadedShader = "Transparent/Diffuse";
const char* const kColor = "_Color";
}  // namespace

bool OccluderFade::IsBlockingGeometry(const engine::Collider* collider) {
    if (!collider || collider->isTrigger) return false;
    // The nearest NavMeshStatic on the way up decides, so a walkable part below a non-walkable
    // parent does not block. With none up to the root, the collider does not count as blocking.
    for (engine::Transform* t = collider->Owner()->GetTransform(); t; t = t->Parent())
        if (auto* nav = t->Owner()->GetComponent<engine::NavMeshStatic>()) return !nav->walkable;
    return false;
}

engine::Transform* OccluderFade::Target() const {
    auto* follow = dynamic_cast<FollowCameraBase*>(pellum::common::RuntimeGlobalValue_C::FollowCamera.Get());
    // The global can be empty or name a camera on another object; the follow component on this
    // object is used then.
    if (!follow || follow->Owner() != Owner()) follow = Owner()->GetComponent<FollowCameraBase>();
    if (!follow || !follow->inputParam) return nullptr;
    return follow->inputParam->lookAtTarget.Get();
}

void OccluderFade::MarkHiding(engine::Renderer* r) {
    // A listed renderer already wears the clones, so it only gets its flag; the shader test below
    // would turn it away.
    for (Piece& p : pieces_)
        if (p.renderer.Get() == r) {
            p.hiding = true;
            return;
        }
    if (r->sharedMaterials.empty()) return;
    // One missing or different material rules out the whole renderer, so a piece is never faded in
    // part of its slots.
    for (const auto& m : r->sharedMaterials)
        if (!m || !m->GetShader() || m->GetShader()->Name() != kSolidShader) return;
    std::shared_ptr<engine::Shader> faded = engine::Shader::Find(kFadedShader);
    if (!faded) return;
    Piece p;
    p.renderer = r;
    p.original = r->sharedMaterials;
    for (const auto& m : p.original) {
        // Shared materials can serve several renderers, so the alpha is changed on a clone to
        // leave the others as they are.
        std::shared_ptr<engine::Material> copy = m->Clone();
        copy->dontSave = true;
        copy->SetShader(faded);
        // After every solid surface (so over her), yet below the queues whose
        // surfaces the renderer leaves out of the shadow map: the piece keeps
        // its shadow while it is see-through.
        copy->SetRenderQueue(engine::kQueueFirstTransparent - 1);
        // The material's own alpha is kept as a factor: 0.8 with the piece at half fade draws at
        // 0.4.
        p.baseAlpha.push_back(m->GetColor(kColor).a);
        p.faded.push_back(std::move(copy));
    }
    r->SetSharedMaterials(p.faded);
    p.hiding = true;
    pieces_.push_back(std::move(p));
}

void OccluderFade::Restore(Piece& p) {
    if (engine::Renderer* r = p.renderer.Get()) r->SetSharedMaterials(p.original);
}

void OccluderFade::LateUpdate() {
    for (Piece& p : pieces_) p.hiding = false;

    engine::Transform* target = Target();
    if (target) {
        const engine::Vector3 back = -GetTransform()->Forward();
        const engine::Vector3 eye = GetTransform()->Position();
        for (float h : kSightHeights) {
            const engine::Vector3 from = target->Position() + engine::Vector3{0, h, 0};
            // Up to the plane of the camera: whatever lies behind it is not drawn.
            const float reach = engine::Vector3::Dot(eye - from, back);
            // The projection on the view axis is the distance to the camera's plane: with the eye
            // 10 above and 10 behind, pitched down 45 degrees, it is about 14.1. A point on or
            // behind that plane gets no ray.
            if (reach <= 0) continue;
            for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
                     from, back, reach, engine::LayerMask::All(), engine::QueryTriggerInteraction::Ignore)) {
                if (!IsBlockingGeometry(hit.collider)) continue;
                // One hit marks every renderer found from the collider's object down. Both rays
                // may meet the same one, which MarkHiding allows for.
                std::vector<engine::Renderer*> renderers;
                hit.collider->Owner()->GetComponentsInChildren<engine::Renderer>(renderers);
                for (engine::Renderer* r : renderers) MarkHiding(r);
            }
        }
    }

    const float dt = engine::Time::UnscaledDeltaTime();
    // fadeTime covers the full range from 0 to 1. At 0.25 s and frames of 0.05 s the step is 0.2,
    // so alpha goes 1, 0.8, 0.6, 0.4 and then 0.3, held at the goal. A fadeTime of 0 or less
    // finishes in one frame.
    const float step = fadeTime > 0 ? dt / fadeTime : 1.f;
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        Piece& p = *it;
        if (!p.renderer) {
            it = pieces_.erase(it);
            continue;
        }
        const float goal = p.hiding ? fadedAlpha : 1.f;
        p.alpha = p.alpha < goal ? std::min(goal, p.alpha + step) : std::max(goal, p.alpha - step);
        // The flag is tested too, since with fadedAlpha at 1 a piece still in the way would also
        // reach full alpha.
        if (!p.hiding && p.alpha >= 1.f) {
            Restore(p);
            it = pieces_.erase(it);
            continue;
        }
        for (size_t i = 0; i < p.faded.size(); ++i) {
            engine::Color c = p.faded[i]->GetColor(kColor);
            c.a = p.baseAlpha[i] * p.alpha;
            p.faded[i]->SetColor(kColor, c);
        }
        ++it;
    }
}

void OccluderFade::OnDestroy() {
    for (Piece& p : pieces_) Restore(p);
    pieces_.clear();
}

}  // namespace orvane::indiegame
