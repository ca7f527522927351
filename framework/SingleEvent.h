#pragma once
// SingleEvent<T>: a channel of handler lists keyed by event id (int or
// string ids in this game). Main thread only; no locks.
//
// Contract:
// - Handlers of one id are called in subscription order; the same handler
//   may be subscribed more than once and is then called once per entry.
// - Handler identity is (target object, method), or the function for free
//   functions (see Delegate.h): Unsubscribe with a freshly built handler
//   finds the subscribed one.
// - Lists are immutable values: Subscribe and Unsubscribe store a new list,
//   so a Notify in progress calls exactly the list in force when it began.
// - A handler that throws ends that notification (the rest of the list is
//   not called); the exception is logged and does not leave Notify.
#include "framework/Delegate.h"

#include "engine/core/Log.h"

#include <any>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pellum::common {

template <class T>
class SingleEvent {
public:
    using EventHandler = Delegate<void(const T& eventId, const std::any& para)>;
    using HandlerList = std::vector<EventHandler>;

    SingleEvent() = default;
    virtual ~SingleEvent() = default;

    void Subscribe(const T& eventId, const EventHandler& handler) {
        auto it = _EventHandlers.find(eventId);
        if (it == _EventHandlers.end()) {
            _EventHandlers.emplace(eventId, std::make_shared<const HandlerList>(HandlerList{handler}));
            return;
        }
        auto next = std::make_shared<HandlerList>(*it->second);
        next->push_back(handler);
        it->second = std::move(next);
    }

    // Removes the last occurrence of an equal handler; the id goes away with
    // its last handler.
    void Unsubscribe(const T& eventId, const EventHandler& handler) {
        auto it = _EventHandlers.find(eventId);
        if (it == _EventHandlers.end()) return;
        const HandlerList& cur = *it->second;
        for (size_t i = cur.size(); i-- > 0;) {
            if (!(cur[i] == handler)) continue;
            if (cur.size() == 1) {
                _EventHandlers.erase(it);
                return;
            }
            auto next = std::make_shared<HandlerList>(cur);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            it->second = std::move(next);
            return;
        }
    }

    void Notify(const T& eventId, const std::any& para = {}) {
        auto it = _EventHandlers.find(eventId);
        if (it == _EventHandlers.end()) return;
        std::shared_ptr<const HandlerList> list = it->second;  // keeps this call's list alive
        try {
            for (const EventHandler& h : *list) h(eventId, para);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("event handler failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("event handler failed with an unknown exception");
        }
    }

    bool HasEvent(const T& eventId) const { return _EventHandlers.count(eventId) != 0; }
    size_t HandlerCount(const T& eventId) const {
        auto it = _EventHandlers.find(eventId);
        return it == _EventHandlers.end() ? 0 : it->second->size();
    }
    void Clear() { _EventHandlers.clear(); }

protected:
    std::map<T, std::shared_ptr<const HandlerList>> _EventHandlers;
};

}  // namespace pellum::common
