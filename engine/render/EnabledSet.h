#pragma once
// The enabled components of one kind that are active in the hierarchy, kept
// up to date by their enable and disable hooks, so the renderer, the camera rig
// and the event system find cameras, renderers and canvases without walking
// every object of the scene each frame. Order: the order they were enabled.
//
// A class using it calls add() in onEnable() and remove() in onDisable();
// subclasses overriding those hooks must call the base versions.

#include <algorithm>
#include <vector>

namespace engine {

class Runtime;

template <class T>
class EnabledSet {
public:
    static void add(T* item) { list().push_back(item); }
    static void remove(T* item) { std::erase(list(), item); }

    // Those of `runtime`, copied: callers may enable or disable others meanwhile.
    static std::vector<T*> of(const Runtime& runtime) {
        std::vector<T*> out;
        out.reserve(list().size());  // one allocation, however many there are
        for (T* item : list()) {
            if (&item->runtime() == &runtime) out.push_back(item);
        }
        return out;
    }

    // Calls `visit` on each of `runtime`, as listed by of() on entry: `visit` may enable or
    // disable others meanwhile. The copy goes into a list kept from one call to the next, so
    // a walk every frame allocates nothing once the list has grown to size.
    template <class Visit>
    static void forEach(const Runtime& runtime, Visit visit) {
        std::vector<T*> copy = std::move(spare());  // a nested walk finds it empty and makes its own
        copy.clear();
        for (T* item : list()) {
            if (&item->runtime() == &runtime) copy.push_back(item);
        }
        for (T* item : copy) visit(item);
        copy.clear();
        spare() = std::move(copy);
    }

    // The first of `runtime` for which `pick` holds, or nullptr: a look-up with no copy, for a
    // `pick` that only reads (it must enable or disable nothing).
    template <class Pick>
    static T* first(const Runtime& runtime, Pick pick) {
        for (T* item : list()) {
            if (&item->runtime() == &runtime && pick(*item)) return item;
        }
        return nullptr;
    }

private:
    static std::vector<T*>& list() {
        static std::vector<T*> items;
        return items;
    }
    static std::vector<T*>& spare() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
