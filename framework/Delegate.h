#pragma once
// Delegate<R(Args...)>: a callable with an identity, for subscription lists
// that must find a handler again when the subscriber builds a fresh one to
// unsubscribe.
//
//   Delegate<void()>(this, &Hud::OnTick)   identity = (object, method): a
//                                           delegate built anew from the same
//                                           object and method compares equal
//   Delegate<void()>(&FreeFunction)        identity = the function
//   Delegate<void()>([&] { ... })          identity = this delegate value:
//                                           copies compare equal, a second
//                                           delegate from the same lambda
//                                           does not
//
// A bound method may take parameters that Args convert to (a handler for
// Delegate<void(int, const std::any&)> may be `void On(int id, std::any p)`).
//
// When the target object is an engine object (a component, a scene object),
// a call after the object has been destroyed does nothing: subscribers are
// expected to unsubscribe when they go away, and a forgotten one must not
// call into freed memory.
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace pellum::common {

namespace detail {

template <class M> struct MemberClass;
template <class C, class R, class... P> struct MemberClass<R (C::*)(P...)> { using type = C; };
template <class C, class R, class... P> struct MemberClass<R (C::*)(P...) const> { using type = const C; };
template <class C, class R, class... P> struct MemberClass<R (C::*)(P...) noexcept> { using type = C; };
template <class C, class R, class... P> struct MemberClass<R (C::*)(P...) const noexcept> { using type = const C; };

}  // namespace detail

template <class Sig> class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A method bound to its target object.
    template <class Obj, class Method>
        requires std::is_member_function_pointer_v<Method> &&
                 std::is_convertible_v<Obj*, typename detail::MemberClass<Method>::type*> &&
                 std::is_invocable_v<Method, typename detail::MemberClass<Method>::type*, Args...>
    Delegate(Obj* target, Method method) {
        using C = typename detail::MemberClass<Method>::type;
        if (target) impl_ = std::make_shared<BoundImpl<C, Method>>(static_cast<C*>(target), method);
    }

    // A free function (or a static member function).
    template <class FR, class... P>
        requires std::is_invocable_v<FR (*)(P...), Args...>
    Delegate(FR (*fn)(P...)) {
        if (fn) impl_ = std::make_shared<FunctionImpl<FR (*)(P...)>>(fn);
    }

    // Any other callable (lambdas, std::function): identity is this value.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
                 !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_v<F&, Args...>)
    Delegate(F&& f) {
        if constexpr (std::is_constructible_v<bool, std::decay_t<F>&>) {
            if (!static_cast<bool>(f)) return;  // an empty std::function stays an empty delegate
        }
        impl_ = std::make_shared<CallableImpl<std::decay_t<F>>>(std::forward<F>(f));
    }

    explicit operator bool() const { return impl_ != nullptr; }

    // Calls the target; an empty delegate, or one whose engine-object target
    // has been destroyed, returns R{} without calling.
    R operator()(Args... args) const {
        if (!impl_ || !impl_->Alive()) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return impl_->Call(std::forward<Args>(args)...);
    }

    // Target object of a bound method (nullptr for functions and callables).
    const void* Target() const { return impl_ ? impl_->Target() : nullptr; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.impl_ == b.impl_) return true;
        if (!a.impl_ || !b.impl_) return false;
        return a.impl_->Same(*b.impl_);
    }

private:
    struct Impl {
        virtual ~Impl() = default;
        virtual R Call(Args... args) = 0;
        virtual bool Same(const Impl& other) const = 0;
        virtual bool Alive() const { return true; }
        virtual const void* Target() const { return nullptr; }
    };

    template <class C, class Method>
    struct BoundImpl final : Impl {
        BoundImpl(C* t, Method m) : target(t), method(m) {
            if constexpr (std::is_base_of_v<engine::Object, std::remove_const_t<C>>) block = t->RefBlock();
        }
        R Call(Args... args) override {
            if constexpr (std::is_void_v<R>) std::invoke(method, target, std::forward<Args>(args)...);
            else return static_cast<R>(std::invoke(method, target, std::forward<Args>(args)...));
        }
        bool Same(const Impl& other) const override {
            auto* o = dynamic_cast<const BoundImpl*>(&other);
            return o && o->target == target && o->method == method;
        }
        bool Alive() const override { return !block || block->object != nullptr; }
        const void* Target() const override { return target; }
        C* target;
        Method method;
        std::shared_ptr<engine::detail::RefBlock> block;
    };

    template <class Fn>
    struct FunctionImpl final : Impl {
        explicit FunctionImpl(Fn f) : fn(f) {}
        R Call(Args... args) override {
            if constexpr (std::is_void_v<R>) fn(std::forward<Args>(args)...);
            else return static_cast<R>(fn(std::forward<Args>(args)...));
        }
        bool Same(const Impl& other) const override {
            auto* o = dynamic_cast<const FunctionImpl*>(&other);
            return o && o->fn == fn;
        }
        Fn fn;
    };

    template <class F>
    struct CallableImpl final : Impl {
        template <class G> explicit CallableImpl(G&& g) : f(std::forward<G>(g)) {}
        R Call(Args... args) override {
            if constexpr (std::is_void_v<R>) f(std::forward<Args>(args)...);
            else return static_cast<R>(f(std::forward<Args>(args)...));
        }
        bool Same(const Impl&) const override { return false; }  // only the same value (checked above)
        F f;
    };

    std::shared_ptr<Impl> impl_;
};

}  // namespace pellum::common
