#pragma once
// Callbacks run once per frame in the order they were added: the per-frame
// hooks of components and the subscribers of the per-frame stream share it.
// Removal marks an entry; the sweep happens after the walk.
//
// A caller that may never need its callback (a component that has not started
// yet, and may never start) reserves its place in the order instead and
// inserts the callback there when it is needed: the list then holds only what
// does per-frame work, and every callback still runs in the order of its place.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

class UpdateList {
public:
    Subscription add(std::function<void()> callback);
    // A place after every one handed out so far, for insert().
    std::uint64_t reserve() { return nextPlace_++; }
    // `callback` at `place`: it runs after the callbacks of earlier places and before later ones.
    Subscription insert(std::uint64_t place, std::function<void()> callback);
    // Entries added or inserted during run() wait for the next frame.
    void run();
    std::size_t size() const { return entries_->size() + waiting_.size(); }

private:
    struct Entry {
        std::uint64_t place;
        std::function<void()> callback;
        bool live = true;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;
    Subscription subscriptionOf(const std::shared_ptr<Entry>& entry);
    void placeInOrder(std::shared_ptr<Entry> entry);

    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
    std::shared_ptr<bool> dirtyFlag_ = std::make_shared<bool>(false);
    Entries waiting_;  // inserted during run(), placed after it
    std::uint64_t nextPlace_ = 0;
    bool running_ = false;
};

}  // namespace engine
