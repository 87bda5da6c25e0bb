#pragma once
// Object templates, and the scope that holds creation hooks back while one is built.
//
//   engine::Object& copy = engine::instantiate(runtime(), prefab, &object());

#include <functional>
#include <string>

namespace engine {

class Object;
class Runtime;

// Creation hooks wait while one of these lives; they run when the outermost ends.
class BuildScope {
public:
    explicit BuildScope(Runtime& runtime);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Runtime& runtime_;
};

// An object template: instantiate() makes a new object and lets `build` add
// its components and children before any of their creation hooks run.
struct Prefab {
    std::string name;
    std::function<void(Object&)> build;
};

// A new object from a template, under `parent` (or a root of the runtime's active scene).
Object& instantiate(Runtime& runtime, const Prefab& prefab, Object* parent = nullptr);

}  // namespace engine
