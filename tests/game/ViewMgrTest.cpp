// What the view manager keeps of the texts it shows.

#include <gtest/gtest.h>

#include "game/economy/DataMgr.h"
#include "game/ui/ViewMgr.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

TEST(ViewMgrTexts, AnHourOfPaymentsKeepsTheLabelsRecentTextsOnly) {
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
}

}  // namespace
}  // namespace lumenhall
