// The general helpers: enum conversions, children collected from scene objects, saturating
// sums, random picks, grid neighbours, and the small level, pager and purse classes.

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <set>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/reactive/EventStream.h"
#include "game/economy/CnsmMoneyImpl.h"
#include "game/economy/InventoryImpl.h"
#include "game/economy/LvUpImpl.h"
#include "game/economy/UtilityMgr.h"

namespace lumenhall {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();

TEST(SaturatingSum, OverflowInEitherDirectionGivesTheMaximum) {
    struct Case {
        int a, b, sum;
    };
    // -2000000000 twice is -4000000000, below the int range, and still gives the maximum, not the
    // minimum. The last case has both extremes as operands, but their sum of -1 fits and comes
    // back unchanged.
    for (const Case& c : {Case{2, 3, 5}, Case{-7, 3, -4}, Case{kIntMax, 1, kIntMax},
                          Case{kIntMax, kIntMax, kIntMax}, Case{kIntMin, -1, kIntMax},
                          Case{-2000000000, -2000000000, kIntMax}, Case{kIntMin, kIntMax, -1}}) {
        EXPECT_EQ(UtilityMgr::SumInt(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
    EXPECT_EQ(UtilityMgr::SumLong(kLongMax, 1), kLongMax);
    EXPECT_EQ(UtilityMgr::SumLong(kLongMin, -1), kLongMax);
    // 2 to the 40th does not fit in 32 bits, so this fails if the sum passes through an int on the
    // way.
    EXPECT_EQ(UtilityMgr::SumLong(1LL << 40, 5), (1LL << 40) + 5);
    EXPECT_DOUBLE_EQ(UtilityMgr::SumDouble(0.5, 0.25), 0.75);
}

TEST(GridNeighbour, FindsTheCellOnEachSideOrNone) {
    struct Case {
        // Directions run clockwise from the top: 0 above, 1 right, 2 below, 3 left. An expected -1
        // means there is no such cell.
        int row, clm, origin, dir, expected;
    };
    // A grid of 3 rows and 4 columns: 0..3 / 4..7 / 8..11.
    for (const Case& c :
         {Case{3, 4, 4, 3, -1}, Case{3, 4, 4, 0, 0}, Case{3, 4, 4, 1, 5}, Case{3, 4, 4, 2, 8},
          Case{3, 4, 3, 1, -1}, Case{3, 4, 2, 0, -1}, Case{3, 4, 9, 2, -1}, Case{3, 4, 11, 3, 10},
          Case{3, 4, 5, 4, -1}, Case{3, 4, 5, -1, -1}}) {
        // Columns must not wrap: to the right of cell 3, index 4 exists but starts the next row,
        // so the answer is -1. Directions outside 0 to 3, tried here with 4 and -1, also give -1.
        EXPECT_EQ(UtilityMgr::GetNeighborTile(c.row, c.clm, c.origin, c.dir), c.expected)
            << "cell " << c.origin << " direction " << c.dir;
    }
}

TEST(EnumConversion, NamesAndNumbers) {
    EXPECT_EQ(UtilityMgr::IntToEnum<LangType>(2), LangType::zhtw);
    EXPECT_EQ(static_cast<int>(UtilityMgr::IntToEnum<LangType>(7)), 7);  // passes through unchecked
    EXPECT_EQ(UtilityMgr::StrToEnum<MenuType>("Museum"), MenuType::Museum);
    EXPECT_EQ(UtilityMgr::StrToEnum<PlntLvlEffType>("VisitorAdd"), PlntLvlEffType::VisitorAdd);

    // Capturing starts just before the unknown name, which has to fall back to Money and log
    // exactly one error instead of throwing.
    engine::LogCapture log;
    EXPECT_EQ(UtilityMgr::StrToEnum<ItemType>("Gold"), ItemType::Money);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "Gold does not exist in ItemType");
}

TEST(RandomPicks, StayInTheirRanges) {
    engine::Runtime runtime(3);
    std::set<int> dice;
    std::set<int> menus;
    for (int i = 0; i < 600; ++i) {
        dice.insert(UtilityMgr::RollDice(6));
        menus.insert(static_cast<int>(UtilityMgr::GetRandomEnum<MenuType>()));
    }
    // Comparing whole sets checks both ends: a 0 or a 7 would fail, and so would a missing face.
    // With a fair die, 600 rolls make a missing face practically impossible.
    EXPECT_EQ(dice, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(menus, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(RandomPicks, WeightedIndexFollowsTheWeights) {
    engine::Runtime runtime(5);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        // The second argument is added to the picked position, so three weights give 10, 11 or 12.
        const int index = UtilityMgr::GetWeightedIndex({1.0f, 0.0f, 3.0f}, 10);
        ASSERT_GE(index, 10);
        ASSERT_LE(index, 12);
        ++counts[index - 10];
    }
    // A weight of zero must never be picked. The other two share the draws 1 to 3, so about 3000
    // of 4000 fall on the last. The tolerance of 0.03 is 120 draws, more than four standard
    // deviations.
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
}

TEST(EaseIn, RisesAsTimeToTheOneAndAHalf) {
    EXPECT_FLOAT_EQ(UtilityMgr::EaseIn(0, 2, 10), 2);
    EXPECT_FLOAT_EQ(UtilityMgr::EaseIn(1, 2, 10), 10);
    // 0.25 to the power 1.5 is 0.125, and 0.125 of the way from 0 to 8 is 1; a linear ramp would
    // give 2.
    EXPECT_FLOAT_EQ(UtilityMgr::EaseIn(0.25f, 0, 8), 1);
}

TEST(Guid, IsANewVersionFourIdentifierEachTime) {
    // The fixed 4 is the version digit, and the 8, 9, a or b that opens the fourth group marks the
    // variant. Only lower-case hex digits match.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::string first = UtilityMgr::CreateGUID();
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    EXPECT_NE(first, UtilityMgr::CreateGUID());
}

TEST(Device, InternetAndQuitGoThroughTheRuntime) {
    engine::Runtime runtime;
    // With no probe set, the device counts as offline.
    UtilityMgr::networkReachable = nullptr;
    EXPECT_FALSE(UtilityMgr::CheckInternet());
    UtilityMgr::networkReachable = [] { return true; };
    EXPECT_TRUE(UtilityMgr::CheckInternet());
    // The probe is static and would otherwise stay set for the tests that run after this one.
    UtilityMgr::networkReachable = nullptr;
    // No scene with text tables is loaded here, and the key itself comes back.
    EXPECT_EQ(UtilityMgr::getLang("tutorial_1"), "tutorial_1");
    // The call is given no runtime, yet the request shows up on the one alive here. It only sets a
    // flag, so the test process goes on.
    UtilityMgr::QuitApp();
    EXPECT_TRUE(runtime.app().quitRequested());
}

// A button of the debug rows, told apart by its name.
class Tag : public engine::Component {
public:
    explicit Tag(std::string label) : name(std::move(label)) {}
    std::string name;
};

// Builds two parents for the collecting and searching helpers. The pointers are filled by the
// scene's builder, so they are usable only after SetUp has loaded the scene.
struct SceneHelpers : ::testing::Test {
    engine::Runtime runtime{1};
    engine::Object* top = nullptr;
    engine::Object* bottom = nullptr;

    void SetUp() override {
        runtime.scenes().registerScene("S", [this](engine::Scene& s) {
            top = &s.createObject("topBtns");
            bottom = &s.createObject("btmBtns");
            for (const char* name : {"top0", "top1", "top2"})
                s.createObject(name, top).addComponent<Tag>(name);
            for (const char* name : {"btm0", "btm1"})
                s.createObject(name, bottom).addComponent<Tag>(name);
            // The children without a Tag, this one and "deep" below, show how each helper treats
            // an object that lacks the wanted component.
            s.createObject("plain", bottom);  // no Tag
            engine::Object& deep = s.createObject("deep", top);
            deep.setActive(false);
            s.createObject("needle", &deep);
        });
        runtime.scenes().loadScene("S");
        runtime.step(1.0f / 30);
    }

    // A null entry is written as "-", so that gaps in a list show up in the comparison.
    static std::vector<std::string> names(const std::vector<Tag*>& tags) {
        std::vector<std::string> out;
        for (const Tag* t : tags) out.push_back(t ? t->name : "-");
        return out;
    }
};

TEST_F(SceneHelpers, SeveralParentsInterleaveTheirChildren) {
    // The leftover null shows that the list is cleared first; otherwise the result would begin
    // with an extra "-".
    std::vector<Tag*> list{nullptr};
    // topBtns has four children and btmBtns three. Row 2 gives top2 and a gap for "plain", row 3 a
    // gap for "deep" and nothing for btmBtns, which makes seven entries.
    UtilityMgr::SetAllChildToList<Tag>({top, bottom}, list);
    // Row 0 of each, then row 1, ...; the child without a Tag still takes its place.
    EXPECT_EQ(names(list),
              (std::vector<std::string>{"top0", "btm0", "top1", "btm1", "top2", "-", "-"}));
}

TEST_F(SceneHelpers, OneParentCollectsWhatItsChildrenHold) {
    std::vector<Tag*> list;
    engine::LogCapture log;
    // With a single parent the child without a Tag is skipped and leaves no gap, unlike in the
    // form that takes several parents.
    UtilityMgr::SetAllChildToList<Tag>(*bottom, list);
    EXPECT_EQ(names(list), (std::vector<std::string>{"btm0", "btm1"}));
    UtilityMgr::AddAllChildToList<Tag>(*bottom, list);
    EXPECT_EQ(list.size(), 4u);
    UtilityMgr::SetAllChildToList<Tag>(*bottom, list);
    EXPECT_EQ(list.size(), 2u);
    // Each call logs the parent's name with the resulting list size: 2 after the first Set, 4
    // after the Add, 2 again after the second Set.
    EXPECT_EQ(log.count("btmBtns:2"), 2);
    EXPECT_EQ(log.count("btmBtns:4"), 1);
}

TEST_F(SceneHelpers, FindDeepSearchesInactiveObjectsToo) {
    // The search includes the object it starts from.
    EXPECT_EQ(UtilityMgr::FindDeep(*top, "topBtns"), top);
    engine::Object* needle = UtilityMgr::FindDeep(*top, "needle");
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(needle->name(), "needle");
    // btm0 is in the scene but under the other parent, so the search must stay within the given
    // subtree.
    EXPECT_EQ(UtilityMgr::FindDeep(*top, "btm0"), nullptr);
}

TEST(LvUpImpl, PassesEveryLevelTheExperiencePaysFor) {
    LvUpImpl lv;
    // Leaving level 1 costs 100, so 150 remain at level 2, short of the 200 needed next.
    lv.addExp(250);
    EXPECT_EQ(lv.crntLv, 2);
    EXPECT_EQ(lv.crntExp, 150);
    EXPECT_EQ(lv.nextExp, 200);
    lv.addExp(350);  // 500: 200 for level 3, 300 for level 4
    EXPECT_EQ(lv.crntLv, 4);
    EXPECT_EQ(lv.crntExp, 0);
    EXPECT_EQ(lv.nextExp, 400);
}

TEST(LvUpImpl, ALevelNeedingNoExperienceIsRefused) {
    // A requirement of zero or less could be met again and again without using up experience. The
    // refusal comes before anything is added, which is why crntExp is still 0 after addExp(10).
    for (int broken : {0, -50}) {
        LvUpImpl lv;
        lv.nextExp = broken;
        EXPECT_THROW(lv.addExp(10), std::invalid_argument) << broken;
        EXPECT_THROW(lv.checkLvUp(), std::invalid_argument) << broken;
        EXPECT_EQ(lv.crntLv, 1);
        EXPECT_EQ(lv.crntExp, 0);
    }
}

// Remembers which of the two calls came last, so a test can tell a filled button from a cleared
// one.
class CountingBtn : public InventoryImpl::PageBtn {
public:
    void setBtn() override { shown = true; }
    void initBtn() override { shown = false; }
    bool shown = false;
};

// Its button subscriptions point at the pager itself.
static_assert(!std::is_copy_constructible_v<InventoryImpl> &&
              !std::is_move_constructible_v<InventoryImpl> &&
              !std::is_copy_assignable_v<InventoryImpl> &&
              !std::is_move_assignable_v<InventoryImpl>);

TEST(InventoryImpl, PagesWrapAtBothEnds) {
    // The streams and buttons are declared before the pager and so outlive it, as it keeps
    // pointers to the buttons and subscriptions to the streams.
    engine::EventStream<engine::Unit> left, right;
    CountingBtn b0, b1, b2;
    InventoryImpl pager;
    pager.LBtn = left.asObservable();
    pager.RBtn = right.asObservable();
    pager.testBtns = {&b0, &b1, &b2};
    pager.strList = {"a", "b", "c", "d", "e", "f", "g"};
    // Has to follow the filling of both lists: seven strings on three buttons make three pages,
    // and maxPage is the last index, 2, not the count.
    pager.updateMaxPage();
    pager.Start();
    EXPECT_EQ(pager.maxPage, 2);

    pager.updateTestBtns();
    EXPECT_EQ(pager.pageText, "1 / 3");
    left.push();  // below the first page: the last one
    EXPECT_EQ(pager.crntPage, 2);
    EXPECT_EQ(pager.pageText, "3 / 3");
    // The last page holds only "g", so the first button is filled and the other two are cleared.
    EXPECT_TRUE(b0.shown);
    EXPECT_FALSE(b1.shown);
    EXPECT_FALSE(b2.shown);
    right.push();  // past the last page: the first one
    EXPECT_EQ(pager.crntPage, 0);
    EXPECT_TRUE(b2.shown);

    // The page index times the page size gives the first entry: page 1 starts at 3 and page 2 at
    // 6, where one string is left. Page 3 would start at 9, past the end, and gives an empty list,
    // as does a negative page.
    EXPECT_EQ(pager.referAttrList(1, 3), (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_EQ(pager.referAttrList(2, 3), (std::vector<std::string>{"g"}));
    EXPECT_TRUE(pager.referAttrList(3, 3).empty());
    EXPECT_TRUE(pager.referAttrList(-1, 3).empty());
}

TEST(CnsmMoneyImpl, StonesArePaidFromThePaidOnesFirst) {
    CnsmMoneyImpl purse;
    purse.addPaidStone(3);
    purse.addFreeStone(10);
    // Three come from the paid stones and the remaining two from the free ones, 10 - 2 = 8.
    EXPECT_TRUE(purse.cnsmStone(5));
    EXPECT_EQ(purse.stoneNum[static_cast<int>(StoneType::paid)], 0);
    EXPECT_EQ(purse.stoneNum[static_cast<int>(StoneType::free)], 8);
    // A spend larger than the total is refused whole; the 8 stones left are not used up in part.
    EXPECT_FALSE(purse.cnsmStone(9));
    EXPECT_EQ(purse.stoneNum[static_cast<int>(StoneType::free)], 8);
    EXPECT_TRUE(purse.cnsmStone(2));
    EXPECT_EQ(purse.stoneNum[static_cast<int>(StoneType::free)], 6);

    CnsmMoneyImpl small;
    small.addPaidStone(4);
    small.addFreeStone(6);
    EXPECT_FALSE(small.cnsmStone(11));  // spending 11 of a total of 10
    // A negative spend adds nothing, the most negative one included.
    EXPECT_FALSE(small.cnsmStone(-3));
    // The negation of kIntMin does not fit in an int, so code that flips the sign first would
    // overflow here.
    EXPECT_FALSE(small.cnsmStone(kIntMin));
    EXPECT_EQ(small.stoneNum[static_cast<int>(StoneType::paid)], 4);
    EXPECT_EQ(small.stoneNum[static_cast<int>(StoneType::free)], 6);
}

TEST(CnsmMoneyImpl, MoneySaturatesAndCannotGoBelowZero) {
    CnsmMoneyImpl purse;
    purse.addMoney(kIntMax);
    // The sum stays at the maximum instead of wrapping to a negative balance.
    purse.addMoney(5);
    EXPECT_EQ(purse.moneyNum, kIntMax);
    EXPECT_TRUE(purse.cnsmMoney(kIntMax - 10));
    EXPECT_EQ(purse.moneyNum, 10);
    EXPECT_FALSE(purse.cnsmMoney(11));
    EXPECT_EQ(purse.moneyNum, 10);
    purse.addFreeStone(kIntMax);
    purse.addFreeStone(1);
    EXPECT_EQ(purse.stoneNum[static_cast<int>(StoneType::free)], kIntMax);
}

}  // namespace
}  // namespace lumenhall
