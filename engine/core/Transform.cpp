/*
 * Stores local position, rotation and scale, and derives world placement from them through the
 * parent chain. World setters convert into the parent's space and end in the local setters, which
 * mark the cached matrices of this subtree stale; a matrix is rebuilt when it is next read.
 * Hierarchy edits keep the parent links, the child lists and the scene's root list in step.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

void Transform::MarkDirty() {
    // This holds because a child's matrix is rebuilt only after its parent's, so a clean child
    // never sits under a stale parent.
    if (dirty_) return;  // children are already dirty too
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // The recursion refreshes stale ancestors first. The parent's matrix goes on the left so
        // that the local placement is applied first.
        world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::Position() const { return LocalToWorldMatrix().GetPosition(); }

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    // Built from the quaternions up the chain, not taken from the matrix, so scale cannot distort
    // it.
    return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? (Quaternion::Inverse(parent_->Rotation()) * q).Normalized() : q.Normalized());
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    // Clearing the flag gets past MarkDirty's early return, so the children are visited even if
    // this transform was already stale.
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetForward(Vector3 f) {
    // This is a squared length: a vector shorter than about 1e-6 gives no usable heading, and the
    // rotation is left alone.
    if (f.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(f, Vector3::Up()));
}

void Transform::LookAt(Vector3 p, Vector3 up) {
    Vector3 d = p - Position();
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::LookAt(const Transform* target, Vector3 up) {
    if (target) LookAt(target->Position(), up);
}

void Transform::Rotate(Vector3 e, Space space) {
    Quaternion q = Quaternion::Euler(e);
    // A local turn is multiplied on the right of the local rotation, a world turn on the left of
    // the world rotation.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

void Transform::Translate(Vector3 d, Space space) {
    // Self applies rotation only: (0, 0, 1) moves one unit along forward even when the scale is 3.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(d) : d));
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= ChildCount()) {
        Log::Error("Transform child out of bounds");
        return nullptr;
    }
    return children_[static_cast<size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) list = &parent_->children_;
    if (list) {
        auto it = std::find(list->begin(), list->end(), this);
        return it == list->end() ? 0 : static_cast<int>(it - list->begin());
    }
    Scene* s = Owner()->GetScene();
    if (!s) return 0;
    auto it = std::find(s->roots_.begin(), s->roots_.end(), Owner());
    return it == s->roots_.end() ? 0 : static_cast<int>(it - s->roots_.begin());
}

template <class T>
static void MoveInList(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so index is the final place: with A, B, C, moving A to 2 gives B,
    // C, A. The huge index from SetAsLastSibling comes down to the end of the list here.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) MoveInList(parent_->children_, this, index);
    else if (Scene* s = Owner()->GetScene()) MoveInList(s->roots_, Owner(), index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* a) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == a) return true;
    return false;
}

// For "Body/Head" the first pass takes "Body" (slash at 4) and the second starts at 5 and takes
// "Head". The first child with a matching name wins, with no return to a later namesake; a part
// that matches nothing gives nullptr.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->Owner()->Name() == part) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* np, bool keepWorld) {
    if (np == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent.
    if (np && np->IsChildOf(this)) {
        Log::Error("Transform.SetParent: a transform cannot become a child of its own descendant");
        return;
    }
    SceneObject* self = Owner();
    Engine& e = Engine::Get();
    // World values must be read while the old parent link stands; later they would be computed
    // through the new parent. The active state is taken now to be compared at the end.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    bool wasActive = self->ActiveInHierarchy();

    Scene* oldScene = self->GetScene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        e.DetachRoot(self);
    }
    parent_ = np;
    if (np) {
        np->children_.push_back(this);
        self->scene_ = nullptr;
    } else {
        Scene* s = oldScene ? oldScene : e.ActiveScene();
        self->scene_ = s;
        s->roots_.push_back(self);
    }
    if (keepWorld) {
        if (np) {
            localPosition_ = np->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(np->Rotation()) * wr).Normalized();
            Vector3 ps = np->LossyScale();
            // World scale is divided by the new parent's: 6 under a parent of 2 gives 3. Where the
            // parent's is about 0, the world value is kept to avoid dividing by zero.
            auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed with keepWorld false too: the same local values give a different world matrix under
    // the new parent.
    dirty_ = false;
    MarkDirty();
    if (wasActive != self->ActiveInHierarchy()) e.PropagateActive(self);
}

}  // namespace engine
