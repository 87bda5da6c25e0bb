#pragma once
// The runtime's own multicast callback list (scene loaded, application paused).
// Connections made or ended while the signal fires take effect for the next
// emission; nothing is removed from the list while it is being walked.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Subscription connect(Slot slot) {
        auto entry = std::make_shared<Entry>(Entry{std::move(slot), true});
        entries_->push_back(entry);
        std::weak_ptr<Entry> weak = entry;
        std::weak_ptr<std::vector<std::shared_ptr<Entry>>> list = entries_;
        return Subscription([weak, list] {
            auto e = weak.lock();
            if (!e) return;
            e->live = false;
            if (auto l = list.lock()) std::erase(*l, e);
        });
    }

    void emit(Args... args) const {
        auto snapshot = *entries_;
        for (const auto& e : snapshot) {
            if (e->live) e->slot(args...);
        }
    }

    std::size_t size() const { return entries_->size(); }

private:
    struct Entry {
        Slot slot;
        bool live;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Entry>>> entries_ =
        std::make_shared<std::vector<std::shared_ptr<Entry>>>();
};

}  // namespace engine
