#pragma once
// Base of every manager: one live instance per class, found in the loaded
// scenes on first use and initialised then.
//
//   DataMgr::Instance()->addMoney(amount);
//
// The lookup is cached in a checked reference, so a destroyed manager (a
// scene unloaded, a test's runtime gone) is looked up again, not dangled.

#include "engine/core/FindObjectOfType.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/TypeName.h"
#include "game/core/BehaviourWithInit.h"

namespace lumenhall {

template <class T>
class SingletonBehaviour : public BehaviourWithInit {
public:
    // None (with " is nothing" logged) when no active object of class T is loaded.
    static T* Instance() {
        if (T* cached = _instance.get()) return cached;
        engine::Runtime* runtime = engine::currentRuntimeOrNull();
        _instance = runtime ? engine::findObjectOfType<T>(*runtime) : nullptr;
        T* found = _instance.get();
        if (!found) {
            engine::Log::error(engine::typeName<T>() + " is nothing");
            return nullptr;
        }
        found->InitIfNeeded();
        return found;
    }

protected:
    // A second object of the class is reported and left alone: neither
    // initialised nor destroyed; the first one found stays the instance.
    void awake() override {
        if (Instance() != static_cast<T*>(this)) {
            engine::Log::error(engine::typeName<T>() + " is duplicated");
        }
    }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace lumenhall
