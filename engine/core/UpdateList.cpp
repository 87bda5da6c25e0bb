/*
 * Keeps callbacks sorted by place and calls the live ones on each run(). Ending a subscription
 * only clears live and raises the shared dirty flag; run() erases dead entries after its walk,
 * then merges what insert() parked in waiting_.
 */
#include "engine/core/UpdateList.h"

#include <algorithm>

namespace engine {

Subscription UpdateList::subscriptionOf(const std::shared_ptr<Entry>& entry) {
    std::weak_ptr<Entry> weak = entry;
    std::weak_ptr<bool> dirty = dirtyFlag_;
    return Subscription([weak, dirty] {
        if (auto e = weak.lock()) e->live = false;
        if (auto d = dirty.lock()) *d = true;
    });
}

void UpdateList::placeInOrder(std::shared_ptr<Entry> entry) {
    Entries& entries = *entries_;
    if (entries.empty() || entries.back()->place < entry->place) {
        entries.push_back(std::move(entry));
        return;
    }
    // With places 1, 4 and 7 held, a new 5 goes in before 7.
    auto at = std::upper_bound(
        entries.begin(), entries.end(), entry->place,
        [](std::uint64_t place, const std::shared_ptr<Entry>& e) { return place < e->place; });
    entries.insert(at, std::move(entry));
}

Subscription UpdateList::add(std::function<void()> callback) {
    // The newest place is after every other, so the entry goes at the end even mid-run.
    auto entry = std::make_shared<Entry>(Entry{reserve(), std::move(callback), true});
    entries_->push_back(entry);
    return subscriptionOf(entry);
}

Subscription UpdateList::insert(std::uint64_t place, std::function<void()> callback) {
    auto entry = std::make_shared<Entry>(Entry{place, std::move(callback), true});
    Subscription subscription = subscriptionOf(entry);
    // Inserting before the current index would shift the entries, and the walk would call one of
    // them twice.
    if (running_) {
        waiting_.push_back(std::move(entry));
    } else {
        placeInOrder(std::move(entry));
    }
    return subscription;
}

void UpdateList::run() {
    running_ = true;
    // Fixed before the walk, so entries that callbacks append are not reached in this run.
    const std::size_t count = entries_->size();
    for (std::size_t i = 0; i < count; ++i) {
        // The entry stays owned by the vector until the sweep below, even if a callback
        // adds entries and the vector moves.
        Entry* e = (*entries_)[i].get();
        // Tested at the moment of the call, so an entry ended by an earlier callback is skipped in
        // the same run.
        if (e->live) e->callback();
    }
    running_ = false;
    if (*dirtyFlag_) {
        std::erase_if(*entries_, [](const std::shared_ptr<Entry>& e) { return !e->live; });
        *dirtyFlag_ = false;
    }
    Entries waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& entry : waiting) {
        // An entry ended while it waited is dropped here and never joins the list.
        if (entry->live) placeInOrder(std::move(entry));
    }
}

}  // namespace engine
