/*
 * Checks the icons, sounds and sky stars that the platform code makes at run time, by measuring
 * them instead of comparing them with stored files. Icons are reduced to opaque and transparent
 * counts with a mean colour, sounds to peaks, RMS levels and sample steps. The registry tests look
 * the content up by sprite index or clip name and compare it with what direct calls make. The
 * cache test then runs the makers against a temporary directory and overwrites entries with
 * recognisable data, so that a reader which ignored the cache would be noticed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRegistry.h"
#include "engine/core/Random.h"
#include "engine/save/ContentCache.h"
#include "engine/ui/SpriteRegistry.h"
#include "platform/content/GeneratedIcons.h"
#include "platform/content/GeneratedSounds.h"
#include "platform/content/SkyStars.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

// Pixels with alpha from 0.1 to 0.9, such as soft edges, fall in neither count, so the two need
// not add up to the whole picture.
struct Coverage {
    int opaque = 0;              // alpha > 0.9
    int transparent = 0;         // alpha < 0.1
    double r = 0, g = 0, b = 0;  // mean colour of the opaque pixels
};

Coverage measure(const engine::Texture& t) {
    Coverage c;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            engine::Color p = t.pixel(x, y);
            if (p.a < 0.1f) ++c.transparent;
            if (p.a > 0.9f) {
                ++c.opaque;
                c.r += p.r;
                c.g += p.g;
                c.b += p.b;
            }
        }
    }
    // With no opaque pixel the mean stays black instead of becoming a division by zero.
    if (c.opaque) {
        c.r /= c.opaque;
        c.g /= c.opaque;
        c.b /= c.opaque;
    }
    return c;
}

TEST(GeneratedIcons, EveryIconIsAShapeOnATransparentGround) {
    for (const auto& icon : makeAllIcons(64)) {
        Coverage c = measure(*icon);
        int all = icon->width() * icon->height();
        // At 64 by 64 there are 4096 pixels, so a shape needs more than 204 opaque ones and its
        // ground more than 409 transparent ones.
        EXPECT_GT(c.opaque, all / 20) << icon->name();
        EXPECT_GT(c.transparent, all / 10) << icon->name();
        // The corners are ground, not shape.
        EXPECT_LT(icon->pixel(0, 0).a, 0.1f) << icon->name();
        // The far corner is written out as 63, so it has to change together with the size passed
        // to makeAllIcons.
        EXPECT_LT(icon->pixel(63, 63).a, 0.1f) << icon->name();
    }
}

TEST(GeneratedIcons, CurrencyAndHeartIconsHaveTheirColours) {
    Coverage money = measure(*makeIcon(Icon::Money, 64));
    EXPECT_GT(money.r, money.b + 0.4);  // gold
    EXPECT_GT(money.g, money.b + 0.2);
    Coverage shard = measure(*makeIcon(Icon::Shard, 64));
    EXPECT_GT(shard.b, shard.r + 0.3);  // blue crystal
    Coverage heart = measure(*makeIcon(Icon::Heart, 64));
    EXPECT_GT(heart.r, heart.g + 0.4);  // red
}

TEST(GeneratedIcons, RegistryGetsTheGameSpriteIdsWithoutOverwriting) {
    engine::SpriteRegistry registry;
    auto own = std::make_shared<engine::Sprite>();
    own->name = "game_heart";
    // Slot 8 is taken before registerIcons runs, which is what puts its rule of leaving filled
    // slots alone to the test.
    registry.set(8, own);
    registerIcons(registry, 16);
    EXPECT_EQ(registry.get(0)->name, "icon_money");
    EXPECT_EQ(registry.get(1)->name, "icon_shard");
    EXPECT_EQ(registry.get(8)->name, "game_heart");  // the game's own stays
    EXPECT_EQ(registry.indexOf("icon_meteor"), static_cast<int>(Icon::Meteor));
    // A size equal to Icon::Count shows that the icon meant for the taken slot was not appended at
    // the end instead.
    EXPECT_EQ(registry.size(), static_cast<int>(Icon::Count));
}

// Root mean square over the half-open range from `from` to `to`. The caller keeps `to` within the
// vector; an empty range gives 0, since the divisor is at least 1.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(std::max<std::size_t>(1, to - from)));
}

TEST(GeneratedSounds, ClipsAreAudibleWithinRangeAndEndQuiet) {
    for (int i = 0; i < static_cast<int>(Sound::Count); ++i) {
        SoundSamples s = makeSound(static_cast<Sound>(i));
        std::string name(soundName(static_cast<Sound>(i)));
        ASSERT_GT(s.samples.size(), 1000u) << name;
        float peak = 0;
        for (float v : s.samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f) << name;
        EXPECT_LE(peak, 0.8f) << name;  // headroom for mixing
        if (!s.loops) {
            // One-offs die away instead of stopping with a click.
            std::size_t n = s.samples.size();
            // The last twentieth of the clip is measured. More than 1000 samples are required
            // above, so that is at least 50 samples and never an empty range, which would pass by
            // itself.
            EXPECT_LT(rms(s.samples, n - n / 20, n), 0.02) << name;
        }
    }
}

TEST(GeneratedSounds, TheBackgroundLoopHasNoSeam) {
    SoundSamples s = makeSound(Sound::AmbientLoop);
    ASSERT_TRUE(s.loops);
    const auto& v = s.samples;
    std::size_t n = v.size();
    // Continuing past the end lands on the start: the jump across the seam is no
    // bigger than an ordinary step between neighbouring samples.
    float seamJump = std::abs(v[0] - v[n - 1]);
    float largestStep = 0;
    for (std::size_t i = 1; i < n; ++i)
        largestStep = std::max(largestStep, std::abs(v[i] - v[i - 1]));
    // The allowance is relative to the loop's own steepest step: if that is 0.1, the seam may jump
    // by up to 0.105.
    EXPECT_LE(seamJump, largestStep * 1.05f);
}

TEST(GeneratedSounds, SameClipEveryRun) {
    // The float vectors must match exactly, so any state carried from one call to the next that
    // altered a sample would fail here.
    EXPECT_EQ(makeSound(Sound::Click).samples, makeSound(Sound::Click).samples);
}

TEST(GeneratedSounds, ClipsTellTheirLengthAtOnceAndMakeTheSamplesWhenAsked) {
    engine::ClipRegistry clips;
    registerSounds(clips);
    for (int i = 0; i < static_cast<int>(Sound::Count); ++i) {
        const auto sound = static_cast<Sound>(i);
        std::shared_ptr<engine::AudioClip> clip = clips.find(soundName(sound));
        ASSERT_NE(clip, nullptr) << soundName(sound);
        const SoundSamples made = makeSound(sound);
        // The length is compared before samples() is called on this clip, so it has to be right
        // before the test has asked for any sound.
        EXPECT_EQ(clip->frames(), static_cast<int64_t>(made.samples.size())) << soundName(sound);
        EXPECT_EQ(clip->samples(), made.samples) << soundName(sound);
    }
    // The prepared ones are the same samples, made on another thread.
    engine::ClipRegistry prepared;
    registerSounds(prepared);
    // Joining waits for the preparing thread to finish before the registry is read, and before it
    // goes out of scope.
    prepareSounds(prepared).join();
    EXPECT_EQ(prepared.find("coin")->samples(), makeSound(Sound::Coin).samples);
}

// What one start makes by code the next reads back from the data directory: the same pictures
// and sounds, and what is kept there is what is used (a planted picture comes back).
TEST(GeneratedContent, ANextStartReadsWhatTheFirstKept) {
    lumenhall::testing::TempDir scratch;
    const auto cache = std::make_shared<engine::ContentCache>(scratch.path(), "this-build");

    const std::vector<std::shared_ptr<engine::Texture>> painted = makeAllIcons(16, cache.get());
    const std::vector<std::shared_ptr<engine::Texture>> kept = makeAllIcons(16, cache.get());
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(Icon::Count));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i]->name(), iconName(static_cast<Icon>(i)));
        EXPECT_EQ(kept[i]->pixels(), makeIcon(static_cast<Icon>(i), 16)->pixels()) << i;
    }
    // One entry holds the whole icon set: 16 x 16 pixels of 4 bytes make 1024 bytes per icon. With
    // each byte set to 7, the alpha read back is 7/255 whichever icon or pixel is looked at.
    std::vector<uint8_t> planted(static_cast<std::size_t>(Icon::Count) * 16 * 16 * 4, 7);
    ASSERT_TRUE(cache->store("icons-16", planted));
    EXPECT_EQ(makeAllIcons(16, cache.get())[3]->pixel(5, 5).a, 7 / 255.0f);

    engine::ClipRegistry first, next;
    registerSounds(first, cache);
    EXPECT_EQ(first.find("coin")->samples(), makeSound(Sound::Coin).samples);
    // The planted clip has the real clip's frame count, because an entry of another length is not
    // used, as the click check below shows.
    ASSERT_TRUE(cache->storeArray<float>("sound-coin",
                                         std::vector<float>(first.find("coin")->frames(), 0.5f)));
    registerSounds(next, cache);
    EXPECT_EQ(next.find("coin")->samples().front(), 0.5f);
    // A file of another length is made again.
    ASSERT_TRUE(cache->storeArray<float>("sound-click", std::vector<float>(10, 0.5f)));
    // The planted click has 10 samples, far below the more than 1000 that makeSound gives, so the
    // length alone tells that it does not belong.
    EXPECT_EQ(next.find("click")->samples(), makeSound(Sound::Click).samples);

    EXPECT_EQ(skyStarsOf(0, cache.get()).size(), findSkyStars(kSkyStarLayers[0]).size());
    const std::vector<SkyStar> few = {{{1, 2, 3}, 0.5f}};
    ASSERT_TRUE(cache->storeArray<SkyStar>("sky-stars-0", few));
    // A single star cannot be mistaken for a computed layer, as each layer has more than 100 of
    // them.
    EXPECT_EQ(skyStarsOf(0, cache.get()).size(), 1u);
}

// The star list lights every direction exactly as the grid does, looked up cube by cube.
TEST(SkyStars, TheFoundStarsLightTheSkyAsTheGridDoes) {
    // The fixed seed repeats the same directions on each run, so a failure can be reproduced.
    engine::Random random(5);
    for (const SkyStarLayer& layer : kSkyStarLayers) {
        const std::vector<SkyStar> stars = findSkyStars(layer);
        // This also guards the loop below: its stride is the star count divided by 50, which would
        // be 0 with fewer than 50 stars and never advance.
        ASSERT_GT(stars.size(), 100u);
        int lit = 0;
        auto check = [&](engine::Vec3 dir) {
            const float want = skyStarLight(layer, dir);
            EXPECT_NEAR(skyStarLight(layer, stars, dir), want, 1e-4f)
                << "scale " << layer.scale << " at " << dir.x << ", " << dir.y << ", " << dir.z;
            // Counting directions the grid itself lights keeps the comparison from passing on
            // darkness alone.
            if (want > 0) ++lit;
        };
        // Right at some stars (on their discs), then all over the sky above the horizon.
        for (std::size_t i = 0; i < stars.size(); i += stars.size() / 50) {
            check(stars[i].position.normalized());
        }
        for (int i = 0; i < 3000; ++i) {
            engine::Vec3 dir{random.range(-1.0f, 1.0f), random.range(-0.04f, 1.0f),
                             random.range(-1.0f, 1.0f)};
            // Vectors close to zero are skipped because they have no dependable direction to
            // normalise.
            if (dir.length() > 0.01f) check(dir.normalized());
        }
        // The stride visits at least 50 stars, for example 60 of 120 in steps of 2, so the aimed
        // directions can reach this number without help from the random ones.
        EXPECT_GE(lit, 50) << "scale " << layer.scale;
    }
}

}  // namespace
}  // namespace platform
