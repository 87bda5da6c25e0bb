#include "engine/core/TimerQueue.h"

namespace engine {

Subscription TimerQueue::add(double now, double dueSeconds, double periodSeconds,
                             Callback callback) {
    uint64_t id = nextId_++;
    double due = now + (dueSeconds > 0 ? dueSeconds : 0);
    timers_->emplace(Key{due, id},
                     Timer{periodSeconds, std::make_shared<Callback>(std::move(callback))});
    (*dueById_)[id] = due;
    std::weak_ptr<std::map<Key, Timer>> timers = timers_;
    std::weak_ptr<std::map<uint64_t, double>> dues = dueById_;
    return Subscription([timers, dues, id] {
        auto t = timers.lock();
        auto d = dues.lock();
        if (!t || !d) return;
        auto it = d->find(id);
        if (it == d->end()) return;
        t->erase(Key{it->second, id});
        d->erase(it);
    });
}

void TimerQueue::advance(double now) {
    // Take the earliest due timer each time round: a callback may add or cancel
    // timers, and a repeat re-enters the map at its next due time.
    while (!timers_->empty()) {
        auto it = timers_->begin();
        if (it->first.first > now + 1e-6) break;  // slack: scaled time is a sum of floats
        Key key = it->first;
        Timer timer = std::move(it->second);
        timers_->erase(it);
        uint64_t id = key.second;
        if (timer.period > 0) {
            double next = key.first + timer.period;
            (*dueById_)[id] = next;
            timers_->emplace(Key{next, id}, timer);
        } else {
            dueById_->erase(id);
        }
        (*timer.callback)();
    }
}

}  // namespace engine
