#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Cuts the same fraction off a rectangle and its texture coordinates.
void cut(Rect& r, Rect& uv, ImageFill fill, float amount, bool fromEnd) {
    amount = clamp01(amount);
    if (fill == ImageFill::Horizontal) {
        float keep = r.width * amount, keepUv = uv.width * amount;
        if (fromEnd) {
            r.x += r.width - keep;
            uv.x += uv.width - keepUv;
        }
        r.width = keep;
        uv.width = keepUv;
    } else if (fill == ImageFill::Vertical) {
        float keep = r.height * amount, keepUv = uv.height * amount;
        if (fromEnd) {
            r.y += r.height - keep;
            uv.y += uv.height - keepUv;
        }
        r.height = keep;
        uv.height = keepUv;
    }
}
}  // namespace

Rect Image::drawRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (preserveAspect) {
        float aspect = 0;
        if (sprite) {
            aspect = sprite->aspect();
        } else if (texture) {
            aspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
        }
        if (aspect > 0 && r.width > 0 && r.height > 0) {
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * 0.5f;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * 0.5f;
                r.height = h;
            }
        }
    }
    Rect uv = sprite ? sprite->uv : uvRect;
    cut(r, uv, fill, fillAmount, fillFromEnd);
    return r;
}

Rect Image::drawUv() const {
    Rect r{0, 0, 1, 1};
    Rect uv = sprite ? sprite->uv : uvRect;
    cut(r, uv, fill, fillAmount, fillFromEnd);
    return uv;
}

}  // namespace engine
