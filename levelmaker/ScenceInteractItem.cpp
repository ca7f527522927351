/*
 * Sets a level item up from its record and passes physics contacts on to the objects that touch
 * it. SetInnerData drives the set-up: transform, collider and layer first, the controller last, so
 * that Begin meets a finished item. The controller class is found by a name derived from the
 * record's type, through the type registry. Contacts arrive as notices subscribed in the
 * constructor, and OnProximity turns them into messages to the other object, which
 * ScenceInteractReceiver listens for.
 */
#include "levelmaker/ScenceInteractItem.h"

#include "game/IIParam_Collider.h"
#include "levelmaker/SIIControlBase.h"
#include "levelmaker/UtilityMeshes.h"

#include "game/LayerDefine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"

#include <any>

namespace pellum::levelmaker {

namespace {

// Trigger notices carry the collider itself and collision notices a Collision that holds it.
// Anything else gives null, which OnProximity ignores.
engine::Collider* ColliderOf(const std::any& arg) {
    if (auto* c = std::any_cast<engine::Collider*>(&arg)) return *c;
    if (auto* c = std::any_cast<engine::Collision>(&arg)) return c->collider;
    return nullptr;
}

template <class C>
C* GetOrAdd(engine::SceneObject* go) {
    C* c = go->GetComponent<C>();
    return c ? c : go->AddComponent<C>();
}

}  // namespace

ScenceInteractItem::ScenceInteractItem() {
    OnNotice("OnTriggerEnter", [this](const std::any& a) { OnProximity(ColliderOf(a), true); });
    OnNotice("OnCollisionEnter", [this](const std::any& a) { OnProximity(ColliderOf(a), true); });
    OnNotice("OnTriggerExit", [this](const std::any& a) { OnProximity(ColliderOf(a), false); });
    OnNotice("OnCollisionExit", [this](const std::any& a) { OnProximity(ColliderOf(a), false); });
}

// For the type named EndPoint this gives "pellum.levelmaker.EndPoint_Control". A controller must
// be registered under exactly this text, or BindController will not find it.
std::string ScenceInteractItem::ControlClassName(InteractItemType type) {
    return "pellum.levelmaker." + std::string(EnumToName(type)) + "_Control";
}

void ScenceInteractItem::SetInnerData(std::shared_ptr<InteractItem> data) {
    if (!data) {
        engine::Log::Error("ScenceInteractItem: no record for " + Owner()->Name());
        return;
    }
    _data = std::move(data);
    engine::Transform* t = GetTransform();
    t->SetPosition(_data->position);
    t->SetLocalEulerAngles(_data->rotation);
    t->SetLocalScale(_data->scale);
    ApplyCollider();
    Owner()->SetLayerRecursively(pellum::common::LayerDefine_C::ScenceInteract);
    BindController();
}

void ScenceInteractItem::ApplyCollider() {
    std::shared_ptr<IIParam_Collider> param = _data->GetParam<IIParam_Collider>();
    // Without a collider parameter the colliders already on the object stay as they are.
    if (!param) return;
    engine::SceneObject* go = Owner();
    engine::Collider* collider = nullptr;
    switch (param->colliderType) {
    case IIParam_Collider::ColliderType::Default:
    case IIParam_Collider::ColliderType::Box: {
        // An existing box is reused, so setting a record again does not stack up colliders of the
        // same kind.
        auto* box = GetOrAdd<engine::BoxCollider>(go);
        box->center = param->center;
        box->size = param->size;
        collider = box;
        break;
    }
    case IIParam_Collider::ColliderType::Sphere: {
        auto* sphere = GetOrAdd<engine::SphereCollider>(go);
        sphere->center = param->center;
        sphere->radius = param->radius;
        collider = sphere;
        break;
    }
    case IIParam_Collider::ColliderType::Mesh: {
        auto* meshCollider = GetOrAdd<engine::MeshCollider>(go);
        std::vector<engine::Vector3> vertices;
        std::vector<int> triangles;
        // World-to-local of the item times each part's local-to-world puts the vertices in the
        // item's own space. With no rotation or scaling, an item at x = 10 and a part at x = 12
        // place the part's origin at x = 2.
        if (auto mesh = MeshUtility::CombineMeshes(go, GetTransform()->WorldToLocalMatrix())) {
            vertices = mesh->vertices;
            for (const auto& sub : mesh->submeshes)
                for (uint32_t i : sub) triangles.push_back(static_cast<int>(i));
        }
        // Runs even when no mesh was found, so a reused collider gets empty lists and does not
        // keep an earlier shape.
        meshCollider->SetMesh(std::move(vertices), std::move(triangles));
        collider = meshCollider;
        break;
    }
    }
    // The constructor listens to both trigger and collision notices, so either setting can lead to
    // OnProximity.
    if (collider) collider->isTrigger = param->isTrigger;
}

void ScenceInteractItem::BindController() {
    const std::string typeName(EnumToName(_data->type));
    const std::string className = ControlClassName(_data->type);
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(className);
    // A type without a registered component class is only a warning: the item stays set up, but no
    // Begin is called.
    if (!info || !info->isComponent) {
        engine::Log::Warning("Not Find Class Define:" + typeName);
        return;
    }
    SIIControlBase* control = nullptr;
    // A live controller of exactly this class is reused, and Begin simply runs on it again for the
    // new record.
    for (const auto& c : Owner()->Components())
        if (c->IsAlive() && c->TypeName() == className) {
            control = dynamic_cast<SIIControlBase*>(c.get());
            break;
        }
    if (!control) {
        engine::Component* added = Owner()->AddComponent(*info);
        control = dynamic_cast<SIIControlBase*>(added);
        if (added && !control) {
            engine::Log::Error(className + " is not an item controller (it must derive SIIControlBase)");
            // A registered component of the wrong kind is taken off at once, so it does not stay
            // behind on the item.
            engine::SceneObject::DestroyImmediate(added);
            return;
        }
    }
    if (control) control->Begin(this);
}

void ScenceInteractItem::OnProximity(engine::Collider* other, bool isIn) {
    if (!other || !other->Owner()) return;
    if (_data && _data->mode == InteractItem::InteractModel::Tap) return;
    other->Owner()->SendMessage(isIn ? kCloseNotice : kFarNotice, std::any(this));
}

}  // namespace pellum::levelmaker
