#pragma once
// A scene component that makes copies of object templates up front and hands
// them out and takes them back, so objects that come and go all the time
// (visitors, money popups) are made once and reused.
//
//   VisitorObjCtrl* visitor = visitorPool.Pick();  // the caller sets it up and activates it
//   ...
//   visitorPool.Return(visitor);                   // and deactivates it when done
//
// A pool hands out the component of type T of each copy (a SceneObjectPool hands out the
// copy's transform). Copies are children of the pool's object, named after their template and
// the count of copies made before them ("visitor0", "visitor12"), and are tracked by those
// names. The pool never destroys a copy: they live as long as the scene does. Pick and Return
// leave the active flag alone.

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace lumenhall {

template <class T>
class Pool : public engine::Component {
    static_assert(std::is_base_of_v<engine::Component, T> || std::is_same_v<T, engine::Transform>,
                  "a pool hands out a component of its copies, or their transform");

public:
    // Copies by object name. Ordered by name, so which free copy Pick hands out is the same on
    // every run and with every standard library (a hash map's order is neither). Each entry is a
    // checked reference to the copy: one that something else destroyed reads as none.
    using ObjMap = std::map<std::string, engine::Ref<engine::Object>>;

    // Scene settings.
    std::vector<engine::Prefab> templates;  // copied in turn: with A and B, copies go A, B, A ...
    int32_t preparingCount = 0;             // copies made before the first frame

    // Tops the pool up to count copies; nothing when it already holds as many.
    void Prepare(int count) {
        while (totalObjCount_ < count) createObj();
    }
    // Makes count more copies, however many there are.
    void PrepareAdd(int count) {
        for (int i = 0; i < count; ++i) createObj();
    }

    // A free copy, made on the spot when none is free; never none. Callers set up whatever they
    // pick: which free copy comes out is not part of the contract.
    T* Pick() {
        for (;;) {
            if (freeObjMap_.empty()) createObj();
            auto node = freeObjMap_.extract(freeObjMap_.begin());
            engine::Object* copy = node.mapped().get();
            T* item = copy && !copy->isDestroying() ? itemOf(*copy) : nullptr;
            if (!item) {
                // Handing it out would give the caller a dangling object; make do without it.
                engine::Log::error(node.key() + " was destroyed while waiting in the pool on " +
                                   object().name());
                continue;
            }
            usedObjMap_.insert(std::move(node));
            return item;
        }
    }

    // Takes back a copy this pool handed out. Anything else (none, a copy returned already,
    // another pool's object even under the same name) is ignored.
    void Return(T* obj) {
        if (!obj) return;
        engine::Object& copy = obj->object();
        auto found = usedObjMap_.find(copy.name());
        if (found == usedObjMap_.end() || found->second.get() != &copy) return;
        freeObjMap_.insert(usedObjMap_.extract(found));
    }

    // Copies made so far; never goes down. Every copy is in exactly one of the two maps.
    int32_t totalObjCount() const { return totalObjCount_; }
    const ObjMap& freeObjMap() const { return freeObjMap_; }
    const ObjMap& usedObjMap() const { return usedObjMap_; }

protected:
    Pool() = default;

    // Subclasses that add their own start hook call this one first.
    void start() override { Prepare(preparingCount); }

    // Once for every new copy, after it is named and deactivated, before it is free to pick.
    virtual void OnCreate(T* /*obj*/) {}

private:
    static T* itemOf(engine::Object& copy) {
        if constexpr (std::is_same_v<T, engine::Transform>) {
            return &copy.transform();
        } else {
            return copy.getComponent<T>();
        }
    }

    static std::string getName(const engine::Prefab& prefab, int objCount) {
        return prefab.name + std::to_string(objCount);
    }

    engine::Object& createObj() {
        if (templates.empty()) {
            throw std::logic_error("the pool on " + object().name() +
                                   " has no templates to make copies from");
        }
        const engine::Prefab& prefab =
            templates[static_cast<std::size_t>(totalObjCount_) % templates.size()];
        const std::string name = getName(prefab, totalObjCount_);
        engine::Object* copy = nullptr;
        {
            // Switched off before the build ends, so the copy's creation hooks wait until a
            // caller first activates it: a copy that is never picked costs nothing.
            engine::BuildScope building(runtime());
            copy = &engine::instantiate(runtime(), prefab, &object());
            copy->setName(name);
            copy->setActive(false);
        }
        T* item = itemOf(*copy);
        if (!item) {
            copy->destroy();
            throw std::logic_error("template " + prefab.name + " of the pool on " +
                                   object().name() + " has no " + engine::typeName<T>());
        }
        OnCreate(item);
        freeObjMap_.emplace(name, copy);
        ++totalObjCount_;
        return *copy;
    }

    int32_t totalObjCount_ = 0;
    ObjMap freeObjMap_;
    ObjMap usedObjMap_;
};

}  // namespace lumenhall
