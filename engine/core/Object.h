#pragma once
// Base of scene objects and components: an instance id and the liveness
// block that weak references (Ref<T>) watch.
#include <memory>

namespace engine {

class Object;

namespace detail {
struct RefBlock {
    Object* object = nullptr;  // cleared when the object is destroyed
};
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique per process run; never reused.
    int GetInstanceID() const { return instanceId_; }
    // False from the moment the object is destroyed (immediately, or at the
    // end of the frame for a deferred destroy).
    bool IsAlive() const { return refBlock_->object != nullptr; }
    // True once a deferred destroy has been asked for.
    bool IsDestroying() const { return destroying_; }
    // True while OnDisable/OnDestroy of its destruction run.
    bool IsDying() const { return dying_; }

    const std::shared_ptr<detail::RefBlock>& RefBlock() const { return refBlock_; }

protected:
    Object();
    void MarkDead() { refBlock_->object = nullptr; }

private:
    friend class Engine;
    friend class SceneObject;
    int instanceId_;
    bool destroying_ = false;  // a destroy was asked for
    bool dying_ = false;       // destruction steps are running
    std::shared_ptr<detail::RefBlock> refBlock_;
};

// A weak reference to an object or component. It reads as empty once its
// target is destroyed; hold these instead of raw pointers across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : block_(p ? p->RefBlock() : nullptr), ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return block_ && block_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    void Reset() { block_.reset(); ptr_ = nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::shared_ptr<detail::RefBlock> block_;
    T* ptr_ = nullptr;
};

}  // namespace engine
