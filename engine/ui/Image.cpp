/*
 * Works out which local rectangles an image covers and which texture coordinates go with them. For
 * a plain image, drawRect and drawUv give one matching pair, both passing through cut so that
 * picture and rectangle lose the same fraction. For a nine-slice image, slices builds up to nine
 * pairs from the sprite's borders instead.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Cuts the same fraction off a rectangle and its texture coordinates.
void cut(Rect& r, Rect& uv, ImageFill fill, float amount, bool fromEnd) {
    amount = clamp01(amount);
    if (fill == ImageFill::Horizontal) {
        float keep = r.width * amount, keepUv = uv.width * amount;
        // The far part stays, so the origin moves up by what is dropped: 0.25 of a width of 200 at
        // x 0 leaves x 150, width 50, and a full uv starts at 0.75.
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
        // Aspect stays 0 with neither sprite nor texture, and the rectangle is then left whole.
        // Otherwise the longer side shrinks: 200 x 100 at aspect 1 becomes 100 x 100, moved in by
        // 50.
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
    // Fill comes after the aspect fit, so the fraction is taken of the fitted picture, not of the
    // empty bands beside it.
    cut(r, uv, fill, fillAmount, fillFromEnd);
    return r;
}

Rect Image::drawUv() const {
    // A throwaway rectangle: the uv cut depends only on the fill settings, not on the rectangle's
    // size.
    Rect r{0, 0, 1, 1};
    Rect uv = sprite ? sprite->uv : uvRect;
    cut(r, uv, fill, fillAmount, fillFromEnd);
    return uv;
}

int Image::slices(std::array<ImageSlice, 9>& out) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!sprite || !sprite->texture || r.width <= 0 || r.height <= 0) return 0;
    // The outset is added after the size test, so an empty rectangle draws nothing even with an
    // outset.
    r = {r.x - outset, r.y - outset, r.width + 2 * outset, r.height + 2 * outset};
    const Rect uv = sprite->uv;
    const float tw = static_cast<float>(sprite->texture->width());
    const float th = static_cast<float>(sprite->texture->height());
    const Vec4 b = sprite->border;
    // Borders in local units, shrunk together when the rectangle is smaller than both.
    float left = b.x * borderScale, right = b.z * borderScale;
    float bottom = b.y * borderScale, top = b.w * borderScale;
    // One factor for both sides keeps their proportion: borders of 40 and 40 in a width of 60
    // become 30 and 30, leaving no middle.
    if (left + right > r.width) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Texture cuts use the unshrunk borders in texels, so a shrunk corner still shows its whole
    // picture, only smaller.
    const float us[4] = {uv.x, uv.x + b.x / tw, uv.xMax() - b.z / tw, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + b.y / th, uv.yMax() - b.w / th, uv.yMax()};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            // Empty pieces are left out and the rest packed from the front; entries of out from
            // the returned count on are not written.
            if (w <= 0 || h <= 0) continue;
            out[static_cast<std::size_t>(n++)] = {
                {xs[col], ys[row], w, h},
                {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}};
        }
    }
    return n;
}

}  // namespace engine
