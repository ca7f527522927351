#pragma once
// A multicast callback list for widget reports. Subscribers may connect and
// disconnect (themselves or others) while a report is being delivered: the
// delivery runs over a snapshot, and a subscriber removed during it is not
// called afterwards. Connecting the same function twice calls it twice.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Disconnect; tokens are never 0.
    int Connect(Handler h) {
        auto e = std::make_shared<Entry>();
        e->id = ++nextId_;
        e->fn = std::move(h);
        entries_.push_back(e);
        return e->id;
    }
    void Disconnect(int token) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i]->id == token) {
                entries_[i]->live = false;
                entries_.erase(entries_.begin() + static_cast<long>(i));
                return;
            }
    }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    bool Empty() const { return entries_.empty(); }
    int Count() const { return static_cast<int>(entries_.size()); }

    void Emit(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->live && e->fn) e->fn(args...);
    }

private:
    struct Entry {
        int id = 0;
        bool live = true;
        Handler fn;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 0;
};

}  // namespace engine
