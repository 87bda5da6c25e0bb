#pragma once
// Walks the objects of the loaded scenes that are active in the hierarchy,
// parents before children, in creation and sibling order. Inactive subtrees are
// skipped whole. The visit must not add or destroy objects.

#include <functional>

namespace engine {

class Object;
class Runtime;

class ActiveObjects {
public:
    static void forEach(Runtime& runtime, const std::function<void(Object&)>& visit);
    // Below (and including) `root`, if it is active in the hierarchy.
    static void forEachBelow(Object& root, const std::function<void(Object&)>& visit);
};

}  // namespace engine
