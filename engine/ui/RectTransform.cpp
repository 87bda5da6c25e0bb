/*
 * Computes a rectangle from its parent's and keeps the Transform's local position in step with
 * anchoredPosition_. Sizes come from rect, which climbs through the parents at each call;
 * positions go through writePosition or setAnchoredPosition, which remember what they wrote and
 * against which reference. Reads that depend on position call syncLayout first, so that moves made
 * on the Transform are taken in. Screen queries then map between local space and pixels, with or
 * without a camera.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
// A screen-space root owns its own transform (see Canvas::fitToScreen).
bool isScreenRoot(const Object& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->mode == CanvasMode::ScreenSpace && c->isRoot();
}
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Object* p = object().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

// The pivot picks the point inside the anchor box: with a parent from -100 to 100, anchors 0 and 1
// and pivot 0.25, the reference is -50.
Vec2 RectTransform::anchorReference(const Rect& parent) const {
    Vec2 refMin = parent.min() + mul(parent.size(), anchorMin_);
    Vec2 refMax = parent.min() + mul(parent.size(), anchorMax_);
    return lerp2(refMin, refMax, pivot_);
}

void RectTransform::syncLayout() const {
    if (isScreenRoot(object())) return;
    writePosition(parentRectTransform() ? anchorReference(parentRect()) : Vec2{});
}

// Saves the climb through the parents that rect would make. It has no screen-root check, so
// callers must leave such roots out.
Rect RectTransform::syncLayoutIn(const Rect* parent) const {
    writePosition(parent ? anchorReference(*parent) : Vec2{});
    return rectIn(parent ? *parent : Rect{});
}

// A direct move is measured against the old reference, the one it was made under. Written at 120
// from reference 100, moved to 150, then read with the reference at 130: the anchored position
// becomes 50 and the local position 180. On the first write the current position is adopted as it
// stands.
void RectTransform::writePosition(Vec2 ref) const {
    Transform& t = transform();
    Vec3 lp = t.localPosition();
    Vec2 current{lp.x, lp.y};
    // A move made through the Transform since the last write is kept.
    if (!written_ || !(current == lastWritten_))
        anchoredPosition_ = current - (written_ ? lastReference_ : ref);
    Vec2 want = ref + anchoredPosition_;
    if (!(want == current)) t.setLocalPosition({want.x, want.y, lp.z});
    lastWritten_ = want;
    lastReference_ = ref;
    written_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
    syncLayout();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    // Marks the position as written and records the reference; without this, the next sync could
    // take the new position for a first one.
    syncLayout();
    anchoredPosition_ = p;
    if (isScreenRoot(object())) return;
    Vec3 lp = transform().localPosition();
    Vec2 ref = parentRectTransform() ? anchorReference(parentRect()) : Vec2{};
    Vec2 want = ref + p;
    transform().setLocalPosition({want.x, want.y, lp.z});
    lastWritten_ = want;
    lastReference_ = ref;
}

void RectTransform::changed() {
    ++changes_;
    transform().countLayoutChange();
}

void RectTransform::setSizeDelta(Vec2 s) {
    if (!(s == sizeDelta_)) changed();
    sizeDelta_ = s;
}

void RectTransform::setAnchorMin(Vec2 a) {
    setAnchors(a, anchorMax_);
}

void RectTransform::setAnchorMax(Vec2 a) {
    setAnchors(anchorMin_, a);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    changed();
    // Read before the anchors change, so a pending move is resolved under the old ones. The offset
    // is then kept and the object moves: from anchor 0.5 to 0 in a parent 200 wide, it shifts by
    // -100.
    Vec2 p = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    setAnchoredPosition(p);
}

void RectTransform::setPivot(Vec2 pv) {
    changed();
    Vec2 p = anchoredPosition();
    pivot_ = pv;
    setAnchoredPosition(p);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    changed();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Insets of 10 left and 30 right in a width of 200 give size 160 and, with a centred pivot, x
    // = 5 - 15 = -10, so the edges lie at -90 and 70.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // The rectangle's corners sit at the insets: min = (left, bottom), max = -(right, top).
    setAnchoredPosition(
        {left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

void RectTransform::setSize(Vec2 size) {
    Rect parent = parentRect();
    Vec2 anchorBox = mul(parent.size(), anchorMax_ - anchorMin_);
    // With anchors 0 and 1 in a parent 200 wide, a size of 150 is stored as -50, and the rectangle
    // still follows later changes of the parent.
    setSizeDelta(size - anchorBox);
}

Rect RectTransform::rect() const {
    return rectIn(parentRect());
}

Rect RectTransform::rectIn(const Rect& parent) const {
    // Parent width 200, anchors 0.25 and 0.75 and a delta of 20 give 120; pivot 0.5 puts the left
    // edge at -60.
    Vec2 size = mul(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    syncLayout();
    Rect r = rect();
    Mat4 m = transform().localToWorldMatrix();
    out[0] = m.transformPoint({r.x, r.y, 0});
    out[1] = m.transformPoint({r.x, r.yMax(), 0});
    out[2] = m.transformPoint({r.xMax(), r.yMax(), 0});
    out[3] = m.transformPoint({r.xMax(), r.y, 0});
}

namespace {
// The camera a rectangle is seen through: none on a screen-space root.
const Camera* viewerOf(const Object& o, const Camera* given) {
    Canvas* root = Canvas::rootOf(o);
    // Tested before the given camera, so a camera passed for a screen-space canvas is ignored.
    if (root && root->mode == CanvasMode::ScreenSpace) return nullptr;
    if (given) return given;
    if (root && root->eventCamera) return root->eventCamera.get();
    return Camera::main(o.runtime());
}
}  // namespace

Rect RectTransform::screenRect(const Camera* camera) const {
    Vec3 c[4];
    worldCorners(c);
    const Camera* cam = viewerOf(object(), camera);
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec3 p : c) {
        Vec3 s = cam ? cam->worldToScreenPoint(p) : p;
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

bool RectTransform::screenPointToLocal(Vec2 screen, const Camera* camera, Vec2& local) const {
    syncLayout();
    const Camera* cam = viewerOf(object(), camera);
    // Without a camera the ray runs along +z through the pixel, starting far in front so that a
    // plane near z 0 is hit at a positive distance.
    Ray ray = cam ? cam->screenPointToRay(screen) : Ray{{screen.x, screen.y, -1e4f}, {0, 0, 1}};
    Mat4 m = transform().localToWorldMatrix();
    Vec3 origin = m.transformPoint({0, 0, 0});
    // The difference of two transformed points follows the object's rotation, and normalizing
    // removes its scale.
    Vec3 normal = (m.transformPoint({0, 0, 1}) - origin).normalized();
    float denom = dot(normal, ray.direction);
    // A ray almost parallel to the plane would divide by nearly zero; local is left unwritten here
    // and for a hit behind the start.
    if (std::fabs(denom) < 1e-8f) return false;
    float d = dot(origin - ray.origin, normal) / denom;
    if (d < 0) return false;
    Vec3 p = m.inverse().transformPoint(ray.at(d));
    local = {p.x, p.y};
    return true;
}

bool RectTransform::containsScreenPoint(Vec2 screen, const Camera* camera) const {
    Vec2 local;
    // The order matters: local holds a point only once screenPointToLocal has returned true.
    return screenPointToLocal(screen, camera, local) && rect().contains(local);
}

}  // namespace engine
