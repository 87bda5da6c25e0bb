#pragma once
// Mix-in for components that answer pointer events. The event system finds
// the object under the pointer (UI first, then 3D colliders) and sends each
// kind of event to the nearest object, from the hit object up through its
// parents, that has an active, enabled component handling that kind, and to
// every such handler on that object.
//
//   enter / exit    the pointer comes over / leaves the object or a child of it
//                   (also while a press is held elsewhere)
//   down            a press begins over it
//   up              the press it took ends (wherever the pointer is then)
//   click           after up, when released over the same handler it pressed
//   begin drag / drag / end drag   the pressed pointer moves past the threshold;
//                   a drag taken by another handler ends the press (up, no click)
//
//   class Fader : public Component, public PointerHandler {
//   public:
//       Fader() : PointerHandler(kPointerDown | kPointerUp) {}
//       void onPointerDown(const PointerEventData&) override { ... }
//   };

#include <cstdint>

#include "engine/input/PointerEventData.h"

namespace engine {

enum PointerEventKind : uint32_t {
    kPointerEnter = 1u << 0,
    kPointerExit = 1u << 1,
    kPointerDown = 1u << 2,
    kPointerUp = 1u << 3,
    kPointerClick = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
    kAllPointerEvents = 0xffu,
};

class PointerHandler {
public:
    explicit PointerHandler(uint32_t kinds) : kinds_(kinds) {}
    virtual ~PointerHandler() = default;

    bool handles(PointerEventKind kind) const { return (kinds_ & kind) != 0; }

    virtual void onPointerEnter(const PointerEventData&) {}
    virtual void onPointerExit(const PointerEventData&) {}
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}

private:
    uint32_t kinds_;
};

}  // namespace engine
