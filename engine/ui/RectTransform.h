#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle.
// Units are canvas units: on a screen-space canvas with the 1080 x 1920
// reference layout, one unit is one pixel of a 1080-wide screen.
//
//   anchorMin/anchorMax  corners of the anchor box, 0..1 of the parent rectangle
//   pivot                the point (0..1 of this rectangle) that sits at the
//                        object's local position and that scales and turns about
//   anchoredPosition     pivot's offset from the anchor reference point
//   sizeDelta            size minus the anchor box's size (the size, when the
//                        anchors meet at one point)
//
// The object's Transform stays the truth for position: anchoredPosition is
// stored, and whenever it or the parent's rectangle changes the local position
// (x, y) is rewritten; a local position set directly through the Transform (a
// tween, a pooled popup placed at a local point) is taken back into
// anchoredPosition at the next read. z is left alone.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Camera;

class RectTransform : public Component {
public:
    RectTransform() = default;
    // A rectangle of `size` at the centre of its parent.
    explicit RectTransform(Vec2 size) : sizeDelta_(size) {}

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);
    void setSizeDelta(Vec2 s);
    void setAnchoredPosition(Vec2 p);
    // Stretches to the parent's rectangle with the given insets (left, bottom,
    // right, top), anchors 0..1.
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Size with the anchors taken into account, in canvas units.
    Vec2 size() const { return rect().size(); }
    void setSize(Vec2 size);

    // This rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    // The four corners in world space: bottom-left, top-left, top-right,
    // bottom-right. On a screen-space canvas world space is screen pixels.
    void worldCorners(Vec3 out[4]) const;
    // Smallest screen rectangle (pixels, origin bottom-left) holding the
    // corners as `camera` sees them; for screen-space canvases no camera is needed.
    Rect screenRect(const Camera* camera = nullptr) const;
    // The point of this rectangle's plane under a screen pixel, in local units
    // (the pivot at the origin). False when the plane is edge-on or behind the camera.
    bool screenPointToLocal(Vec2 screen, const Camera* camera, Vec2& local) const;
    bool containsScreenPoint(Vec2 screen, const Camera* camera) const;

    // The parent's rectangle (zero at the origin when the parent has none).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;
    // Rewrites the local position from anchoredPosition against the current parent rectangle.
    void syncLayout() const;
    // The same, with the parent's rectangle already known (nullptr: the parent has none), as a
    // walk down the hierarchy knows it; returns this rectangle, for the children.
    Rect syncLayoutIn(const Rect* parent) const;

    // Counts every change of a rectangle's anchors, pivot or size (what the rectangles below it
    // are laid out against), and every rectangle made or gone, in every runtime (see
    // Canvas::updateAll). A move is not one: it places the rectangle itself at once.
    // Each is counted for the trees it is in too (Transform::countLayoutChange).
    static std::uint64_t changes() { return changes_; }

protected:
    void awake() override { changed(); }
    void onDestroy() override { changed(); }

private:
    static inline std::uint64_t changes_ = 0;
    void changed();

    Rect rectIn(const Rect& parent) const;
    void writePosition(Vec2 ref) const;
    Vec2 anchorReference(const Rect& parent) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // Written position and the anchor reference it was written against, to
    // notice moves made directly through the Transform.
    mutable Vec2 anchoredPosition_{};
    mutable Vec2 lastReference_{};
    mutable Vec2 lastWritten_{};
    mutable bool written_ = false;
};

}  // namespace engine
