#pragma once
// A loaded scene: a name and the objects it owns, in creation order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Runtime& runtime() const { return runtime_; }
    // True once its builder has run; objects of unloaded scenes are never found.
    bool isLoaded() const { return loaded_; }

    // A new root object of this scene. Inside a builder, creation hooks wait until
    // the whole scene exists; elsewhere they run before this returns.
    Object& createObject(std::string name, Object* parent = nullptr);
    // The root objects, in creation order.
    std::vector<Object*> rootObjects() const;
    // Every object, in creation order.
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    // The object at "Root/Child/Grandchild", active or not.
    Object* find(std::string_view path) const;

private:
    friend class Runtime;
    friend class Object;
    friend class SceneManager;

    Runtime& runtime_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace engine
