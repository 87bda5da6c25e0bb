// Carrying the progress to another device: the code the settings panel copies brings the
// same museum to a fresh one, with the progress it replaces kept as a backup; a damaged
// code, another game's text or a newer version's code is told and changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/util/BigInt.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/save/SaveMgr.h"
#include "game/save/SaveTransfer.h"
#include "game/ui/CommonMenuPnlCtrl.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/SettingPnlCtrl.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameData.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Touch.h"

namespace lumenhall {
namespace {

using engine::BigInt;

// A snapshot of what a transfer carries, compared as a whole through the defaulted ==.
// Constellations are kept as a list, so their order counts in the comparison too.
struct Progress {
    BigInt money, shards;
    std::map<std::string, int> levels;
    std::vector<std::pair<std::string, bool>> zodiacs;
    int tutorial = 0, tutorialBack = 0;
    bool operator==(const Progress&) const = default;
};

// Reads the live managers, so a started game must exist; at() throws if the wallet has no money or
// shard entry.
Progress progressNow() {
    const DataMgr& data = *DataMgr::Instance();
    Progress p;
    p.money = data.myItemMap.at(ItemType::Money).num;
    p.shards = data.myItemMap.at(ItemType::Shard).num;
    for (const auto& [id, plnt] : data.myPlntMap) p.levels[id] = plnt.lv;
    for (const auto& [id, zodiac] : data.myZodiacMap)
        p.zodiacs.emplace_back(id, zodiac.isProjected);
    p.tutorial = MuseumMgr::Instance()->crntTutorialFlag;
    p.tutorialBack = MuseumMgr::Instance()->crntTutorialBackFlag;
    return p;
}

// Every file of the data directory with its bytes.
std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Opened as binary so the bytes are compared exactly. Keying the map by file name makes
        // the result independent of the order in which the directory is listed.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// One running game with the steps a player takes in it. The extra second after the start lets the
// game settle before a test touches it.
struct Device {
    testing::GameWorld world;
    Device() {
        world.start();
        world.seconds(1);
    }
    // Looked up on each call instead of being kept, because an import loads the game again and a
    // stored reference would still point at the old panel.
    SettingPnlCtrl& pnl() {
        auto* common = dynamic_cast<CommonMenuPnlCtrl*>(ViewMgr::Instance()->commonMenuPnl.get());
        return *common->settingPnl->getComponent<SettingPnlCtrl>();
    }
    void open() {
        // A dialog the level-ups brought (a new constellation) is read and closed first.
        ViewMgr* view = ViewMgr::Instance();
        // Limited to five rounds, so a dialog that refuses to close makes the test fail instead of
        // hanging it.
        for (int i = 0; i < 5 && testing::shownDialog(); ++i) {
            testing::tap(world.runtime(), view->dialogPnl->okBtn->object());
        }
        world.seconds(0.5);
        auto* common = dynamic_cast<CommonMenuPnlCtrl*>(ViewMgr::Instance()->commonMenuPnl.get());
        testing::tap(world.runtime(), common->setupBtn->object());
    }
    void tap(const engine::Ref<engine::Button>& btn) {
        testing::tap(world.runtime(), btn->object());
    }
};

TEST(SaveTransfer, ACodeBringsTheSameProgressToAFreshDeviceAndKeepsItsOwnAsABackup) {
    // One game at a time: the managers are found per process.
    std::string code;
    Progress carried;
    {
        Device from;
        testing::levelUpTo(20);
        DataMgr& data = *DataMgr::Instance();
        // Two constellations are added and one is projected further down, so both states of the
        // flag travel in the code.
        data.insertZodiac({{"Cassiopeia", false, 0}, {"Capricorn", false, 0}});
        data.addShard(BigInt(987654));
        // Thirty digits do not fit a 64-bit integer, so this fails if the code ever narrows the
        // amount.
        data.addMoney(*BigInt::parse("123456789012345678901234567890"));
        data.updateZodiac("Cassiopeia", true);
        // 7 and 3 differ so that swapping the two flags on the way would show.
        MuseumMgr::Instance()->crntTutorialFlag = 7;
        MuseumMgr::Instance()->crntTutorialBackFlag = 3;
        carried = progressNow();
        ASSERT_GE(carried.zodiacs.size(), 2u);
        from.open();
        from.tap(from.pnl().exportBtn);
        code = from.world.runtime().app().clipboard().text();
        // rfind with position 0 tests for a prefix. This is an ASSERT because the rest of the test
        // needs a real code.
        ASSERT_EQ(code.rfind("LUMENHALL:1:", 0), 0u) << code;
        EXPECT_EQ(testing::shownMsg(), MstMgr::Instance()->GetText("transfer_exported"));
    }

    Device to;
    const Progress own = progressNow();
    // If the fresh device already had the same progress, the comparison after the import would
    // prove nothing.
    ASSERT_NE(own, carried);
    to.world.runtime().app().clipboard().setText("  " + code + "\n");  // as pasted
    to.open();
    // Tapping import just reads the code and asks; the replacement happens on replaceBtn.
    to.tap(to.pnl().importBtn);
    ASSERT_TRUE(to.pnl().confirmPnl->activeInHierarchy());
    EXPECT_EQ(progressNow(), own) << "nothing changes before the player confirms";
    EXPECT_NE(to.pnl().confirmText->text().find("Lv.20"), std::string::npos)
        << to.pnl().confirmText->text();
    to.tap(to.pnl().replaceBtn);
    to.world.seconds(2);  // the game loads again on the new files
    ASSERT_TRUE(to.world.started());
    EXPECT_EQ(progressNow(), carried);
    EXPECT_EQ(testing::shownMsg(), MstMgr::Instance()->GetText("transfer_imported"));

    // The progress it replaced is kept, as a code that brings it back.
    std::string backup;
    // The backup is a transfer code under its own key, so the same decode reads it. It must hold
    // the progress taken before the import, not the one carried over.
    ASSERT_TRUE(SaveMgr::Instance()->load(SaveTransfer::BACKUP_SAVE_STR, backup));
    TransferProgress kept;
    ASSERT_EQ(SaveTransfer::decode(backup, MstMgr::Instance(), kept), TransferResult::Ok);
    EXPECT_EQ(kept.items.at(ItemType::Money).num, own.money);
    EXPECT_EQ(kept.plnts.at("normal").lv, own.levels.at("normal"));

    // And a later start reads the same.
    to.world.restart();
    // The reload after the import could still be served from memory. A restart reads the files
    // again, which shows that the import really reached the disk.
    to.world.start();
    EXPECT_EQ(progressNow().levels, carried.levels);
    EXPECT_EQ(progressNow().zodiacs, carried.zodiacs);
    EXPECT_EQ(progressNow().tutorial, carried.tutorial);
}

TEST(SaveTransfer, ADamagedOrForeignCodeIsToldAndChangesNothing) {
    std::string code;
    {
        Device from;
        testing::levelUpTo(12);
        from.open();
        from.tap(from.pnl().exportBtn);
        code = from.world.runtime().app().clipboard().text();
    }

    std::string oneChanged = code;
    // Whatever character stands in the middle is swapped for a different one, so the text is sure
    // to change while its length stays the same.
    oneChanged[code.size() / 2] = oneChanged[code.size() / 2] == 'A' ? 'B' : 'A';
    std::string crcChanged = code;
    // The check stands at the end of the code, so changing the last digit leaves the content sound
    // and the check wrong.
    crcChanged.back() = crcChanged.back() == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::string text;
        const char* told;
    };
    // Text without the game's prefix is told as no code, while text with the prefix that fails to
    // read is told as a bad one. The last entry skips the 12 characters of "LUMENHALL:1:" and puts
    // version 2 in front, and it must be reported as newer, not as damaged.
    const Case cases[] = {
        {"truncated", code.substr(0, code.size() - 9), "transfer_bad_code"},
        {"cut in the middle", code.substr(0, code.size() / 2), "transfer_bad_code"},
        {"one character changed", oneChanged, "transfer_bad_code"},
        {"the check changed", crcChanged, "transfer_bad_code"},
        {"another game's text", "STARFARM:1:eyJtb25leSI6IDk5OTk5OX0=:1a2b3c4d", "transfer_no_code"},
        {"plain text", "see you at the museum tonight", "transfer_no_code"},
        {"empty", "", "transfer_no_code"},
        {"a newer version", "LUMENHALL:2:" + code.substr(12), "transfer_newer_code"},
    };

    Device to;
    to.world.frames(40);  // the start has settled: nothing is written by itself for a while
    to.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Progress before = progressNow();
        // Writes the wallet out now, so that no pending save falls between the two directory
        // listings and changes a file.
        DataMgr::Instance()->updateItemAllImmediate();
        const auto files = filesIn(to.world.dataDir());
        to.world.runtime().app().clipboard().setText(c.text);
        to.tap(to.pnl().importBtn);
        EXPECT_FALSE(to.pnl().confirmPnl->activeInHierarchy());
        EXPECT_EQ(testing::shownMsg(), MstMgr::Instance()->GetText(c.told));
        EXPECT_EQ(progressNow(), before);
        // Comparing the bytes of the whole directory also shows that a rejected code leaves no
        // backup behind.
        EXPECT_EQ(filesIn(to.world.dataDir()), files);
    }

    // A sound code the player declines changes nothing either.
    to.world.runtime().app().clipboard().setText(code);
    const Progress before = progressNow();
    to.tap(to.pnl().importBtn);
    ASSERT_TRUE(to.pnl().confirmPnl->activeInHierarchy());
    to.tap(to.pnl().cancelBtn);
    EXPECT_FALSE(to.pnl().confirmPnl->activeInHierarchy());
    // Gives the game time to reload, had cancelling wrongly started the replacement.
    to.world.seconds(1);
    EXPECT_EQ(progressNow().levels, before.levels);
}

TEST(SaveTransfer, ACodeOfAProgressTheGameCannotHoldIsDamaged) {
    TransferProgress p;
    // encode gives each of these a correct check, so a Damaged result comes from the values
    // themselves. The progress is altered one step at a time: negative shards are refused, zero
    // shards are accepted, and without its planet the same progress is refused again.
    p.items[ItemType::Money] = {ItemType::Money, BigInt(5)};
    p.items[ItemType::Shard] = {ItemType::Shard, BigInt(-1)};
    p.plnts["normal"] = {"normal", 3};
    TransferProgress out;
    // The master data may be null here, as the Ok result below confirms.
    EXPECT_EQ(SaveTransfer::decode(SaveTransfer::encode(p), nullptr, out), TransferResult::Damaged)
        << "negative shards";
    p.items[ItemType::Shard].num = 0;
    EXPECT_EQ(SaveTransfer::decode(SaveTransfer::encode(p), nullptr, out), TransferResult::Ok);
    p.plnts.erase("normal");
    EXPECT_EQ(SaveTransfer::decode(SaveTransfer::encode(p), nullptr, out), TransferResult::Damaged)
        << "no planet";
    EXPECT_EQ(SaveTransfer::crc32("123456789"), 0xCBF43926u);  // the standard check value
}

}  // namespace
}  // namespace lumenhall
