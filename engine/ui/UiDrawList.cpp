/*
 * Flattens the object tree below a canvas root into a list of draw items, depth first. Alpha and
 * clip travel down by value, so a change made at one object reaches its subtree but not its
 * siblings, while Walk shares the clip list and the output. Each object applies its groups, then
 * its clip, then emits its graphics and descends.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiGroup.h"

namespace engine {
namespace {
// Disjoint rectangles give an empty one, never a negative size: x spans 0..10 and 20..30 make lo
// 20 and hi 10, and the max keeps the width at 0.
Rect overlap(const Rect& a, const Rect& b) {
    const Vec2 lo{std::max(a.x, b.x), std::max(a.y, b.y)};
    const Vec2 hi{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
    return Rect::fromMinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

bool isClip(const Object& o, const std::vector<const Object*>& clipObjects) {
    return !clipObjects.empty() &&
           std::find(clipObjects.begin(), clipObjects.end(), &o) != clipObjects.end();
}

bool outside(const Rect& r, const Rect& clip) {
    return r.xMax() < clip.x || r.x > clip.xMax() || r.yMax() < clip.y || r.y > clip.yMax();
}

struct Walk {
    const std::vector<const Object*>& clipObjects;
    std::vector<UiDrawItem>& out;
};

void visit(const Object& o, float alpha, std::optional<Rect> clip, const Walk& walk) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components()) {
        auto* g = componentCast<const UiGroup>(c.get());
        if (!g || !g->enabled()) continue;
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    }
    if (isClip(o, walk.clipObjects)) {
        if (const auto* rt = o.getComponent<RectTransform>()) {
            const Rect r = rt->screenRect();
            clip = clip ? overlap(*clip, r) : r;
        }
    }
    for (const auto& c : o.components()) {
        auto* graphic = componentCast<const Graphic>(c.get());
        if (!graphic || !graphic->enabled() || !graphic->lifetime().alive()) continue;
        RectTransform* rt = graphic->rectTransform();
        if (!rt) continue;
        UiDrawItem item;
        item.graphic = graphic;
        item.image = componentCast<const Image>(graphic);
        item.label = componentCast<const Label>(graphic);
        if (!item.image && !item.label) continue;
        item.alpha = alpha;
        item.color = graphic->color.withAlpha(graphic->color.a * alpha);
        // Drops this graphic alone; the children are still visited, since a group below may ignore
        // the alpha inherited here.
        if (item.color.a <= 0) continue;
        item.matrix = o.transform().localToWorldMatrix();
        item.rect = rt->rect();
        const float* m = item.matrix.m;
        // Length of the three elements as a vector, so a rotation leaves it unchanged: (0, 2, 0)
        // gives 2.
        item.pixelScale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        if (clip) {
            if (outside(rt->screenRect(), *clip)) continue;
            item.clipped = true;
            item.clip = *clip;
        }
        walk.out.push_back(item);
    }
    for (Transform* child : o.transform().children()) visit(child->object(), alpha, clip, walk);
}
}  // namespace

std::vector<UiDrawItem> UiDrawList::collect(const Canvas& root) {
    std::vector<UiDrawItem> items;
    const Object& o = root.object();
    // visit tests only activeSelf, so inactive ancestors of the root are caught here.
    if (!o.activeInHierarchy()) return items;
    // Groups above the root still count.
    float alpha = o.parent() ? UiGroup::effectOn(*o.parent()).alpha : 1.0f;
    // visit applies the root's own groups, so the starting alpha comes from the parent; otherwise
    // they would count twice.
    visit(o, alpha, std::nullopt, Walk{uiOf(o.runtime()).clipObjects, items});
    return items;
}

}  // namespace engine
