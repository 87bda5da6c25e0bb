#pragma once
// The subscriber list behind every hot stream (event streams, observable values,
// shared streams). Each item goes to the subscribers that were there when it was
// sent, in subscription order. An item sent by a subscriber while items are being
// delivered waits until the current item has reached everyone, so every
// subscriber sees the items in the order they were sent. Delivery walks a copy
// of the list: subscribing or unsubscribing inside a callback is safe.

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/reactive/Observer.h"

namespace engine::detail {

template <class T>
class Broadcast : public std::enable_shared_from_this<Broadcast<T>> {
public:
    // Held by shared_ptr only: subscriptions and deliveries keep weak or strong
    // references to it.
    static std::shared_ptr<Broadcast> make() { return std::shared_ptr<Broadcast>(new Broadcast); }

    // `greeting`, when given, goes to this subscriber alone, at once (the current
    // value of a value holder).
    Subscription add(Observer<T> observer, const std::optional<T>& greeting = std::nullopt) {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), true});
        entries_.push_back(entry);
        std::weak_ptr<Entry> weakEntry = entry;
        std::weak_ptr<Broadcast> weakSelf = this->shared_from_this();
        Subscription handle([weakEntry, weakSelf] {
            auto e = weakEntry.lock();
            if (!e) return;
            e->live = false;
            if (auto self = weakSelf.lock()) std::erase(self->entries_, e);
        });
        if (greeting && entry->observer.onNext) entry->observer.onNext(*greeting);
        return handle;
    }

    void next(const T& value) {
        if (dispatching_) {
            send(Delivery{value, entries_});
            return;
        }
        // Not inside a delivery: the item goes out at once, to a copy of the list made in a
        // list kept for the purpose, so a stream that ticks every frame allocates nothing.
        auto self = this->shared_from_this();  // a subscriber may drop the owner of this list
        struct Guard {
            Broadcast& b;
            ~Guard() {
                b.dispatching_ = false;
                b.pending_.clear();  // only left over when a subscriber threw
                b.current_.clear();
            }
        } guard{*this};
        dispatching_ = true;
        const T item = value;  // kept as sent, whatever a subscriber does to the original
        current_ = entries_;
        for (const auto& e : current_) {
            if (e->live && e->observer.onNext) e->observer.onNext(item);
        }
        drainPending();
    }

    // Ends the stream for everyone subscribed now; later subscribers start afresh.
    void complete() {
        Delivery d{std::nullopt, std::move(entries_)};
        entries_.clear();
        send(std::move(d));
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Observer<T> observer;
        bool live;
    };
    struct Delivery {
        std::optional<T> value;  // none: the stream completed
        std::vector<std::shared_ptr<Entry>> targets;
    };

    Broadcast() = default;

    void send(Delivery delivery) {
        pending_.push_back(std::move(delivery));
        if (dispatching_) return;
        // A subscriber may drop the owner of this list; stay alive until done.
        auto self = this->shared_from_this();
        struct Guard {
            Broadcast& b;
            ~Guard() {
                b.dispatching_ = false;
                b.pending_.clear();  // only left over when a subscriber threw
            }
        } guard{*this};
        dispatching_ = true;
        drainPending();
    }

    // Items sent while one was being delivered, in the order they were sent.
    void drainPending() {
        while (!pending_.empty()) {
            Delivery d = std::move(pending_.front());
            pending_.pop_front();
            for (const auto& e : d.targets) {
                if (!e->live) continue;
                if (d.value) {
                    if (e->observer.onNext) e->observer.onNext(*d.value);
                } else {
                    e->live = false;
                    if (e->observer.onCompleted) e->observer.onCompleted();
                }
            }
        }
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> current_;  // the targets of next() outside a delivery
    std::deque<Delivery> pending_;
    bool dispatching_ = false;
};

}  // namespace engine::detail
