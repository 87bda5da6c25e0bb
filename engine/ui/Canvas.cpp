#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::awake() {
    rectTransform();
    // Laid out at once, so a scene can read its rectangles before the first frame.
    if (mode == CanvasMode::ScreenSpace && isRoot()) {
        const Screen& s = screenOf(runtime());
        fitToScreen(static_cast<float>(s.width), static_cast<float>(s.height));
    }
}

void Canvas::onEnable() {
    EnabledSet<Canvas>::add(this);
}

void Canvas::onDisable() {
    EnabledSet<Canvas>::remove(this);
}

std::vector<Canvas*> Canvas::roots(Runtime& runtime) {
    auto all = EnabledSet<Canvas>::of(runtime);
    std::erase_if(all, [](const Canvas* c) { return !c->isRoot(); });
    return all;
}

RectTransform& Canvas::rectTransform() {
    if (auto* r = object().getComponent<RectTransform>()) return *r;
    return object().addComponent<RectTransform>();
}

Canvas::Canvas() {
    ++canvasChanges_;
}

Canvas::Canvas(CanvasMode m) : mode(m) {
    ++canvasChanges_;
}

Canvas::~Canvas() {
    ++canvasChanges_;
}

bool Canvas::isRoot() const {
    // Asked every frame by the layout, the event system and the renderer; the answer can
    // change only with a parent or with a canvas made or gone.
    const RootStamp now{Transform::hierarchyChanges(), canvasChanges_};
    if (rootKnownAt_ == now) return root_;
    root_ = true;
    for (Object* p = object().parent(); p; p = p->parent()) {
        if (p->getComponent<Canvas>()) {
            root_ = false;
            break;
        }
    }
    rootKnownAt_ = now;
    return root_;
}

Canvas* Canvas::rootOf(const Object& object) {
    Canvas* root = nullptr;
    for (const Object* o = &object; o; o = o->parent()) {
        if (auto* c = o->getComponent<Canvas>()) root = c;
    }
    return root;
}

void Canvas::fitToScreen(float w, float h) {
    if (mode != CanvasMode::ScreenSpace) {
        scaleFactor_ = 1;
        return;
    }
    // The same screen and settings as last time give the same factor; the logarithms are
    // worked out again only when one of them changed.
    const ScaleInputs inputs{w, h, referenceResolution, matchWidthOrHeight, scaleWithScreen};
    if (!scaleFor_ || !(*scaleFor_ == inputs)) {
        float s = 1;
        if (scaleWithScreen && referenceResolution.x > 0 && referenceResolution.y > 0 && w > 0 &&
            h > 0) {
            // Blend in log space, so halfway between two scales is their geometric mean.
            float byWidth = std::log2(w / referenceResolution.x);
            float byHeight = std::log2(h / referenceResolution.y);
            s = std::exp2(lerp(byWidth, byHeight, clamp01(matchWidthOrHeight)));
        }
        fittedScale_ = s;
        scaleFor_ = inputs;
    }
    const float s = fittedScale_;
    scaleFactor_ = s;
    RectTransform& r = rectTransform();
    const Vec2 centre{0.5f, 0.5f};
    // Only what differs, so a screen that stays the same changes no rectangle.
    if (!(r.anchorMin() == centre) || !(r.anchorMax() == centre)) r.setAnchors(centre, centre);
    if (!(r.pivot() == centre)) r.setPivot(centre);
    r.setSizeDelta({w / s, h / s});
    // Screen-space roots are meant to be scene roots; world values keep them
    // right even under a plain parent.
    Transform& t = transform();
    t.setRotation(Quat::identity());
    t.setLocalScale({s, s, s});
    t.setPosition({w * 0.5f, h * 0.5f, 0});
}

void Canvas::updateAll(Runtime& runtime) {
    const Screen& screen = screenOf(runtime);
    // Fitting and laying out change no parent and make or remove no canvas, so which canvases
    // are roots is the same whether asked on entry (as roots() does) or on the way.
    EnabledSet<Canvas>::forEach(runtime, [&runtime, &screen](Canvas* c) {
        if (!c->isRoot()) return;
        if (c->mode == CanvasMode::ScreenSpace) {
            c->fitToScreen(static_cast<float>(screen.width), static_cast<float>(screen.height));
        } else if (c->faceCamera) {
            Camera* cam = c->eventCamera ? c->eventCamera.get() : Camera::main(runtime);
            if (cam) c->transform().setRotation(cam->transform().rotation());
        }
        if (!c->object().activeInHierarchy()) return;
        // Laid out again only when a rectangle's size, anchors or pivot changed, or the
        // hierarchy did (a parent, an object switched on), in the tree holding this root: the
        // layout reads nothing outside it (the root's own rectangle hangs on those above it),
        // so laying out again after a change elsewhere would write what is there already.
        // Positions set directly are placed at once, and moves through the Transform are taken
        // back when read.
        const Transform* top = &c->transform();
        while (top->parent()) top = top->parent();
        const LayoutStamp stamp{top->layoutChangesHereOrBelow()};
        if (c->laidOut_ == stamp) return;
        c->laidOut_ = stamp;
        // The root as it places itself; below it, parents first, each handing its rectangle
        // down, so no rectangle looks its parents up again.
        RectTransform& rootRect = c->rectTransform();
        rootRect.syncLayout();
        const Rect r = rootRect.rect();
        layOutChildren(c->object(), &r);
    });
}

void Canvas::layOutChildren(Object& parent, const Rect* parentRect) {
    // Children by index: laying out adds and removes nothing.
    const auto& children = parent.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Object& o = children[i]->object();
        if (!o.activeSelf() || o.isDestroying()) continue;
        if (const RectTransform* r = o.getComponent<RectTransform>()) {
            const Rect mine = r->syncLayoutIn(parentRect);
            layOutChildren(o, &mine);
        } else {
            layOutChildren(o, nullptr);
        }
    }
}

}  // namespace engine
