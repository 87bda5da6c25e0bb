#pragma once
// Callbacks run once per frame in the order they were added: the per-frame
// hooks of components and the subscribers of the per-frame stream share it.
// Removal marks an entry; the sweep happens after the walk.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

class UpdateList {
public:
    Subscription add(std::function<void()> callback);
    // Entries added during run() wait for the next frame.
    void run();
    std::size_t size() const { return entries_->size(); }

private:
    struct Entry {
        std::function<void()> callback;
        bool live = true;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Entry>>> entries_ =
        std::make_shared<std::vector<std::shared_ptr<Entry>>>();
    std::shared_ptr<bool> dirtyFlag_ = std::make_shared<bool>(false);
};

}  // namespace engine
