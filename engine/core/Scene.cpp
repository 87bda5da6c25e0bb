/*
 * Adds objects to a scene's flat owning list, which holds children as well as roots, so root
 * lookups skip whatever has a parent.
 */
#include "engine/core/Scene.h"

#include "engine/core/Object.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

// Defined here, where Object is a complete type, because freeing objects_ needs its destructor.
Scene::~Scene() = default;

Object& Scene::createObject(std::string name, Object* parent) {
    // The parent's scene owns the child, even when this is called on another scene.
    Scene& home = parent ? parent->scene() : *this;
    home.objects_.push_back(std::make_unique<Object>(runtime_, home, std::move(name)));
    Object& object = *home.objects_.back();
    if (parent) object.transform().setParent(&parent->transform(), false);
    return object;
}

std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> roots;
    for (const auto& o : objects_) {
        if (!o->parent()) roots.push_back(o.get());
    }
    return roots;
}

Object* Scene::find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->parent() || o->name() != head) continue;
        if (slash == std::string_view::npos) return o.get();
        // Root names may repeat: when "A/B" fails under one A, the next A is tried.
        if (Object* found = o->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
