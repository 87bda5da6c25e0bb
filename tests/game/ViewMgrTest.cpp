// The view manager: one menu at a time, the top UI in and out, the currency
// labels, the fixed labels filled at start-up, and the UI roots handed to the
// main scene's UI camera.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/camera/CameraMgr.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/ui/CurrencyPnlCtrl.h"
#include "game/ui/PnlBase.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/EconomyScene.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using Journal = std::vector<std::string>;
using testing::EconomyScene;

// A panel that writes its open and close steps into a shared journal.
class JournalPnl : public PnlBase {
public:
    using PnlBase::setPnl;
    // Writes its journal entry before the base class opens the panel, so the journal holds the
    // order of calls. A call on a panel that is already open is recorded too, which lets the tests
    // tell a reopened menu from one left alone.
    void setPnl() override {
        journal->push_back(name + " open");
        PnlBase::setPnl();
    }
    void initPnl() override {
        journal->push_back(name + " close");
        PnlBase::initPnl();
    }
    std::string name;
    Journal* journal = nullptr;
};

// The economy's scene whose view manager has journalling menus and top UI.
struct ViewMgrBed : ::testing::Test {
    // Members are built in the order they are declared and destroyed in reverse. The directory
    // therefore has to come before the world that takes its path, and the world before the view
    // reference taken from it.
    testing::TempDir dir;
    EconomyScene world{dir.path()};
    ViewMgr& view = world.view();
    Journal journal;

    void SetUp() override {
        // The load has to come first: panel() looks up the loaded "Economy" scene and dereferences
        // the result unchecked.
        world.load();
        view.zodiacMenuPnl = &panel("zodiac");
        view.plntMenuPnl = &panel("plnt");
        view.museumMenuPnl = &panel("museum");
        view.exhibitMenuPnl = &panel("exhibit");
        view.mainMenuPnl = &panel("main");
        view.commonMenuPnl = &panel("common");
        view.currencyPnl = &panel("currency");
    }
    // Adds a new object with a journalling panel to the scene. The same name labels the object and
    // prefixes its journal entries, so "plnt" yields "plnt open" and "plnt close".
    JournalPnl& panel(const std::string& name) {
        engine::Scene& scene = *world.runtime().scenes().findLoaded("Economy");
        auto& pnl = scene.createObject(name).addComponent<JournalPnl>();
        pnl.name = name;
        pnl.journal = &journal;
        return pnl;
    }
    // Reads the panel's real state rather than the journal, so a step that was called but had no
    // effect still shows up.
    bool shown(const engine::Ref<PnlBase>& pnl) const { return pnl->IsActive(); }
};

// One menu switch. The expected journal is compared whole, so a missing, extra or reordered step
// fails the case.
struct MenuCase {
    const char* name;
    MenuType before;  // opened first, journal cleared after
    std::function<void(ViewMgr&)> call;
    MenuType after;
    Journal expected;
};

// The fixture already is a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MenuSwitch : public ViewMgrBed, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuSwitch, OpensTheAskedMenuAfreshAndRunsEveryOtherMenusCloseStep) {
    const MenuCase& c = GetParam();
    view.setMenuUI(c.before);
    // Opening the starting menu writes entries of its own, even for None, so they are dropped and
    // only the switch under test is compared.
    journal.clear();
    c.call(view);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(view.crntMenu, c.after);
    EXPECT_EQ(view.MenuIsOpen(), c.after != MenuType::None);
    // The common panel is the counterpart of the menus: visible exactly when none of them is open.
    EXPECT_EQ(shown(view.commonMenuPnl), c.after == MenuType::None);
    EXPECT_EQ(shown(view.plntMenuPnl), c.after == MenuType::Plnt);
    EXPECT_TRUE(shown(view.mainMenuPnl));  // the main menu button and the currency bar stay
    EXPECT_TRUE(shown(view.currencyPnl));
}

// With None the common panel is closed like the rest and then opened again, before the four menus
// run their close steps. Both entries are expected, in that order.
const Journal kClosingAll{"common close", "common open",  "zodiac close",
                          "plnt close",   "museum close", "exhibit close"};

// The expected journals share one fixed order: common, zodiac, plnt, museum, exhibit. Only the
// asked menu's entry turns from close to open. The last argument names each case from its name
// field, which must be unique and usable as a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSwitch,
    ::testing::Values(
        MenuCase{"PlanetFromNone",
                 MenuType::None,
                 [](ViewMgr& v) { v.showPlntMenu(); },
                 MenuType::Plnt,
                 {"common close", "zodiac close", "plnt open", "museum close", "exhibit close"}},
        MenuCase{"PlanetAgainRefreshesIt",
                 MenuType::Plnt,
                 [](ViewMgr& v) { v.setMenuUI(MenuType::Plnt); },
                 MenuType::Plnt,
                 {"common close", "zodiac close", "plnt open", "museum close", "exhibit close"}},
        MenuCase{"StarsReplaceThePlanet",
                 MenuType::Plnt,
                 [](ViewMgr& v) { v.showStarMenu(); },
                 MenuType::Zodiac,
                 {"common close", "zodiac open", "plnt close", "museum close", "exhibit close"}},
        MenuCase{"Museum",
                 MenuType::None,
                 [](ViewMgr& v) { v.showMuseumMenu(); },
                 MenuType::Museum,
                 {"common close", "zodiac close", "plnt close", "museum open", "exhibit close"}},
        MenuCase{"Exhibits",
                 MenuType::Museum,
                 [](ViewMgr& v) { v.showExhibitMenu(); },
                 MenuType::Exhibit,
                 {"common close", "zodiac close", "plnt close", "museum close", "exhibit open"}},
        MenuCase{"NoneClosesTheOpenMenu", MenuType::Exhibit,
                 [](ViewMgr& v) { v.setMenuUI(MenuType::None); }, MenuType::None, kClosingAll},
        MenuCase{"NoneWithNoMenuOpenStillClosesAll", MenuType::None,
                 [](ViewMgr& v) { v.setMenuUI(MenuType::None); }, MenuType::None, kClosingAll}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ViewMgrBed, TheTopUiSlidesOutAndInAsOneAndIdlenessOnlyCountsWithNoMenuOpen) {
    view.showTopUI(false);
    // No clear is needed before this check, because building the panels in SetUp writes nothing to
    // the journal.
    EXPECT_EQ(journal, (Journal{"main close", "common close", "currency close"}));
    view.showTopUI(true);
    EXPECT_TRUE(shown(view.mainMenuPnl) && shown(view.commonMenuPnl) && shown(view.currencyPnl));

    view.setNonOperationFlag(true);  // idle: out
    EXPECT_TRUE(view.isNonOperation);
    EXPECT_FALSE(shown(view.mainMenuPnl) || shown(view.commonMenuPnl) || shown(view.currencyPnl));
    view.setNonOperationFlag(false);  // a touch on the scene: back in
    EXPECT_FALSE(view.isNonOperation);
    EXPECT_TRUE(shown(view.mainMenuPnl) && shown(view.currencyPnl));

    // Opening a menu does not bring the hidden bar back. With the planet menu open, the flag must
    // neither show the top UI when cleared nor register idleness when set; the empty journal
    // proves that no panel was even called.
    view.showTopUI(false);  // hidden for a projection, then a menu opens
    view.showPlntMenu();
    journal.clear();
    view.setNonOperationFlag(false);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(shown(view.mainMenuPnl) || shown(view.currencyPnl));
    view.setNonOperationFlag(true);
    EXPECT_FALSE(view.isNonOperation);
}

// ---- the currency labels ----

TEST(ViewMgrCurrency, TheLabelsShowTheAmountsAndTheGainsPerSecond) {
    testing::GameWorld world;
    world.start();
    ViewMgr* view = ViewMgr::Instance();
    DataMgr* data = DataMgr::Instance();
    const MstMgr* mst = MstMgr::Instance();
    const CurrencyPnlCtrl* bar = view->currencyBar();
    ASSERT_NE(bar, nullptr);
    // Filled at start-up: nothing yet, 60 a second from three visitors.
    EXPECT_EQ(bar->moneyText->text(), "0");
    EXPECT_EQ(bar->moneyGainText->text(), mst->GetTextFormat("unit_sec", {"60"}));
    EXPECT_EQ(bar->shardGainText->text(), mst->GetTextFormat("unit_sec", {"1"}));
    // The two sides above go through the same formatter, so they would also agree if it returned
    // the bare number. This check makes sure a unit is really there.
    EXPECT_NE(bar->moneyGainText->text(), "60");

    // No frame runs between these calls, so no income is mixed into the amount. 12345 reads
    // 12.30a, not 12.34a, and a gain of 1500 reads 1.50a.
    data->addMoney(12345);
    data->moneyGainNum = 1500;
    view->updateMoneyText();
    EXPECT_EQ(bar->moneyText->text(), "12.30a");
    EXPECT_EQ(bar->moneyGainText->text(), mst->GetTextFormat("unit_sec", {"1.50a"}));
    // The counting display amount changes the amount only; the gain keeps its last text.
    data->moneyGainNum = 9999;
    // The gain was just changed to 9999 so that a refresh of its label would be visible; the text
    // must still read 1.50a.
    view->updateMoneyTextForDisp();
    EXPECT_EQ(bar->moneyText->text(), data->getMoneyString(true));
    EXPECT_EQ(bar->moneyGainText->text(), mst->GetTextFormat("unit_sec", {"1.50a"}));
    // No label update is called by hand here: the shard text has to follow from addShard or from
    // the frames of the next second.
    data->addShard(40);
    world.seconds(1);
    EXPECT_EQ(bar->shardText->text(), "40");
}

// Calls the update 2000 times with a growing amount. The upper bound shows that the stored texts
// do not pile up with the payments, the lower one that trimming still leaves at least kRecentTexts
// of them. The newest text must be last and match the label.
TEST(ViewMgrCurrency, AnHourOfPaymentsKeepsTheLabelsRecentTextsOnly) {
    testing::GameWorld world;
    world.start();
    DataMgr* data = DataMgr::Instance();
    ViewMgr* view = ViewMgr::Instance();
    for (int payment = 1; payment <= 2000; ++payment) {
        data->addMoney(payment);
        view->updateMoneyText();
    }
    EXPECT_LT(view->moneyTexts.size(), 2 * ViewMgr::kRecentTexts);
    EXPECT_GE(view->moneyTexts.size(), ViewMgr::kRecentTexts);
    EXPECT_EQ(view->moneyTexts.back(), data->getMoneyString(false));
    EXPECT_EQ(view->currencyBar()->moneyText->text(), data->getMoneyString(false));
}

// ---- the fixed labels ----

struct FixedLabelCase {
    const char* name;
    std::string textId;
    std::vector<UITextOption> options;
    float spacing;  // after OnLoad, from 5
};

class FixedLabel : public ::testing::TestWithParam<FixedLabelCase> {};

// The language is set before OnLoad runs, since it decides which option applies. The spacing
// starts at 5, so an untouched label can be told from one that an option changed.
TEST_P(FixedLabel, GetsItsTextAndTheFirstSpacingOptionOfTheCurrentLanguage) {
    const FixedLabelCase& c = GetParam();
    testing::TempDir dir;
    EconomyScene world{dir.path()};
    world.load();
    world.save().crntLang = LangType::ko;
    engine::Scene& scene = *world.runtime().scenes().findLoaded("Economy");
    auto& label = scene.createObject("Caption").addComponent<engine::Label>();
    label.characterSpacing = 5;
    world.view().uITextInfos = {{c.textId, &label, c.options}};
    world.view().OnLoad();
    EXPECT_EQ(label.text(), world.mst().GetText(c.textId));
    EXPECT_FLOAT_EQ(label.characterSpacing, c.spacing);
}

// The first option for the current language ends the search even when its flag is false. With {ko,
// false, -4} followed by {ko, true, -8} the spacing stays 5: the first is not applied and the
// second is never considered.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedLabel,
    ::testing::Values(FixedLabelCase{"NoOptionKeepsTheSpacing", "ui_ok", {}, 5},
                      FixedLabelCase{"OtherLanguagesAreSkipped",
                                     "ui_ok",
                                     {{LangType::ja, true, -10}, {LangType::en, true, -20}},
                                     5},
                      FixedLabelCase{"TheCurrentLanguagesOptionApplies",
                                     "ui_mission",
                                     {{LangType::ja, true, -10}, {LangType::ko, true, -4}},
                                     -4},
                      FixedLabelCase{"OnlyTheFirstOptionOfTheLanguageCounts",
                                     "ui_mission",
                                     {{LangType::ko, false, -4}, {LangType::ko, true, -8}},
                                     5},
                      FixedLabelCase{"AnUnknownIdShowsTheFallbackText", "no_such_text", {}, 5}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- before the first frame ----

TEST(ViewMgrStart, HandsTheUiRootsToTheMainUiCameraAndRemovesItsOwnCamera) {
    engine::Runtime rt{1};
    ViewMgr* view = nullptr;
    engine::Camera* mainUICam = nullptr;
    engine::Canvas* worldRoot = nullptr;
    engine::Object* ownCam = nullptr;
    // The builder fills the outer pointers through its reference captures, so they stay null until
    // the scene has been built and may only be read after that.
    rt.scenes().registerScene("Views", [&](engine::Scene& scene) {
        auto& cameras = scene.createObject("CameraMgr").addComponent<CameraMgr>();
        mainUICam = &scene.createObject("MainUICam").addComponent<engine::Camera>();
        cameras.mainUICam = mainUICam;
        view = &scene.createObject("ViewMgr").addComponent<ViewMgr>();
        ownCam = &scene.createObject("UiCam");
        // The view's camera sits on an object of its own, so the whole object can go without
        // taking the view manager with it.
        view->uiCam = &ownCam->addComponent<engine::Camera>();
        worldRoot = &scene.createObject("Labels").addComponent<engine::Canvas>(
            engine::CanvasMode::WorldSpace);
        view->allUiRoots = {worldRoot};
    });
    rt.scenes().loadScene("Views");
    rt.step(1.0f / 30);
    EXPECT_EQ(worldRoot->eventCamera.get(), mainUICam);
    // Looked up by name, because ownCam would dangle once the object is destroyed. The view's own
    // reference must read as empty as well.
    EXPECT_EQ(rt.findObject("UiCam"), nullptr);
    EXPECT_FALSE(view->uiCam);
}

}  // namespace
}  // namespace lumenhall
