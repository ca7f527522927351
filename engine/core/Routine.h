#pragma once
// Routines: C++20 coroutines started on a component.
//
//   Routine Blink(float t) {
//       co_await WaitForSeconds(t);        // scaled game time; frozen at scale 0
//       co_await WaitForRealSeconds(t);    // unscaled real time
//       co_await NextFrame();              // resumes after the next frame's update
//       co_await EndOfFrame();             // resumes after this frame's rendering
//       co_await WaitUntil([&] { return ready; });
//       co_await Other();                  // starts Other on the same component, waits for its end
//       co_await handle;                   // waits for an already started routine
//   }
//   RoutineHandle h = component->StartRoutine(Blink(1));
//
// Contract:
// - A Routine value is not started until StartRoutine; it then runs at once
//   up to its first co_await.
// - Every wait resumes on a later frame than the one it began in (a wait of
//   0 seconds resumes on the next routine pass), except EndOfFrame, which
//   resumes at the end of the current frame, and waits on another routine,
//   which resume as soon as that routine ends (by finishing or being stopped).
// - Routines resume after every component's update and before late update,
//   in the order they were started.
// - A routine stops when its component is disabled or destroyed, when its
//   object is deactivated, or when stopped by handle, by name or all at once.
//   A stopped routine's frame is destroyed: locals run their destructors.
// - An exception escaping a routine is logged as an error and ends it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Component;
struct RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { Handle h = handle_; handle_ = {}; return h; }

    // co_await on a Routine starts it on the awaiting routine's component
    // and waits until it ends.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

private:
    Handle handle_;
};

// Names a started routine. Empty when starting was refused.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
    bool IsRunning() const;
    struct Awaiter;
    Awaiter operator co_await() const;
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Routine, Until };

namespace detail {
void SetWait(RoutineTask* task, WaitKind kind, double value, std::function<bool()> pred = {});
// Starts `r` nested under `parent`; true when it has already ended.
bool StartNested(RoutineTask* parent, Routine r);
bool WaitOnRoutine(RoutineTask* parent, uint64_t id);
}  // namespace detail

struct WaitAwaiter {
    WaitKind kind;
    double value = 0;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h.promise().task, kind, value, std::move(pred)); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitForSeconds(float seconds) { return {WaitKind::GameSeconds, seconds, {}}; }
inline WaitAwaiter WaitForRealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Checked on each routine pass from the next frame on.
inline WaitAwaiter WaitUntil(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }
inline WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return {WaitKind::Until, 0, [p = std::move(pred)] { return !p(); }};
}

struct Routine::NestedAwaiter {
    Routine inner;
    bool await_ready() const noexcept { return !inner.Valid(); }
    bool await_suspend(Routine::Handle h) { return !detail::StartNested(h.promise().task, std::move(inner)); }
    void await_resume() const noexcept {}
};
inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

struct RoutineHandle::Awaiter {
    uint64_t id;
    bool await_ready() const { return !RoutineHandle{id}.IsRunning(); }
    bool await_suspend(Routine::Handle h) { return detail::WaitOnRoutine(h.promise().task, id); }
    void await_resume() const noexcept {}
};
inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{id}; }

}  // namespace engine
