#include "platform/LruCache.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using Cache = LruCache<std::string, int>;

TEST(LruCache, OverTheBudgetTheLeastRecentlyUsedGoFirst) {
    Cache cache(300);
    cache.insert("a", 1, 100, 1);
    cache.insert("b", 2, 100, 2);
    cache.insert("c", 3, 100, 3);
    ASSERT_TRUE(cache.find("a", 4));  // "a" is now the most recent, "b" the least
    cache.insert("d", 4, 100, 4);
    EXPECT_EQ(cache.bytes(), 400u);  // nothing goes until asked
    cache.trim(5);
    EXPECT_EQ(cache.bytes(), 300u);
    EXPECT_FALSE(cache.find("b", 5));
    ASSERT_TRUE(cache.find("a", 5));
    EXPECT_EQ(*cache.find("d", 5), 4);
}

TEST(LruCache, EntriesUsedThisFrameStayEvenOverTheBudget) {
    // Their textures may still be queued for drawing in this frame.
    Cache cache(100);
    cache.insert("old", 0, 80, 1);
    cache.insert("x", 1, 80, 2);
    cache.insert("y", 2, 80, 2);
    cache.trim(2);
    EXPECT_FALSE(cache.find("old", 2));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.bytes(), 160u);
    cache.trim(3);  // a frame later they are fair game, the older first
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.find("y", 3));
}

TEST(LruCache, ReplacingAKeyAndAgeingOutKeepTheByteCount) {
    Cache cache(1000);
    cache.insert("a", 1, 100, 1);
    cache.insert("a", 2, 30, 1);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), 30u);
    EXPECT_EQ(*cache.find("a", 1), 2);
    cache.insert("b", 3, 50, 100);
    cache.evictOlderThan(341, 240);  // "a" unused for 340 frames, "b" for 241
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    cache.insert("c", 4, 50, 400);
    cache.evictOlderThan(640, 240);  // exactly 240 frames: still kept
    EXPECT_EQ(cache.size(), 1u);
}

}  // namespace
}  // namespace platform
