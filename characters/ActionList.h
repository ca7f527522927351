#pragma once
// ActionList: a multicast callback without arguments, for callbacks that any
// number of subscribers add and remove (`pb->OnABtnDown += {this, &X::OnDown}`).
// A handler added twice is called twice; -= removes its last occurrence
// (identity as in framework/Delegate.h). Invoke calls the list as it was
// when the call began. Main thread only.
#include "framework/Delegate.h"

#include <memory>
#include <vector>

namespace orvane::indiegame {

class ActionList {
public:
    using Handler = pellum::common::Delegate<void()>;

    ActionList& operator+=(const Handler& h) {
        Add(h);
        return *this;
    }
    ActionList& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }
    void Add(const Handler& h) {
        if (!h) return;
        auto next = std::make_shared<std::vector<Handler>>(*list_);
        next->push_back(h);
        list_ = std::move(next);
    }
    void Remove(const Handler& h) {
        for (size_t i = list_->size(); i-- > 0;) {
            if (!((*list_)[i] == h)) continue;
            auto next = std::make_shared<std::vector<Handler>>(*list_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list_ = std::move(next);
            return;
        }
    }
    bool HasSubscribers() const { return !list_->empty(); }
    size_t Count() const { return list_->size(); }
    void Clear() { list_ = std::make_shared<const std::vector<Handler>>(); }

    void Invoke() const {
        std::shared_ptr<const std::vector<Handler>> hold = list_;
        for (const Handler& h : *hold) h();
    }

private:
    std::shared_ptr<const std::vector<Handler>> list_ = std::make_shared<const std::vector<Handler>>();
};

}  // namespace orvane::indiegame
