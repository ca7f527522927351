/*
 * Runs coroutines as tasks on the caller's stack until they next wait. Start runs a body at once;
 * the body's waits are recorded through SetWait, StartNested or WaitOnRoutine, and a frame pass or
 * the end of another routine resumes it later. Ended and stopped routines alike go through Finish,
 * which destroys the coroutine frame and wakes the waiters. Finished tasks stay in tasks_ while
 * passDepth_ is above zero, so the passes can walk the list by index while bodies start and stop
 * routines.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

// Swallows the exception after logging it, so it does not unwind through resume(); the coroutine
// goes on to its final suspend point and Resume finishes it like a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Exactly one Routine may own the frame, or both destructors would destroy it.
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
    Engine* e = Engine::Current();
    return e && id && e->Routines().IsRunning(id);
}

namespace detail {
void SetWait(RoutineTask* t, WaitKind kind, double value, std::function<bool()> pred) {
    Engine::Get().Routines().SetWait(t, kind, value, std::move(pred));
}
bool StartNested(RoutineTask* parent, Routine r) { return Engine::Get().Routines().StartNested(parent, std::move(r)); }
bool WaitOnRoutine(RoutineTask* parent, uint64_t id) { return Engine::Get().Routines().WaitOnRoutine(parent, id); }
}  // namespace detail

// Bypasses Finish, so no waiting routine is resumed during teardown.
RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        if (!t->done && t->handle) t->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Object* owner, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* t = task.get();
    t->id = nextId_++;
    t->owner = Ref<Object>(owner);
    t->ownerKey = owner;
    t->name = std::move(name);
    t->handle = routine.Release();
    t->handle.promise().task = t;
    tasks_.push_back(std::move(task));
    byId_[t->id] = t;
    // Copied before Resume, because a body that ends in its first run can have its task freed by
    // Compact.
    uint64_t id = t->id;
    Resume(*t);
    return {id};
}

bool RoutineScheduler::IsRunning(uint64_t id) const { return byId_.count(id) != 0; }

void RoutineScheduler::SetWait(RoutineTask* t, WaitKind kind, double value, std::function<bool()> pred) {
    t->wait = kind;
    t->waitFrame = time_.frameCount;
    t->pred = std::move(pred);
    // Deadlines are absolute: a wait of 1.5 begun at time 12.0 ends at 13.5.
    if (kind == WaitKind::GameSeconds) t->until = time_.time + value;
    else if (kind == WaitKind::RealSeconds) t->until = time_.realtime + value;
}

bool RoutineScheduler::StartNested(RoutineTask* parent, Routine r) {
    parent->wait = WaitKind::Routine;
    parent->waitFrame = time_.frameCount;
    // Ids start at 1, so 0 matches no routine while the child makes its first run inside Start.
    parent->waitOn = 0;
    RoutineHandle child = Start(parent->owner.Get(), std::move(r), {});
    // The child already ended, so nothing would wake the parent later; the wait is cleared and
    // true reported.
    if (!IsRunning(child.id)) {
        parent->wait = WaitKind::None;
        return true;
    }
    parent->waitOn = child.id;
    return false;
}

bool RoutineScheduler::WaitOnRoutine(RoutineTask* parent, uint64_t id) {
    if (!IsRunning(id)) return false;
    parent->wait = WaitKind::Routine;
    parent->waitFrame = time_.frameCount;
    parent->waitOn = id;
    return true;
}

void RoutineScheduler::Resume(RoutineTask& t) {
    if (t.done || t.running) return;
    t.running = true;
    // Cleared before resuming, since the body sets its next wait during resume().
    t.wait = WaitKind::None;
    t.handle.resume();
    t.running = false;
    if (t.handle.done() || t.stopRequested) Finish(t);
}

void RoutineScheduler::Finish(RoutineTask& t) {
    if (t.done) return;
    // Marked done and dropped from byId_ before the frame is destroyed, so destructors of the
    // body's locals already see it as not running and a second Finish returns early.
    t.done = true;
    uint64_t id = t.id;
    byId_.erase(id);
    Routine::Handle h = t.handle;
    t.handle = {};
    if (h) h.destroy();
    // Wake routines that wait for this one, in start order.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask* w = tasks_[i].get();
        if (!w->done && !w->running && w->wait == WaitKind::Routine && w->waitOn == id) {
            if (!w->owner) RequestStop(*w);
            else Resume(*w);
        }
    }
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::RequestStop(RoutineTask& t) {
    if (t.done) return;
    // A coroutine that is executing must not be destroyed; the flag makes Resume finish it once it
    // suspends.
    if (t.running) t.stopRequested = true;
    else Finish(t);
}

void RoutineScheduler::Stop(RoutineHandle h) {
    auto it = byId_.find(h.id);
    if (it != byId_.end()) RequestStop(*it->second);
}

void RoutineScheduler::StopAll(const Object* owner) {
    ++passDepth_;
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->ownerKey == owner) RequestStop(*tasks_[i]);
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopNamed(const Object* owner, const std::string& name) {
    ++passDepth_;
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->ownerKey == owner && tasks_[i]->name == name) RequestStop(*tasks_[i]);
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::Ready(const RoutineTask& t) const {
    // A wait begun in frame 10 cannot end before frame 11, even one of zero seconds.
    if (time_.frameCount <= t.waitFrame) return false;
    switch (t.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return time_.time >= t.until - 1e-6;
        case WaitKind::RealSeconds: return time_.realtime >= t.until - 1e-6;
        case WaitKind::Until: return !t.pred || t.pred();
        // Not woken here: ResumeEndOfFrame and Finish resume these.
        case WaitKind::EndOfFrame:
        case WaitKind::Routine: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    ++passDepth_;
    // Routines started during the pass land beyond n and wait for a later pass.
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (t->done || t->running) continue;
        if (!t->owner) { RequestStop(*t); continue; }
        if (t->wait == WaitKind::Until && time_.frameCount > t->waitFrame && t->pred) {
            // A predicate may throw; treat that like an exception in the body.
            bool ok = false;
            try { ok = t->pred(); } catch (const std::exception& e) {
                Log::Error(std::string("Routine ended by an exception: ") + e.what());
                RequestStop(*t);
                continue;
            }
            if (ok) Resume(*t);
            continue;
        }
        if (Ready(*t)) Resume(*t);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

// Does not test waitFrame, so a wait begun this frame ends in the same frame.
void RoutineScheduler::ResumeEndOfFrame() {
    ++passDepth_;
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (t->done || t->running || t->wait != WaitKind::EndOfFrame) continue;
        if (!t->owner) { RequestStop(*t); continue; }
        Resume(*t);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

// Frees tasks and shifts indexes, so the passes hold it off until the outermost one ends.
void RoutineScheduler::Compact() {
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->done; }), tasks_.end());
}

}  // namespace engine
