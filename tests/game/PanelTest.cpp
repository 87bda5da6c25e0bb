// Panels open and close only through setPnl(isOn) and closePnl(), which run
// whatever open and close steps the panel has made its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/PnlBase.h"
#include "tests/engine/SceneTestBed.h"

namespace lumenhall {
namespace {

using Journal = std::vector<std::string>;

// A menu that refreshes before it shows and lets go of something before it hides.
class RefreshingPnl : public PnlBase {
public:
    using PnlBase::setPnl;
    void setPnl() override {
        journal.push_back("refresh");
        PnlBase::setPnl();
    }
    void initPnl() override {
        journal.push_back("release");
        PnlBase::initPnl();
    }
    Journal journal;
};

// A bar that slides in and out instead of being switched on and off.
class SlidingPnl : public PnlBase {
public:
    void setPnl(bool isOn) override { journal.push_back(isOn ? "slide in" : "slide out"); }
    Journal journal;
};

struct PanelBed : enginetest::SceneTestBed {
    engine::Object* screen = nullptr;
    void SetUp() override {
        SceneTestBed::SetUp();
        screen = &make("Screen");
    }
    template <class P>
    P& panel() {
        return make("Pnl", screen).addComponent<P>();
    }
};

TEST_F(PanelBed, APlainPanelIsSwitchedOnAndOffAndReportsItsOwnFlag) {
    PnlBase& pnl = panel<PnlBase>();
    pnl.setPnl(false);
    EXPECT_FALSE(pnl.IsActive());
    pnl.setPnl(true);
    EXPECT_TRUE(pnl.IsActive());
    screen->setActive(false);  // hidden with its screen, still switched on itself
    EXPECT_TRUE(pnl.IsActive());
    EXPECT_FALSE(pnl.object().activeInHierarchy());
    screen->setActive(true);
    pnl.closePnl();
    EXPECT_FALSE(pnl.IsActive());
}

TEST_F(PanelBed, OpeningAndClosingRunThePanelsOwnSteps) {
    RefreshingPnl& pnl = panel<RefreshingPnl>();
    PnlBase& asBase = pnl;
    asBase.setPnl(true);
    EXPECT_TRUE(pnl.IsActive());
    asBase.setPnl(false);
    EXPECT_FALSE(pnl.IsActive());
    asBase.setPnl(true);
    asBase.closePnl();
    EXPECT_FALSE(pnl.IsActive());
    EXPECT_EQ(pnl.journal, (Journal{"refresh", "release", "refresh", "release"}));
}

TEST_F(PanelBed, ASlidingPanelSlidesWhenSwitchedAndClosesThroughItsCloseStep) {
    SlidingPnl& pnl = panel<SlidingPnl>();
    PnlBase& asBase = pnl;
    asBase.setPnl(true);
    asBase.setPnl(false);
    EXPECT_EQ(pnl.journal, (Journal{"slide in", "slide out"}));
    EXPECT_TRUE(pnl.IsActive());  // sliding leaves the object on
    asBase.closePnl();            // the close step, not the slide
    EXPECT_EQ(pnl.journal.size(), 2u);
    EXPECT_FALSE(pnl.IsActive());
}

}  // namespace
}  // namespace lumenhall
