/*
 * Shows and hides a chasing enemy by moving a body material value and the mesh switches together.
 * Begin hides it once the base has set it up, and later SetVisible calls fade it through
 * fadeTween, which End and each new call kill.
 */
#include "controls/enemies/Enemy_Invisible_Control.h"

#include "controls/enemies/EnemyLog.h"

#include "levelmaker/ScenceInteractItem.h"

#include "framework/Helper.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace pellum::levelmaker {

namespace {
constexpr const char* kFresnel = "_Fresnel_Mul";
}

void Enemy_Invisible_Control::Begin(ScenceInteractItem* item) {
    Enemy_Control::Begin(item);
    Id = item->InnerData()->simpleData3;
    SetVisible(false, 0);
}

void Enemy_Invisible_Control::End() {
    Enemy_Control::End();
    fadeTween.Kill();
}

void Enemy_Invisible_Control::SetVisible(bool b, float time) {
    // A hiding fade left running would complete later and switch the meshes off under a newer
    // show.
    fadeTween.Kill();
    engine::Transform* body = pellum::common::Helper::FindChildByName(GetTransform(), "Xiaoguai_jichu");
    auto* r = body ? body->Owner()->GetComponent<engine::Renderer>() : nullptr;
    std::shared_ptr<engine::Material> mat = r ? r->GetMaterial() : nullptr;
    if (!mat) {
        enemies::LogBadField(this, "Xiaoguai_jichu", "the template has no body renderer to show or hide");
        // With no material to fade, the meshes still follow b at once, whatever the time.
        EnableMesh(b);
        return;
    }
    const float to = b ? 1.f : 0.f;
    if (time <= 0) {
        mat->SetFloat(kFresnel, to);
        EnableMesh(b);
        return;
    }
    engine::Ref<Enemy_Invisible_Control> self = this;
    // The meshes must be on for a showing fade to be seen, and must stay on until a hiding fade is
    // through.
    fadeTween = engine::Tweens::MaterialFloat(mat, kFresnel, to, time)
                    .OnStart([self, b] {
                        if (self && b) self->EnableMesh(true);
                    })
                    .OnComplete([self, b] {
                        if (self && !b) self->EnableMesh(false);
                    });
}

void Enemy_Invisible_Control::EnableMesh(bool b) {
    std::vector<engine::SkinnedMeshRenderer*> meshes;
    Owner()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(meshes, true);
    for (engine::SkinnedMeshRenderer* m : meshes) m->SetEnabled(b);
}

}  // namespace pellum::levelmaker
