// The application icon at the sizes the desktop asks for: a rounded tile (clear corners),
// night sky at its top edge, the game's planet in the middle.

#include "platform/content/AppIcon.h"

#include <gtest/gtest.h>

TEST(AppIcon, EverySizeIsARoundedSkyTileAroundThePlanet) {
    for (int size : platform::kAppIconSizes) {
        auto icon = platform::makeAppIcon(size);
        ASSERT_EQ(icon->width(), size);
        ASSERT_EQ(icon->height(), size);
        const int last = size - 1, mid = size / 2;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
            EXPECT_EQ(icon->pixel(x, y).a, 0.0f) << size << " corner " << x << "," << y;
        }
        // The sky along the top middle: opaque, dark and blue.
        engine::Color sky = icon->pixel(mid, size / 20 + 1);
        EXPECT_EQ(sky.a, 1.0f) << size;
        EXPECT_LT(sky.r + sky.g, 0.6f) << size;
        EXPECT_GT(sky.b, sky.r) << size;
        // The planet's body below the middle: opaque and far brighter than the sky.
        engine::Color planet = icon->pixel(mid, size * 3 / 5);
        EXPECT_EQ(planet.a, 1.0f) << size;
        EXPECT_GT(planet.r + planet.g + planet.b, sky.r + sky.g + sky.b + 0.6f) << size;
    }
}
