#pragma once
// One of a visitor's events (entering, leaving, a payment tick, a tapped heart): the
// handlers taking the visitor, called in the order they were added. A new event holds one
// handler that does nothing, so it can always be raised.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace lumenhall {

class VisitorObjCtrl;

class VisitorEvent {
public:
    using Handler = std::function<void(VisitorObjCtrl&)>;

    VisitorEvent() : handlers_{Handler(&doNothing)} {}

    void add(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    // Handlers added while the event is being raised are called from the next time on.
    void raise(VisitorObjCtrl& visitor) const {
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A copy: a handler adding another may move the list while it runs.
            const Handler handler = handlers_[i];
            handler(visitor);
        }
    }
    std::size_t handlerCount() const { return handlers_.size(); }

private:
    static void doNothing(VisitorObjCtrl&) {}

    std::vector<Handler> handlers_;
};

}  // namespace lumenhall
