// The still layer's bookkeeping: which draws it holds, and when a frame reuses it, makes it
// again or draws everything directly. The pictures themselves are compared in
// GlRendererTest.

#include "platform/sdl/StillLayer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Use = StillLayer::Use;

struct StillLayerTest : ::testing::Test {
    // Two draws: a hall that never moves and a visitor whose key the test changes.
    int hall = 0, visitor = 0;
    StillDrawKey hallKey, visitorKey;
    StillViewKey view;
    StillLayer layer;
    int64_t frame = 0;

    Use step(bool withVisitor = true, bool orderFree = true) {
        layer.beginView(view, ++frame);
        layer.addDraw(&hall, hallKey, true);
        if (withVisitor) layer.addDraw(&visitor, visitorKey, orderFree);
        return layer.decide();
    }
    void walk() { visitorKey.model[12] += 0.1f; }
    // Frames until both draws have been still long enough, the layer then holding both.
    void settle() {
        for (int i = 0; i <= StillLayer::kStillFrames + StillLayer::kRefreshFrames; ++i) step();
        ASSERT_TRUE(layer.holds(&hall) && layer.holds(&visitor));
    }
};

TEST_F(StillLayerTest, AStillViewIsMadeOnceThenReusedAndTakesInDrawsThatCameToRest) {
    EXPECT_EQ(step(), Use::Direct);  // the view is new: it may be moving
    walk();
    EXPECT_EQ(step(), Use::Make);  // with what has not changed since the view began
    EXPECT_TRUE(layer.holds(&hall));
    EXPECT_FALSE(layer.holds(&visitor));
    int made = 0;
    for (int i = 0; i < StillLayer::kStillFrames + StillLayer::kRefreshFrames; ++i) {
        Use use = step();
        made += use == Use::Make;
        EXPECT_NE(use, Use::Direct);
    }
    EXPECT_EQ(made, 1);  // once more, when the visitor had been still long enough
    EXPECT_TRUE(layer.holds(&visitor));
    EXPECT_EQ(step(), Use::Reuse);
}

TEST_F(StillLayerTest, ADrawThatMovesKeepsTheLayerOnlyIfTheLayerDoesNotHoldIt) {
    // Moving from the start: never held, and the layer of the rest is reused.
    for (int i = 0; i < 3 * StillLayer::kStillFrames; ++i) {
        walk();
        step();
    }
    EXPECT_TRUE(layer.holds(&hall));
    EXPECT_FALSE(layer.holds(&visitor));
    walk();
    EXPECT_EQ(step(), Use::Reuse);

    // Held, then moving: the layer would show it where it was, so it is made again without.
    settle();
    walk();
    EXPECT_EQ(step(), Use::Make);
    EXPECT_FALSE(layer.holds(&visitor));
    EXPECT_TRUE(layer.holds(&hall));
}

TEST_F(StillLayerTest, WhatTheLayerCannotShowAsItIsIsDrawnDirectly) {
    struct Case {
        const char* what;
        void (*change)(StillLayerTest&);
        Use next;
    };
    const Case cases[] = {
        {"a held draw gone", [](StillLayerTest& t) { EXPECT_EQ(t.step(false), Use::Make); },
         Use::Reuse},
        {"the camera moved",
         [](StillLayerTest& t) {
             t.view.view[14] += 1;
             EXPECT_EQ(t.step(), Use::Direct);
         },
         Use::Make},
        {"the window resized",
         [](StillLayerTest& t) {
             t.view.drawableWidth += 10;
             EXPECT_EQ(t.step(), Use::Direct);
         },
         Use::Make},
        {"a draw without a depth test",
         [](StillLayerTest& t) { EXPECT_EQ(t.step(true, false), Use::Direct); }, Use::Make},
        {"dropped", [](StillLayerTest& t) { t.layer.drop(); }, Use::Make},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settle();
        c.change(*this);
        EXPECT_EQ(step(), c.next);
    }
}

}  // namespace
}  // namespace platform
