#pragma once
// Owned by the Engine; components reach it through their StartRoutine /
// StopRoutine members. Main thread only.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

struct TimeState;

struct RoutineTask {
    uint64_t id = 0;
    Ref<Object> owner;           // the component it runs on
    const Object* ownerKey = nullptr;
    std::string name;
    Routine::Handle handle;
    WaitKind wait = WaitKind::None;
    double until = 0;            // game or real time to resume at
    uint64_t waitFrame = 0;      // frame the wait began in
    uint64_t waitOn = 0;         // routine id for WaitKind::Routine
    std::function<bool()> pred;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Object* owner, Routine routine, std::string name);
    void Stop(RoutineHandle h);
    void StopAll(const Object* owner);
    void StopNamed(const Object* owner, const std::string& name);
    bool IsRunning(uint64_t id) const;
    size_t Count() const { return byId_.size(); }
    // Live routines started no later than routine `id`; the id the next
    // routine will get (monotonic).
    size_t CountUpTo(uint64_t id) const {
        size_t n = 0;
        for (const auto& [key, task] : byId_) n += key <= id ? 1 : 0;
        return n;
    }
    uint64_t NextId() const { return nextId_; }
    // The names of the live routines CountUpTo counts, in start order.
    std::vector<std::string> NamesUpTo(uint64_t id) const {
        std::vector<std::string> out;
        for (const auto& t : tasks_)
            if (t && t->id <= id && byId_.count(t->id)) out.push_back(t->name.empty() ? "(unnamed)" : t->name);
        return out;
    }

    // Resumes routines whose waits are over (not EndOfFrame ones).
    void ResumeFrame();
    void ResumeEndOfFrame();
    // Called from inside coroutines through the awaiters.
    void SetWait(RoutineTask* t, WaitKind kind, double value, std::function<bool()> pred);
    bool StartNested(RoutineTask* parent, Routine r);
    bool WaitOnRoutine(RoutineTask* parent, uint64_t id);

private:
    void Resume(RoutineTask& t);
    void Finish(RoutineTask& t);
    void RequestStop(RoutineTask& t);
    bool Ready(const RoutineTask& t) const;
    void Compact();

    const TimeState& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;  // start order
    std::unordered_map<uint64_t, RoutineTask*> byId_;
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace engine
