// What a headless run reports, run as a player's machine runs the binary: the summary on
// stdout and in --summary-json tells what the saved files hold afterwards, the log level
// decides which lines reach stderr, and bad report flags are refused before anything runs.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "game/economy/MyItem.h"
#include "game/economy/MyPlnt.h"
#include "game/economy/MyZodiac.h"
#include "game/economy/OrderedMap.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using lumenhall::testing::readFile;
using lumenhall::testing::TempDir;
using nlohmann::json;

namespace {

// The single quotes make the shell take a path as one word, spaces and all. The text must hold no
// single quote of its own, as that would end the word early.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// An exitCode of -1 lies outside the 0 to 255 a process can return, so it can't be mistaken for an
// answer from the game.
struct GameRun {
    int exitCode = -1;
    std::string out, err;
};

// The shell sends both streams to files in `dir`, which must already exist. Every call overwrites
// them, so they are read back before returning and several runs can share one directory. `args`
// goes into the command as it stands; callers quote the paths in it.
GameRun runGame(const fs::path& dir, const std::string& args) {
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    std::string cmd = quoted(LUMENHALL_BINARY) + " " + args + " >" + quoted(out.string()) + " 2>" +
                      quoted(err.string());
    int status = std::system(cmd.c_str());
    GameRun r;
    // std::system gives a wait status, not an exit code: on Linux a refusal with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2. A shell may also report a signal as an exit code of
    // its own, such as 139, so a crash need not show as -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

// EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and so compiles only
// in void functions.
std::unique_ptr<engine::SaveStore> openStore(const fs::path& dir) {
    std::string error;
    auto store = engine::SaveStore::open(dir, error);
    EXPECT_TRUE(store) << error;
    return store;
}

// A museum well into the game: planet level 12, Cassiopeia projected, more money than 64 bits
// hold, the tutorial between its steps 4 and 5 (nothing left to run until level 15).
void writeMuseum(const fs::path& dir) {
    // The store is local, so it is destroyed before the caller starts the game on the same
    // directory.
    auto store = openStore(dir);
    using lumenhall::ItemType;
    // The money is 10^30, while a signed 64-bit integer ends near 9.2 x 10^18, so a figure
    // squeezed through one on its way to the summary would no longer match the save.
    std::map<ItemType, lumenhall::MyItem> wallet{
        {ItemType::Money, {ItemType::Money, *engine::BigInt::parse("1" + std::string(30, '0'))}},
        {ItemType::Shard, {ItemType::Shard, engine::BigInt(5000)}}};
    ASSERT_TRUE(store->save("myItem", "", wallet));
    std::map<std::string, lumenhall::MyPlnt> planets{{"normal", {"normal", 12}}};
    ASSERT_TRUE(store->save("MyPlnt", "", planets));
    lumenhall::OrderedMap<std::string, lumenhall::MyZodiac> zodiacs;
    zodiacs.insert("Cassiopeia", {"Cassiopeia", true, 0});
    ASSERT_TRUE(store->save("myZodiac", "", zodiacs));
    ASSERT_TRUE(store->save("save00", "crntTutorialFlag", 4));
    ASSERT_TRUE(store->save("save00", "crntTutorialBackFlag", 10));
    ASSERT_TRUE(store->save("save00", "timeStamp", int64_t{1798000000}));
}

// The tutorial flags of the newest complete slot, as the game restores them.
std::pair<int, int> savedTutorial(engine::SaveStore& store) {
    // Starting from 0 with a strict comparison, a slot without a stamp is passed over and a tie
    // keeps the earlier name. If the run saved save01 with a later stamp than the one written to
    // save00, the flags come from save01; if no slot qualifies, save00 is read.
    int64_t newest = 0;
    std::string slot = "save00";
    for (const char* name : {"save00", "save01", "save02"}) {
        int64_t stamp = 0;
        if (store.load(name, "timeStamp", stamp) && stamp > newest) {
            newest = stamp;
            slot = name;
        }
    }
    int flag = 0, back = 0;
    store.load(slot, "crntTutorialFlag", flag);
    store.load(slot, "crntTutorialBackFlag", back);
    return {flag, back};
}

}  // namespace

// The expected figures are mostly read back from the store after the process has ended, not
// written here as constants, so the test holds whatever the visitors happened to pay.
TEST(HeadlessReport, SummaryTellsWhatTheSavedMuseumHolds) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    writeMuseum(data);
    const fs::path jsonPath = dir.path() / "summary.json";
    GameRun r =
        runGame(dir.path(), "--headless --seconds 20 --seed 4 --data-dir " + quoted(data.string()) +
                                " --summary-json " + quoted(jsonPath.string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    json s = json::parse(readFile(jsonPath));  // throws, failing the test, when it is not JSON
    // Checked by name first because `s` is not const: s["scene"] on a missing key would insert a
    // null, and the failure below would show a wrong value instead of an absent key.
    for (const char* key : {"version", "scene", "seed", "dataDir", "freshStart", "frames",
                            "framesPerSecond", "playSeconds", "wallSeconds", "museum"}) {
        EXPECT_TRUE(s.contains(key)) << key;
    }
    EXPECT_EQ(s["scene"], "Main");
    EXPECT_EQ(s["seed"], 4);
    EXPECT_EQ(s["freshStart"], false);
    // 20 seconds at 30 frames a second make 600 frames. Wall time depends on the machine, so it
    // need only be positive.
    EXPECT_EQ(s["frames"], 600);
    EXPECT_DOUBLE_EQ(s["playSeconds"].get<double>(), 20.0);
    EXPECT_GT(s["wallSeconds"].get<double>(), 0.0);

    auto store = openStore(data);
    const json& m = s["museum"];
    using lumenhall::ItemType;
    auto wallet = store->load<std::map<ItemType, lumenhall::MyItem>>("myItem", "");
    ASSERT_TRUE(wallet);
    // Both sides are decimal text, which keeps every digit of an amount too large for a JSON
    // reader's integers.
    EXPECT_EQ(m["money"], wallet->at(ItemType::Money).num.toString());
    EXPECT_EQ(m["shards"], wallet->at(ItemType::Shard).num.toString());
    // Without this, the equality above would also hold for a run that earned nothing and left the
    // file untouched.
    EXPECT_GT(wallet->at(ItemType::Money).num, *engine::BigInt::parse("1" + std::string(30, '0')))
        << "the visitors paid during the run";
    auto planets = store->load<std::map<std::string, lumenhall::MyPlnt>>("MyPlnt", "");
    ASSERT_TRUE(planets);
    EXPECT_EQ(m["planetLevel"], planets->at("normal").lv);
    auto zodiacs =
        store->load<lumenhall::OrderedMap<std::string, lumenhall::MyZodiac>>("myZodiac", "");
    ASSERT_TRUE(zodiacs);
    // JSON arrays compare element by element, so the summary must list the constellations in the
    // store's own order.
    json saved = json::array();
    zodiacs->forEach([&](const std::string&, const lumenhall::MyZodiac& z) {
        saved.push_back({{"id", z.id}, {"projected", z.isProjected}});
    });
    EXPECT_EQ(m["constellations"]["list"], saved);
    EXPECT_EQ(m["constellations"]["unlocked"], 1);
    EXPECT_EQ(m["constellations"]["projected"], 1);
    EXPECT_EQ(m["constellations"]["total"], 12);
    auto [flag, back] = savedTutorial(*store);
    EXPECT_EQ(m["tutorial"]["step"], flag);
    EXPECT_EQ(m["tutorial"]["resumeStep"], back);
    // Level 12 holds nine visitors, all in from the start; they earn, and so do the meteors.
    EXPECT_EQ(m["visitors"]["capacity"], 9);
    EXPECT_EQ(m["visitors"]["inMuseum"], 9);
    EXPECT_NE(m["moneyPerSecond"], "0");
    EXPECT_NE(m["shardsPerSecond"], "0");
    EXPECT_TRUE(m.contains("moneyHeldBack"));

    // The lines for a person carry the same figures.
    for (std::string line :
         {"20.0 s (600 frames of 1/30 s)", "planet level    12", "1 unlocked, 1 projected, of 12",
          "visitors        9 of 9", "(continued)"}) {
        // The runs of spaces are part of the searched text, so a change to the summary's column
        // widths fails here too.
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_NE(r.out.find("tutorial step   " + std::to_string(flag) + " (resumes at " +
                         std::to_string(back) + ")"),
              std::string::npos)
        << r.out;
    // The search is cut down to the shard line so that no other line can supply the match. With
    // 5120 shards saved it looks for "(5120), +", the exact count followed by the gain. Were this
    // the last line without a newline, substr would simply stop at the end of the text.
    const std::size_t shardLine = r.out.find("  shards          ");
    ASSERT_NE(shardLine, std::string::npos) << r.out;
    EXPECT_NE(r.out.substr(shardLine, r.out.find('\n', shardLine) - shardLine)
                  .find("(" + m["shards"].get<std::string>() + "), +"),
              std::string::npos)
        << r.out;
}

// Nothing is written to the data directory beforehand, hence freshStart is true here and false in
// the test above.
TEST(HeadlessReport, ATitleNoOneTapsReportsNoMuseum) {
    TempDir dir;
    const fs::path jsonPath = dir.path() / "summary.json";
    GameRun r = runGame(dir.path(), "--headless --scene Title --seconds 3 --data-dir " +
                                        quoted((dir.path() / "data").string()) +
                                        " --summary-json " + quoted(jsonPath.string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json s = json::parse(readFile(jsonPath));
    EXPECT_TRUE(s["museum"].is_null());
    EXPECT_EQ(s["freshStart"], true);
    EXPECT_NE(r.out.find("not opened"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find(" is nothing"), std::string::npos) << r.err;
}

// Each level lets through its own lines and those above it. The game's informational lines
// (the slot restored, the visitors' state machines) stay informational, so the default of a
// headless run keeps them off the terminal; a damaged save file is an error at every level.
TEST(HeadlessReport, LogLevelDecidesWhichLinesReachStderr) {
    // The booleans say which kinds of line must appear. The first three rows expect the same
    // because none of the lines looked for is a warning.
    struct Case {
        const char* flag;
        bool debug, info, error;
    } cases[] = {
        {"", false, false, true},
        {"--log-level error", false, false, true},
        {"--log-level warn", false, false, true},
        {"--log-level info", false, true, true},
        {"--log-level debug", true, true, true},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so nothing saved by the previous run can change what this
        // one logs.
        TempDir dir;
        const fs::path data = dir.path() / "data";
        // An ofstream does not create missing directories. The temporary stream closes at the end
        // of its statement, so the broken text is on disk before the game starts.
        fs::create_directories(data);
        std::ofstream(data / "MyPlnt") << "{ not json";
        GameRun r = runGame(dir.path(), std::string("--headless --seconds 12 ") + c.flag +
                                            " --data-dir " + quoted(data.string()));
        // A damaged save file is reported but does not end the run with an error code.
        ASSERT_EQ(r.exitCode, 0) << c.flag << "\n" << r.err;
        // Comparing with the table's value tests both ways: a false demands that the line be
        // absent.
        EXPECT_EQ(r.err.find("D Master data from ") != std::string::npos, c.debug) << c.flag << "\n"
                                                                                   << r.err;
        EXPECT_EQ(r.err.find("SLOT0 LOADED!!!") != std::string::npos, c.info) << c.flag << "\n"
                                                                              << r.err;
        EXPECT_EQ(r.err.find("Same state:") != std::string::npos, c.info) << c.flag << "\n"
                                                                          << r.err;
        const std::size_t damaged = r.err.find("MyPlnt does not parse");
        EXPECT_EQ(damaged != std::string::npos, c.error) << c.flag << "\n" << r.err;
        // rfind searches backwards from the message, so the error mark has to stand in front of
        // it.
        EXPECT_EQ(r.err.rfind("E ", damaged) != std::string::npos, c.error) << c.flag << "\n"
                                                                            << r.err;
        EXPECT_NE(r.out.find("planet level"), std::string::npos)
            << "the summary comes at every level";
    }
}

TEST(HeadlessReport, BadReportFlagsAreRefusedInOneLine) {
    TempDir dir;
    // Only the last row uses this. The other three are to be refused for the flags themselves,
    // with no data directory named.
    const std::string data = " --data-dir " + quoted((dir.path() / "data").string());
    // The last row's folders "no" and "such" are never created, so its summary file can't be
    // opened for writing.
    struct Case {
        std::string args;
        const char* error;
    } cases[] = {
        {"--headless --log-level loud", "--log-level needs error, warn, info or debug"},
        {"--headless --log-level", "--log-level needs"},
        {"--headless --summary-json", "--summary-json needs a file path"},
        {"--headless --summary-json " + quoted((dir.path() / "no" / "such" / "s.json").string()) +
             data,
         "cannot write the summary to"},
    };
    for (const Case& c : cases) {
        GameRun r = runGame(dir.path(), c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << "\n" << r.err;
        // Exactly one newline: a usage text or second message after the error would fail, and so
        // would an error line left unterminated.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // "planet level" belongs to the summary of a finished run, so its absence shows that the
        // refusal came first.
        EXPECT_EQ(r.out.find("planet level"), std::string::npos) << "no run: " << r.out;
    }
}
