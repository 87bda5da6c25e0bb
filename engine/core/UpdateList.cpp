#include "engine/core/UpdateList.h"

#include <algorithm>

namespace engine {

Subscription UpdateList::add(std::function<void()> callback) {
    auto entry = std::make_shared<Entry>(Entry{std::move(callback), true});
    entries_->push_back(entry);
    std::weak_ptr<Entry> weak = entry;
    std::weak_ptr<bool> dirty = dirtyFlag_;
    return Subscription([weak, dirty] {
        if (auto e = weak.lock()) e->live = false;
        if (auto d = dirty.lock()) *d = true;
    });
}

void UpdateList::run() {
    const std::size_t count = entries_->size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copy the pointer: a callback may add entries and reallocate the vector.
        std::shared_ptr<Entry> e = (*entries_)[i];
        if (e->live) e->callback();
    }
    if (*dirtyFlag_) {
        std::erase_if(*entries_, [](const std::shared_ptr<Entry>& e) { return !e->live; });
        *dirtyFlag_ = false;
    }
}

}  // namespace engine
