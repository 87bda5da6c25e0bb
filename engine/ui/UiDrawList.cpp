#include "engine/ui/UiDrawList.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"

namespace engine {
namespace {
void visit(const Object& o, float alpha, std::vector<UiDrawItem>& out) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<const UiGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    }
    for (const auto& c : o.components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !graphic->enabled() || !graphic->lifetime().alive()) continue;
        RectTransform* rt = graphic->rectTransform();
        if (!rt) continue;
        UiDrawItem item;
        item.graphic = graphic;
        item.image = dynamic_cast<const Image*>(graphic);
        item.label = dynamic_cast<const Label*>(graphic);
        if (!item.image && !item.label) continue;
        item.alpha = alpha;
        item.color = graphic->color.withAlpha(graphic->color.a * alpha);
        if (item.color.a <= 0) continue;
        item.matrix = o.transform().localToWorldMatrix();
        item.rect = rt->rect();
        const float* m = item.matrix.m;
        item.pixelScale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        out.push_back(item);
    }
    for (Transform* child : o.transform().children()) visit(child->object(), alpha, out);
}
}  // namespace

std::vector<UiDrawItem> UiDrawList::collect(const Canvas& root) {
    std::vector<UiDrawItem> items;
    const Object& o = root.object();
    if (!o.activeInHierarchy()) return items;
    // Groups above the root still count.
    float alpha = o.parent() ? UiGroup::effectOn(*o.parent()).alpha : 1.0f;
    visit(o, alpha, items);
    return items;
}

}  // namespace engine
