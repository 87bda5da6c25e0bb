#pragma once
// What a subscriber gives a stream: what to do with each item, and what to do
// when the stream has ended. Streams here never fail, so there is no error path.

#include <functional>

namespace engine {

// The item of a stream that only says "it happened" (a click, a press).
struct Unit {
    bool operator==(const Unit&) const = default;
};

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;  // may be left empty
};

}  // namespace engine
