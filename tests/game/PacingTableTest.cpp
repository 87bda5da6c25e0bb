// The pacing table of the master data (PACING.md) against the game's own formulas: every
// cost, payment and rate it lists is what the code computes, and no level is reached
// sooner than a full museum could pay for it.

#include <gtest/gtest.h>

#include "game/scenes/MainSceneSettings.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "game/economy/DataMgr.h"
#include "game/economy/PlntFormula.h"
#include "tests/game/EconomyScene.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::EconomyScene;

struct PacingRow {
    int level;
    long long reachedAt;  // seconds
    std::string cost;
    long long moneyPerVisitor, visitors, moneyPerSec, shardsPerMeteor, shardsPerSec;
};

long long seconds(const std::string& hms) {
    int h = 0, m = 0, s = 0;
    std::sscanf(hms.c_str(), "%d:%d:%d", &h, &m, &s);
    return h * 3600LL + m * 60LL + s;
}

std::vector<PacingRow> pacingRows() {
    std::ifstream in(std::filesystem::path(LUMENHALL_ASSET_DIR) / "master" / "PACING.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::regex row(
        R"(^\| (\d+) \| ([\d:]+) \| [\d:]+ \| (\d+) \| (\d+) \| (\d+) \| (\d+) \| (\d+) \| (\d+) \|$)",
        std::regex::multiline);
    std::vector<PacingRow> rows;
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), row); it != std::sregex_iterator();
         ++it) {
        const auto& m = *it;
        rows.push_back(PacingRow{std::stoi(m[1]), seconds(m[2]), m[3], std::stoll(m[4]),
                                 std::stoll(m[5]), std::stoll(m[6]), std::stoll(m[7]),
                                 std::stoll(m[8])});
    }
    return rows;
}

// The museum's capacity by planet level and its per-second rates, as the museum computes them.
int capacity(int level) {
    for (auto [bound, count] : {std::pair{5, 3}, {10, 6}, {20, 9}, {30, 12}, {40, 15}}) {
        if (level < bound) return count;
    }
    return 15;
}
long long perSecond(long long amount, float periodSeconds) {
    return static_cast<long long>(static_cast<double>(amount) *
                                  static_cast<double>(1.0f / periodSeconds));
}

// The tuning the "Main" scene sets.
constexpr double kVisitorPayConficient = kMainSceneSettings.visitorPayConficient;
constexpr int kVisitorPayBase = kMainSceneSettings.visitorPayBase;
constexpr float kVisitorPaySec = kMainSceneSettings.visitorPaySec;
constexpr float kMeteorAppearSec = kMainSceneSettings.meteorAppearSec;

TEST(PacingTable, ListsWhatTheFormulasGive) {
    const std::vector<PacingRow> rows = pacingRows();
    ASSERT_GE(rows.size(), 45u);
    const PlntMst& plnt = testing::gameMaster().plntMstAsset.items.at(0);
    for (const PacingRow& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_EQ(PlntFormula::upgradeCost(plnt.costFirst, plnt.costRateUp, r.level).toString(),
                  r.cost);
        const int pay = PlntFormula::effectMoney(kVisitorPayConficient, kVisitorPayBase, r.level);
        EXPECT_EQ(pay, r.moneyPerVisitor);
        EXPECT_EQ(capacity(r.level), r.visitors);
        EXPECT_EQ(perSecond(static_cast<long long>(capacity(r.level)) * pay, kVisitorPaySec),
                  r.moneyPerSec);
        EXPECT_EQ(PlntFormula::effectShard(plnt, r.level), r.shardsPerMeteor);
        EXPECT_EQ(perSecond(r.shardsPerMeteor, kMeteorAppearSec), r.shardsPerSec);
    }
}

TEST(PacingTable, NoLevelComesSoonerThanAFullMuseumPaysAndTheGoalsHold) {
    const std::vector<PacingRow> rows = pacingRows();
    ASSERT_GE(rows.size(), 10u);
    const PlntMst& plnt = testing::gameMaster().plntMstAsset.items.at(0);
    double fastest = 0;  // seconds a full museum needs to pay every level-up so far
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const int level = rows[i - 1].level;
        const double pay = PlntFormula::effectMoney(kVisitorPayConficient, kVisitorPayBase, level);
        const double perSec = capacity(level) * pay / kVisitorPaySec;
        fastest +=
            PlntFormula::upgradeCost(plnt.costFirst, plnt.costRateUp, level).toDouble() / perSec;
        EXPECT_GE(static_cast<double>(rows[i].reachedAt) + 1, fastest) << "level " << rows[i].level;
    }
    EXPECT_LE(rows[1].reachedAt, 60);       // the first level-up within the first minute
    EXPECT_LE(rows[4].reachedAt, 6 * 60);   // level 5 within a few minutes
    EXPECT_LE(rows[9].reachedAt, 20 * 60);  // level 10 within about a quarter hour
    EXPECT_GE(rows[9].reachedAt, 10 * 60);
}

}  // namespace
}  // namespace lumenhall
