/*
 * Keeps an editable scene object and its InteractItem record in step, in both directions.
 * WriteParams copies transform, enabled parameters and simple data into the record; ReadParams
 * does the reverse and asks the maker's loader for the model. The model comes through a callback
 * into OnModel, which replaces the child and runs ApplyModelData again, because collider fits and
 * simple data depend on the model's contents. The record and the parameter objects are shared
 * pointers, so edits made through them are seen by whoever else holds them.
 */
#include "editor/LevelItem.h"

#include "editor/DownloadHelper.h"
#include "editor/LevelMaker.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/EnumNames.h"
#include "game/IIParam_Camera.h"
#include "game/IIParam_Collider.h"
#include "game/IIParam_Move.h"
#include "game/InteractItem.h"
#include "game/Utility.h"
#include "levelmaker/UtilityMeshes.h"

#include <cmath>

namespace pellum::levelmaker {

namespace {

// Rounds off float noise (a second conversion pass then writes the same text).
float Tidy(float v) {
    // Snaps to four decimals only when the value is already that close: 1.000004 becomes 1, while
    // 1.00004 is 4e-5 away from 1 and stays as it is.
    const float r = std::round(v * 1e4f) / 1e4f;
    const float out = std::fabs(v - r) < 1e-5f ? r : v;
    // Negative zero compares equal to zero, so this turns it into plain 0 and a sign never reaches
    // the text.
    return out == 0.f ? 0.f : out;
}
engine::Vector3 Tidy(engine::Vector3 v) { return {Tidy(v.x), Tidy(v.y), Tidy(v.z)}; }
float TidyAngle(float a) {
    a = Tidy(a);
    // Brings the angle into 0 to 360: -90 gives floor(-0.25) = -1 and so 270; 725 gives
    // floor(2.01) = 2 and so 5. A tiny negative angle such as -0.000012 lands on exactly 360 in
    // float, which the last line folds to 0.
    if (a >= 360.f || a < 0.f) a = Tidy(a - 360.f * std::floor(a / 360.f));
    return a == 360.f ? 0.f : a;
}

// Depth first: a child is tested before its own descendants, and those before the next sibling, so
// the first match in that order wins. The starting object itself is not tested.
engine::SceneObject* FindDeep(engine::Transform* t, const std::string& name) {
    for (engine::Transform* c : t->Children()) {
        if (c->Owner()->Name() == name) return c->Owner();
        if (engine::SceneObject* d = FindDeep(c, name)) return d;
    }
    return nullptr;
}

void DestroyCollider(engine::SceneObject* go) {
    while (auto* c = go->GetComponent<engine::Collider>()) engine::SceneObject::DestroyImmediate(c);
}

template <class T>
T* ReplaceCollider(engine::SceneObject* go) {
    // A collider of the wanted type is kept and only the others go, so its component survives
    // repeated applies. The component list is scanned afresh after each removal, because
    // destroying one may change the list being walked.
    if (auto* same = go->GetComponent<T>()) {
        for (;;) {
            engine::Collider* other = nullptr;
            for (const auto& comp : go->Components())
                if (auto* c = dynamic_cast<engine::Collider*>(comp.get()); c && c != same && c->IsAlive()) other = c;
            if (!other) break;
            engine::SceneObject::DestroyImmediate(other);
        }
        return same;
    }
    DestroyCollider(go);
    return go->AddComponent<T>();
}

}  // namespace

// The parameter objects exist from the start, so switching on an enable flag has a record to write
// and the path methods can read _param_Move without a null test.
LevelItem::LevelItem()
    : _data(std::make_shared<InteractItem>()),
      _param_Collider(std::make_shared<IIParam_Collider>()),
      _param_Move(std::make_shared<IIParam_Move>()),
      _param_Camera(std::make_shared<IIParam_Camera>()) {}

void LevelItem::Awake() { WriteParams(); }

// May return null; WriteParams and ReadParams then take the record's position as a world position,
// and LoadItem does nothing.
LevelMaker* LevelItem::LMParent() const {
    if (engine::Transform* p = GetTransform()->Parent())
        if (auto* m = p->Owner()->GetComponent<LevelMaker>()) return m;
    return LevelMaker::Instances.Get();
}

std::string LevelItem::resName() const { return std::string(EnumToName(_data->type)); }

std::shared_ptr<InteractItem> LevelItem::InnerData() {
    WriteParams();
    return _data;
}

void LevelItem::SetInnerData(std::shared_ptr<InteractItem> data) {
    if (!data) {
        engine::Log::Error("LevelItem: no record for " + Owner()->Name());
        return;
    }
    // The record is adopted, not copied: later WriteParams calls change the caller's object too.
    _data = std::move(data);
    ReadParams();
}

// A round trip through the record, which leaves the object on the rounded values and also requests
// the model again.
void LevelItem::UpdateData() {
    WriteParams();
    ReadParams();
}

std::vector<engine::Vector3> LevelItem::LocalPoints() const {
    std::vector<engine::Vector3> out;
    out.reserve(_param_Move->points.size());
    for (const auto& p : _param_Move->points) out.push_back(GetTransform()->TransformPoint(p));
    return out;
}

void LevelItem::SetLocalPoints(const std::vector<engine::Vector3>& worldPoints) {
    // A differing count is ignored as a whole, so points cannot be added or removed this way.
    if (worldPoints.size() != _param_Move->points.size()) return;
    for (size_t i = 0; i < worldPoints.size(); ++i)
        _param_Move->points[i] = Tidy(GetTransform()->InverseTransformPoint(worldPoints[i]));
}

void LevelItem::SetLocalPoint(int index, engine::Vector3 worldPoint) {
    if (index < 0 || index >= static_cast<int>(_param_Move->points.size())) return;
    _param_Move->points[index] = Tidy(GetTransform()->InverseTransformPoint(worldPoint));
}

void LevelItem::WriteParams() {
    engine::Transform* t = GetTransform();
    LevelMaker* maker = LMParent();
    engine::Transform* root = maker ? maker->GetTransform() : nullptr;
    _data->position = Tidy(root ? root->InverseTransformPoint(t->Position()) : t->Position());
    const engine::Vector3 e = t->EulerAngles();
    _data->rotation = {TidyAngle(e.x), TidyAngle(e.y), TidyAngle(e.z)};
    // World scale is written here but ReadParams sets it as local scale; the two agree as long as
    // the parents are unscaled.
    _data->scale = Tidy(t->LossyScale());
    _data->parameters.clear();
    if (enableCollider) _data->parameters.push_back(_param_Collider);
    if (enableMove) _data->parameters.push_back(_param_Move);
    if (enableCamera) _data->parameters.push_back(_param_Camera);
    WriteSimpleData();
}

void LevelItem::ReadParams() {
    engine::Transform* t = GetTransform();
    LevelMaker* maker = LMParent();
    engine::Transform* root = maker ? maker->GetTransform() : nullptr;
    t->SetPosition(root ? root->TransformPoint(_data->position) : _data->position);
    t->SetRotation(engine::Quaternion::Euler(_data->rotation));
    t->SetLocalScale(_data->scale);
    Owner()->SetName(resName());

    // Cleared first, so each flag ends up set only by a record found below and the first of each
    // class wins. A class without a record keeps its earlier _param_ object, and enabling it again
    // brings those values back.
    enableCollider = enableMove = enableCamera = false;
    for (const auto& p : _data->parameters) {
        if (auto c = std::dynamic_pointer_cast<IIParam_Collider>(p); c && !enableCollider) {
            _param_Collider = c;
            enableCollider = true;
        } else if (auto m = std::dynamic_pointer_cast<IIParam_Move>(p); m && !enableMove) {
            _param_Move = m;
            enableMove = true;
        } else if (auto k = std::dynamic_pointer_cast<IIParam_Camera>(p); k && !enableCamera) {
            _param_Camera = k;
            enableCamera = true;
        }
    }
    // Applied now for what is there, and again when the model arrives.
    ApplyModelData();
    LoadItem(resName());
}

void LevelItem::ApplyModelData() {
    ApplyCollider();
    ReadSimpleData();
}

void LevelItem::ApplyCollider() {
    engine::SceneObject* go = Owner();
    if (!enableCollider) {
        DestroyCollider(go);
        return;
    }
    IIParam_Collider& p = *_param_Collider;
    switch (p.colliderType) {
    case IIParam_Collider::ColliderType::Default: {
        // The fit is stored in the record itself, while the type stays Default, so each later
        // apply measures the model again.
        const engine::Bounds b = MeshUtility::GetBounds(go);
        p.center = Tidy(b.center);
        p.size = Tidy(b.Size());
        // Only x is widened: a bounds size of (0.004, 2, 3) becomes (0.5, 2, 3).
        if (p.size.x < 0.01f) p.size.x = 0.5f;
        [[fallthrough]];
    }
    case IIParam_Collider::ColliderType::Box: {
        auto* box = ReplaceCollider<engine::BoxCollider>(go);
        box->center = p.center;
        box->size = p.size;
        box->isTrigger = p.isTrigger;
        break;
    }
    case IIParam_Collider::ColliderType::Sphere: {
        auto* s = ReplaceCollider<engine::SphereCollider>(go);
        s->center = p.center;
        s->radius = p.radius;
        s->isTrigger = p.isTrigger;
        break;
    }
    case IIParam_Collider::ColliderType::Mesh: {
        auto* m = ReplaceCollider<engine::MeshCollider>(go);
        std::vector<engine::Vector3> vertices;
        std::vector<int> triangles;
        // The matrix brings the vertices into this object's local space. With nothing to combine,
        // the collider is given empty arrays.
        if (auto mesh = MeshUtility::CombineMeshes(go, GetTransform()->WorldToLocalMatrix())) {
            vertices = mesh->vertices;
            for (const auto& sub : mesh->submeshes)
                for (uint32_t i : sub) triangles.push_back(static_cast<int>(i));
        }
        m->SetMesh(std::move(vertices), std::move(triangles));
        m->isTrigger = p.isTrigger;
        break;
    }
    }
}

engine::SceneObject* LevelItem::ModelChild(const std::string& name) const {
    if (!child) return nullptr;
    // The model's root is compared here because FindDeep starts with the children.
    if (child->Name() == name) return child.Get();
    return FindDeep(child->GetTransform(), name);
}

void LevelItem::LoadItem(const std::string& name) {
    LevelMaker* maker = LMParent();
    // A dropped request leaves the current model in place; type None therefore does not remove an
    // earlier child.
    if (!maker || name.empty() || name == "None") return;
    DownloadHelper* loader = maker->downloadHelper.Get();
    if (!loader) return;
    // The model may arrive after this item is destroyed; the Ref then reads empty and the callback
    // does nothing, where a bare this would dangle.
    engine::Ref<LevelItem> self(this);
    loader->LoadItem(name, [self](engine::SceneObject* model) {
        if (self) self->OnModel(model);
    });
}

void LevelItem::OnModel(engine::SceneObject* model) {
    // Gone at once: the collider fit below must not see the old model.
    if (child) engine::SceneObject::DestroyImmediate(child.Get());
    // Cleared before the null test, so a load that yields no model leaves the item without one.
    child.Reset();
    if (!model) return;
    engine::SceneObject* copy = engine::SceneObject::Instantiate(model, GetTransform());
    engine::Transform* ct = copy->GetTransform();
    // The copy sits on the item's origin, but keeps the model's own rotation and scale.
    ct->SetLocalPosition(engine::Vector3::Zero());
    ct->SetLocalRotation(model->GetTransform()->LocalRotation());
    ct->SetLocalScale(model->GetTransform()->LocalScale());
    copy->SetActive(true);
    child = copy;
    ApplyModelData();
}

}  // namespace pellum::levelmaker
