// Master data: the tables load from their JSON files, a broken file stops the load with a
// line naming the file and the place, and MstMgr answers every lookup from the loaded
// records themselves.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/UiContext.h"

#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "game/master/MasterData.h"
#include "game/master/MstMgr.h"
#include "game/master/SprMgr.h"
#include "game/master/TextFormat.h"
#include "tests/game/EconomyScene.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

using testing::EconomyScene;
using testing::TempDir;

// The smallest master data the game accepts.
std::map<std::string, std::string> minimalTables() {
    // The fields the three constellations have in common, so that each record below differs in its
    // id alone. Three records in this order are needed because the load checks the first ids
    // against the ones the sky expects.
    const std::string zodiacRecord =
        R"("lockCondType": 0, "lockCondParam": ["10"], "costItemType": 1, "bonusItemType": 1, "bonusRate": 5)";
    // Keyed by file name, so that a broken case can replace or erase exactly one file and leave
    // the rest valid.
    std::map<std::string, std::string> files{
        {"zodiac.json",
         "{\"items\": [\n"
         "  {\"id\": \"Cassiopeia\", " +
             zodiacRecord +
             "},\n"
             "  {\"id\": \"Capricorn\", " +
             zodiacRecord +
             "},\n"
             "  {\"id\": \"Virgo\", " +
             zodiacRecord +
             "}\n"
             "]}\n"},
        {"plnt.json",
         R"({"items": [{"id": "normal", "maxLv": 70, "costFirst": 10, "costRateUp": 1.5,
                          "effectFirst": 20, "effectRatePlus": 1, "spEachLv": 5, "spRatePlus": 4}]})"},
        {"plnt_sp_lv_normal.json",
         R"({"id": "normal", "items": [{"id": "a", "level": 5, "effType": 0, "effData": "4"},
                                        {"id": "b", "level": 10, "effType": 1, "effData": "Cassiopeia"}]})"},
    };
    // The order is that of the LangType numbers, because the load compares the number in a table
    // with the language in its file name: text_zhtw.json must say 2. Each table's single text is
    // its own language code, which lets a test tell the tables apart.
    const char* langs[] = {"ja", "en", "zhtw", "ko"};
    for (int i = 0; i < 4; ++i) {
        files[std::string("text_") + langs[i] + ".json"] =
            "{\"langType\": " + std::to_string(i) +
            ", \"items\": [{\"id\": \"exhibit\", \"text\": \"" + langs[i] + "\"}]}";
    }
    return files;
}

// Puts a set of tables on disk in a directory of its own and loads them from there, so every case
// runs through the real file reading and no two cases share files.
struct MasterFiles {
    TempDir dir;
    explicit MasterFiles(const std::map<std::string, std::string>& files) {
        // The stream is a temporary that ends with the statement, which flushes and closes the
        // file before a load can read it. Opening it creates the file even when there is nothing
        // to write, so a blank file and a missing one stay different cases.
        for (const auto& [name, text] : files) std::ofstream(dir.path() / name) << text;
    }
    // Gives a null pointer when the load stops, with the reason in `error`.
    std::unique_ptr<MasterData> load(std::string& error) const {
        return MasterData::load(dir.path(), error);
    }
    // Errors start with the file's full path, so the expected message has to be built from this
    // run's directory.
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST(MasterData, TheGamesTablesLoad) {
    const MasterData& master = testing::gameMaster();
    // An assertion that ends the test, since the lines below index the first three records.
    ASSERT_GE(master.zodiacMstAsset.items.size(), 3u);
    EXPECT_EQ(master.zodiacMstAsset.items[0].id, "Cassiopeia");
    EXPECT_EQ(master.zodiacMstAsset.items[0].lockCondParam.at(0), "10");
    EXPECT_EQ(master.zodiacMstAsset.items[1].lockCondParam.at(0), "20");
    EXPECT_EQ(master.zodiacMstAsset.items[2].lockCondParam.at(0), "45");
    ASSERT_EQ(master.textMstAssets.size(), 4u);
    // A table's position has to equal its language number: other tests, and the lookups they
    // check, pick a table by casting a LangType to an index.
    for (int lang = 0; lang < 4; ++lang) {
        EXPECT_EQ(static_cast<int>(master.textMstAssets[static_cast<std::size_t>(lang)].langType),
                  lang);
    }
}

TEST(MasterData, TheMinimalTablesLoad) {
    MasterFiles files(minimalTables());
    std::string error;
    auto master = files.load(error);
    ASSERT_TRUE(master) << error;
    // 1.5 has an exact binary form, so the float can be compared for equality.
    EXPECT_EQ(master->plntMstAsset.items.at(0).costRateUp, 1.5f);
    EXPECT_EQ(master->plntSpLvMstAssets.at(0).id, "normal");
    EXPECT_EQ(master->textMstAssets.at(3).items.at(0).text, "ko");
}

// The brackets balance, so the text is at fault for its depth and not for its syntax. It is a
// named object at namespace scope because the case below keeps just the pointer from c_str(),
// which has to stay valid until the test runs.
const std::string kDeeplyNested = std::string(100000, '[') + std::string(100000, ']');

struct BrokenCase {
    // Becomes the end of the test's name, so it must be unique among the cases and made of letters
    // and digits.
    const char* name;
    const char* file;     // replaced ...
    const char* content;  // ... by this; nullptr removes it
    const char* error;    // the error after "<dir>/<file>"
};

class BrokenMasterFile : public ::testing::TestWithParam<BrokenCase> {};

// Starts from tables that load, spoils a single file and compares the whole message. Since the
// untouched set passes in TheMinimalTablesLoad, the error can come from nothing but the change.
TEST_P(BrokenMasterFile, StopsTheLoadNamingTheFileAndThePlace) {
    const BrokenCase& c = GetParam();
    auto tables = minimalTables();
    // Tests the pointer, not the text: null stands for a file that is absent, while any string,
    // however short, is written out.
    if (c.content) {
        tables[c.file] = c.content;
    } else {
        tables.erase(c.file);
    }
    MasterFiles files(tables);
    std::string error;
    EXPECT_FALSE(files.load(error));
    // For the NoGrowth case this gives the path of plnt.json followed by ": /items/0/costRateUp:
    // expected a growth factor above 0".
    const std::string expected = files.path(c.file) + c.error;
    // Cases that end in this phrase give only the start of the message. The rest is the parser's
    // wording, which these tests do not pin down; they just require more than ten characters of
    // it.
    if (expected.ends_with("syntax error: ")) {
        EXPECT_EQ(error.substr(0, expected.size()), expected);
        EXPECT_GT(error.size(), expected.size() + 10) << error;
    } else {
        EXPECT_EQ(error, expected);
    }
}

// Three forms of place occur. Syntax errors give line and column: in SyntaxError the comma before
// "text" is missing on the third line, and the closing quote of that word is character 19, hence
// 3:19. Errors in parsed content give a path from the root with indices from zero, such as
// /items/0/costFirst. Faults of the whole file give no place. HugeNumber also lacks most fields,
// yet reports the overflow, because parsing comes before the field checks. DuplicateConstellation
// repeats an id in a fourth record, since the order check already fixes the first three.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMasterFile,
    ::testing::Values(
        BrokenCase{"MissingTextTable", "text_ko.json", nullptr, ": missing file"},
        BrokenCase{"MissingSpecialLevels", "plnt_sp_lv_normal.json", nullptr,
                   ": missing file (the special levels of planet \"normal\")"},
        // A syntax error is placed at the character where the parser stopped (the end of the
        // unexpected token); the parser's own words follow.
        BrokenCase{"EmptyFile", "plnt.json", "", ":1:1: syntax error: "},
        BrokenCase{"SyntaxError", "text_en.json",
                   "{\"langType\": 1,\n \"items\": [\n  {\"id\": \"a\" \"text\": \"b\"}]}",
                   ":3:19: syntax error: "},
        // Parses, but no double holds the number; and nesting that would overflow the stack.
        BrokenCase{"HugeNumber", "plnt.json", R"({"items": [{"costFirst": 1e400}]})",
                   ": number overflow parsing '1e400'"},
        BrokenCase{"DeeplyNested", "plnt.json", kDeeplyNested.c_str(),
                   ": nested deeper than 64 levels"},
        BrokenCase{"WrongType", "plnt.json",
                   R"({"items": [{"id": "normal", "maxLv": 70, "costFirst": "10", "costRateUp": 1.5,
                       "effectFirst": 20, "effectRatePlus": 1, "spEachLv": 5, "spRatePlus": 4}]})",
                   ": /items/0/costFirst: expected an integer, found a string"},
        BrokenCase{"FractionForAnInteger", "plnt.json",
                   R"({"items": [{"id": "normal", "maxLv": 70, "costFirst": 10, "costRateUp": 1.5,
                       "effectFirst": 20.5, "effectRatePlus": 1, "spEachLv": 5, "spRatePlus": 4}]})",
                   ": /items/0/effectFirst: expected an integer, found a fractional number"},
        BrokenCase{"MissingField", "plnt.json",
                   R"({"items": [{"id": "normal", "maxLv": 70, "costFirst": 10, "costRateUp": 1.5,
                       "effectFirst": 20, "effectRatePlus": 1, "spEachLv": 5}]})",
                   ": /items/0: missing field \"spRatePlus\""},
        BrokenCase{"MisspeltField", "text_ja.json",
                   R"({"langType": 0, "items": [{"id": "a", "txt": "b"}]})",
                   ": /items/0: missing field \"text\""},
        BrokenCase{"UnknownField", "text_ja.json",
                   R"({"langType": 0, "items": [{"id": "a", "text": "b", "note": "c"}]})",
                   ": /items/0/note: unknown field \"note\""},
        BrokenCase{"NoPlanetNormal", "plnt.json",
                   R"({"items": [{"id": "big", "maxLv": 70, "costFirst": 10, "costRateUp": 1.5,
                       "effectFirst": 20, "effectRatePlus": 1, "spEachLv": 5, "spRatePlus": 4}]})",
                   ": /items: no planet with the id \"normal\""},
        BrokenCase{"NoGrowth", "plnt.json",
                   R"({"items": [{"id": "normal", "maxLv": 70, "costFirst": 10, "costRateUp": 0,
                       "effectFirst": 20, "effectRatePlus": 1, "spEachLv": 5, "spRatePlus": 4}]})",
                   ": /items/0/costRateUp: expected a growth factor above 0"},
        BrokenCase{"UndeclaredEnumValue", "zodiac.json",
                   R"({"items": [{"id": "Cassiopeia", "lockCondType": 0, "lockCondParam": ["10"],
                       "costItemType": 2, "bonusItemType": 1, "bonusRate": 5}]})",
                   ": /items/0/costItemType: 2 is not a ItemType (0 to 1)"},
        BrokenCase{
            "LevelNotANumber", "zodiac.json",
            R"({"items": [{"id": "Cassiopeia", "lockCondType": 0, "lockCondParam": ["ten"],
                       "costItemType": 1, "bonusItemType": 1, "bonusRate": 5}]})",
            ": /items/0/lockCondParam/0: expected the unlocking planet level as a decimal integer"},
        BrokenCase{"FirstConstellationsOutOfOrder", "zodiac.json",
                   R"({"items": [
                       {"id": "Cassiopeia", "lockCondType": 0, "lockCondParam": ["10"], "costItemType": 1, "bonusItemType": 1, "bonusRate": 5},
                       {"id": "Virgo", "lockCondType": 0, "lockCondParam": ["45"], "costItemType": 1, "bonusItemType": 1, "bonusRate": 5},
                       {"id": "Capricorn", "lockCondType": 0, "lockCondParam": ["20"], "costItemType": 1, "bonusItemType": 1, "bonusRate": 5}]})",
                   ": /items/1/id: the sky expects \"Capricorn\" at this index, found \"Virgo\""},
        BrokenCase{"DuplicateConstellation", "zodiac.json",
                   R"({"items": [
                       {"id": "Cassiopeia", "lockCondType": 0, "lockCondParam": ["10"], "costItemType": 1, "bonusItemType": 1, "bonusRate": 5},
                       {"id": "Capricorn", "lockCondType": 0, "lockCondParam": ["20"], "costItemType": 1, "bonusItemType": 1, "bonusRate": 5},
                       {"id": "Virgo", "lockCondType": 0, "lockCondParam": ["45"], "costItemType": 1, "bonusItemType": 1, "bonusRate": 5},
                       {"id": "Capricorn", "lockCondType": 0, "lockCondParam": ["50"], "costItemType": 1, "bonusItemType": 1, "bonusRate": 5}]})",
                   ": /items/3/id: duplicate constellation id \"Capricorn\""},
        BrokenCase{
            "SpecialLevelsOutOfOrder", "plnt_sp_lv_normal.json",
            R"({"id": "normal", "items": [{"id": "a", "level": 10, "effType": 0, "effData": ""},
                                                  {"id": "b", "level": 5, "effType": 0, "effData": ""}]})",
            ": /items/1/level: special levels must ascend: 5 follows 10"},
        BrokenCase{"SpecialLevelsOfAnotherPlanet", "plnt_sp_lv_normal.json",
                   R"({"id": "big", "items": []})",
                   ": /id: the file names the planet \"normal\" but the table says \"big\""},
        BrokenCase{"TextTableOfAnotherLanguage", "text_zhtw.json",
                   R"({"langType": 3, "items": []})",
                   ": /langType: the file is for language 2 but the table says 3"},
        BrokenCase{"ItemsNotAList", "text_en.json", R"({"langType": 1, "items": {"id": "a"}})",
                   ": /items: expected an array, found an object"}),
    [](const auto& param) { return std::string(param.param.name); });

// Unlike a repeated constellation id, a repeated text id does not stop the load. MstMgr::SetLang
// deals with it when it builds its map: it keeps the first text and logs the later one.
TEST(MasterData, RepeatedTextIdsAreLeftToTheLanguageSwitch) {
    auto tables = minimalTables();
    tables["text_en.json"] =
        R"({"langType": 1, "items": [{"id": "a", "text": "first"}, {"id": "a", "text": "second"}]})";
    MasterFiles files(tables);
    std::string error;
    EXPECT_TRUE(files.load(error)) << error;
}

// With no directory there is no file to blame, so the message names the directory itself.
TEST(MasterData, MissingDirectoryIsAnError) {
    std::string error;
    EXPECT_FALSE(MasterData::load("/nonexistent/lumenhall/master", error));
    EXPECT_EQ(error, "/nonexistent/lumenhall/master: no master-data directory");
}

// ---- lookups ---------------------------------------------------------------------------------

struct Lookups : ::testing::Test {
    // Declared before the scene, which takes its path while being constructed. Members are
    // destroyed in reverse order, so the directory also outlives the scene.
    TempDir dir;
    EconomyScene world{dir.path()};
    // Bound before SetUp loads anything, so the load has to fill this same manager and not put
    // another in its place.
    MstMgr& mst = world.mst();
    void SetUp() override { world.load(); }
};

// Compares addresses, not values: the lookups hand out the loaded records without copying them.
// The master data must therefore outlive every manager that was given it.
TEST_F(Lookups, MapsPointAtTheLoadedRecords) {
    const MasterData& master = testing::gameMaster();
    EXPECT_EQ(&mst.GetZodiacMst("Capricorn"), &master.zodiacMstAsset.items[1]);
    EXPECT_EQ(&mst.GetZodiacMst(2), &master.zodiacMstAsset.items[2]);
    EXPECT_EQ(&mst.GetZodiacMstList(), &master.zodiacMstAsset.items);
    EXPECT_EQ(&mst.GetPlntData("normal"), &master.plntMstAsset.items[0]);
    EXPECT_EQ(mst.PlntSpLvMstMap.at("normal").front(), &master.plntSpLvMstAssets[0].items.front());
    // Checks ids here and not addresses, because a repeated id leads to the first record that has
    // it. The address is checked below for the table's first record, which no earlier one can
    // hide.
    for (const TextMst& text : master.textMstAssets[static_cast<std::size_t>(LangType::en)].items) {
        EXPECT_EQ(mst.textMap.at(text.id)->id, text.id);
    }
    const TextMst& first =
        master.textMstAssets[static_cast<std::size_t>(LangType::en)].items.front();
    EXPECT_EQ(mst.textMap.at(first.id), &first);
}

// A wrong id or index is a programming error and throws, whereas a missing text gives a
// placeholder and a log line.
TEST_F(Lookups, UnknownIdsAndIndicesAreErrors) {
    EXPECT_THROW(mst.GetZodiacMst("Phoenix"), std::out_of_range);
    EXPECT_THROW(mst.GetZodiacMst(-1), std::out_of_range);
    // The size is the first index past the end, which together with -1 covers both edges of the
    // valid range.
    EXPECT_THROW(mst.GetZodiacMst(static_cast<int>(mst.GetZodiacMstList().size())),
                 std::out_of_range);
    EXPECT_THROW(mst.getZodiacDescription("Phoenix"), std::out_of_range);
    EXPECT_THROW(mst.GetPlntData("big"), std::out_of_range);
    // An unknown planet throws; it is not treated as a planet without special levels, for which
    // the answer would be a number.
    EXPECT_THROW(mst.getPrevPlntSpLv(5, "big"), std::out_of_range);
}

// Shows how the keys are made: a constellation's name is looked up under "zodiac_" plus its id,
// and an exhibit's name is one common text with its index appended.
TEST_F(Lookups, NamesAndDescriptionsComeFromTheTexts) {
    EXPECT_EQ(mst.getZodiacName("Capricorn"), mst.GetText("zodiac_Capricorn"));
    EXPECT_EQ(mst.getZodiacDescription("Virgo"), mst.GetText("zodiac_bonus"));
    EXPECT_EQ(mst.getExhibitName(0), mst.GetText("exhibit") + "0");
    EXPECT_EQ(mst.getExhibitDescription(7), "Effect Description 7");
    // 1 and -1 are also what the planet lookups answer when no special level lies below or above.
    EXPECT_EQ(mst.getPrevMuseumSpLv(12), 1);
    EXPECT_EQ(mst.getNextMuseumSpLv(12), -1);
}

TEST_F(Lookups, MissingTextIsNoTextWithAnError) {
    // Has to exist before the lookup, as it can only hold lines logged during its life.
    engine::LogCapture log;
    EXPECT_EQ(mst.GetText("no_such_text"), "NO TEXT");
    EXPECT_TRUE(log.has("No Data In TextMst. [id=no_such_text]"));
    // The placeholder text comes back as it is; the arguments have nowhere to go.
    EXPECT_EQ(mst.GetTextFormat("no_such_text", {"1"}), "NO TEXT");
}

// The lookups take the highest special level at or below the given one, or 1 if there is none, and
// the lowest strictly above it, or -1. Level 19 lies between 10 and 20; at level 20 the bar
// already starts at 20 and runs to 30.
TEST_F(Lookups, SpecialLevelsAroundTheLevelBar) {
    PlntSpLvMstAsset table;
    table.id = "ringed";
    // Level 20 appears twice, so that the next level after 20 must skip the twin and the search
    // must return both.
    for (int level : {10, 20, 20, 30})
        table.items.push_back(PlntSpLvMst{"r" + std::to_string(level), level, {}, {}});
    // The addresses are taken after the last push_back, because a growing vector moves its records
    // and would leave earlier pointers dangling.
    mst.PlntSpLvMstMap["ringed"] = {&table.items[0], &table.items[1], &table.items[2],
                                    &table.items[3]};
    struct Case {
        int lv, prev, next;
    };
    for (const Case& c : {Case{1, 1, 10}, Case{5, 1, 10}, Case{9, 1, 10}, Case{10, 10, 20},
                          Case{19, 10, 20}, Case{20, 20, 30}, Case{30, 30, -1}, Case{35, 30, -1}}) {
        EXPECT_EQ(mst.getPrevPlntSpLv(c.lv, "ringed"), c.prev) << "level " << c.lv;
        EXPECT_EQ(mst.getNextPlntSpLv(c.lv, "ringed"), c.next) << "level " << c.lv;
    }
    // The search wants the exact level: 21 finds nothing although 20 lies just below it.
    EXPECT_EQ(mst.searchPlntSpLv(20, "ringed").size(), 2u);
    EXPECT_TRUE(mst.searchPlntSpLv(21, "ringed").empty());
}

// ---- languages -------------------------------------------------------------------------------

TEST(FirstRunLanguage, TheDeviceLanguageWhenTheGameHasItElseEnglish) {
    struct Case {
        const char* system;
        LangType lang;
    };
    // The language part must match as a whole, so "jav" and "kok" are not Japanese and Korean.
    // Letter case, the choice of '-' or '_' and an encoding after a dot make no difference. For
    // Chinese a script decides before the region: "zh-Hant-CN" gets the traditional texts and
    // "zh-Hans-HK" does not. Without a script the regions TW, HK and MO do, and plain "zh" falls
    // to English.
    for (const Case& c : {
             Case{"ja", LangType::ja},
             Case{"ja-JP", LangType::ja},
             Case{"JA_jp", LangType::ja},
             Case{"ja_JP.UTF-8", LangType::ja},
             Case{"ko", LangType::ko},
             Case{"ko-KR", LangType::ko},
             Case{"ko_KR.eucKR", LangType::ko},
             Case{"zh-TW", LangType::zhtw},
             Case{"zh_TW.UTF-8", LangType::zhtw},
             Case{"zh-HK", LangType::zhtw},
             Case{"zh_MO", LangType::zhtw},
             Case{"zh-Hant", LangType::zhtw},
             Case{"zh-Hant-CN", LangType::zhtw},
             Case{"zh_Hant_TW", LangType::zhtw},
             Case{"zh-Hans-HK", LangType::en},
             Case{"zh-CN", LangType::en},
             Case{"zh", LangType::en},
             Case{"en-US", LangType::en},
             Case{"de", LangType::en},
             Case{"jav", LangType::en},
             Case{"kok", LangType::en},
             Case{"", LangType::en},
         }) {
        // A static function of the locale string alone, so it is tested without a scene or loaded
        // tables.
        EXPECT_EQ(MstMgr::firstRunLang(c.system), c.lang) << c.system;
    }
}

struct LanguageCase {
    const char* system;
    int stored;  // -1: nothing stored yet
    LangType expected;
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

// Runs the game twice on one directory. The first run chooses or stores a language, and the second
// must arrive at the same one, now with a save behind it.
TEST_P(LanguageChoice, SelectsTheTableOfTheStoredOrDeviceLanguage) {
    const LanguageCase& c = GetParam();
    TempDir dir;
    {
        // The inner scope ends this scene before the second one starts, so the two can share
        // nothing but the directory and the master data.
        EconomyScene first(dir.path(), &testing::gameMaster(), c.system);
        // Stored before the load, because the load is where the language is chosen. A stored
        // number must win over the device language.
        if (c.stored >= 0) first.save().changeLang(c.stored);
        first.load();
        if (c.stored < 0) {
            EXPECT_EQ(first.save().crntLang, c.expected);
        }
    }
    EconomyScene world(dir.path(), &testing::gameMaster(), c.system);
    world.load();
    EXPECT_EQ(world.save().crntLang, c.expected);
    const auto& table = testing::gameMaster().textMstAssets[static_cast<std::size_t>(c.expected)];
    const TextMst& sample = table.items.front();
    EXPECT_EQ(world.mst().GetText(sample.id), sample.text);
    // The same record, not an equal one: the map points into the table of the expected language.
    EXPECT_EQ(world.mst().textMap.at(sample.id), &sample);
    // The labels draw with that language's face.
    const char* faces[] = {"ja", "en", "zhtw", "ko"};
    // The names stand in LangType order, so a stored 2 gives "zhtw".
    EXPECT_EQ(world.runtime().ui().textLanguage, faces[static_cast<int>(c.expected)]);
}

// In the last three cases the stored language differs from the device's, so falling back to the
// device would fail them. With "en" and 2, for example, the device alone would give English, but
// the expected table is zhtw.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageChoice,
                         ::testing::Values(LanguageCase{"de-DE", -1, LangType::en},
                                           LanguageCase{"ja-JP", -1, LangType::ja},
                                           LanguageCase{"ko-KR", -1, LangType::ko},
                                           LanguageCase{"zh-HK", -1, LangType::zhtw},
                                           LanguageCase{"en", 2, LangType::zhtw},
                                           LanguageCase{"ja", 3, LangType::ko},
                                           LanguageCase{"ja", 1, LangType::en}));

// There is no fallback to another language's table: English is there, yet Korean gets the
// placeholder and a log line for the id.
TEST(LanguageTables, WithoutATableOfTheLanguageEveryTextIsMissing) {
    TempDir dir;
    // Without master data the manager starts with no tables, and the test sets its own.
    EconomyScene world(dir.path(), nullptr);
    TextMstAsset english;
    english.langType = LangType::en;
    english.items = {TextMst{"exhibit", "Exhibit"}};
    world.mst().textMstAssets = {&english};
    world.save().changeLang(static_cast<int>(LangType::ko));
    engine::LogCapture log;
    world.mst().SetLang(LangType::ko);
    EXPECT_TRUE(world.mst().textMap.empty());
    EXPECT_EQ(world.mst().GetText("exhibit"), "NO TEXT");
    EXPECT_TRUE(log.has("No Data In TextMst. [id=exhibit]"));
}

// The counterpart of the test above: the map is replaced once a table for the new language is
// found, so a failed switch leaves the English entries standing instead of clearing them.
TEST(LanguageTables, SwitchingToALanguageWithoutATableKeepsTheCurrentTexts) {
    TempDir dir;
    EconomyScene world(dir.path(), nullptr);
    TextMstAsset english;
    english.langType = LangType::en;
    english.items = {TextMst{"exhibit", "Exhibit"}};
    world.mst().textMstAssets = {&english};
    world.mst().SetLang(LangType::en);
    world.mst().SetLang(LangType::ko);
    EXPECT_EQ(world.mst().textMap.size(), 1u);
    EXPECT_EQ(world.mst().GetText("exhibit"), "Exhibit");
}

// Two rules at once. Within a table the first text of an id is kept and each later one is logged
// with the text that was dropped. Between tables of one language the first is used alone and
// nothing is merged from the second, so "later" stays missing.
TEST(LanguageTables, TheFirstTableOfALanguageWinsAndRepeatsAreReported) {
    TempDir dir;
    EconomyScene world(dir.path(), nullptr);
    TextMstAsset first, second;
    first.langType = second.langType = LangType::en;
    first.items = {TextMst{"hello", "Hello"}, TextMst{"hello", "Hi"}, TextMst{"bye", "Bye"}};
    second.items = {TextMst{"hello", "Howdy"}, TextMst{"later", "Later"}};
    world.mst().textMstAssets = {&first, &second};
    engine::LogCapture log;
    world.mst().SetLang(LangType::en);
    EXPECT_EQ(world.mst().GetText("hello"), "Hello");
    EXPECT_EQ(world.mst().GetText("bye"), "Bye");
    EXPECT_EQ(world.mst().GetText("later"), "NO TEXT");
    EXPECT_TRUE(log.has("textId is conflict. It's ignored after. [textId=hello], [text=Hi]"));
}

TEST(LanguageTables, WithoutMasterDataTheLoadReportsItAndTextsAreMissing) {
    TempDir dir;
    EconomyScene world(dir.path(), nullptr);
    engine::LogCapture log;
    // Called directly, so that only this manager's load runs. Having no master data is logged and
    // survived, and lookups then behave as for any missing text.
    world.mst().OnLoad();
    EXPECT_TRUE(log.has("MstMgr has no master data: the scene must set its tables"));
    EXPECT_EQ(world.mst().GetText("exhibit"), "NO TEXT");
}

// Placeholders may repeat and come in any order. Doubled braces stand for single ones: in "{{0}}
// {0}" the first group becomes the literal "{0}" and the second takes the argument.
TEST(TextFormat, FillsPlaceholdersAndKeepsWhatItCannot) {
    EXPECT_EQ(formatText("{0} / {1}", {"1", "3"}), "1 / 3");
    EXPECT_EQ(formatText("<sprite={0}> +{1}%", {"1", "5"}), "<sprite=1> +5%");
    EXPECT_EQ(formatText("{1}{0}{1}", {"a", "b"}), "bab");
    EXPECT_EQ(formatText("{{0}} {0}", {"x"}), "{0} x");
    // Starts after the good calls, so the count of two below belongs to the two bad ones, one line
    // each: an index past the arguments, and a name that is not a number. Both are left in the
    // text as written.
    engine::LogCapture log;
    EXPECT_EQ(formatText("level {2}", {"a"}), "level {2}");
    EXPECT_EQ(formatText("a {b} c", {"a"}), "a {b} c");
    EXPECT_EQ(log.lines().size(), 2u);
}

// Needs no scene or load, since a fresh SprMgr already holds its sprite names.
TEST(SprMgr, WrongIdsGiveTheEmptySprite) {
    SprMgr sprites;
    EXPECT_EQ(sprites.getAssetSpr(SprMgr::kHeartSprId), "icon_heart");
    engine::LogCapture log;
    EXPECT_EQ(sprites.getAssetSpr(-1), "");
    // The list has nine entries, so its size is the first wrong index, which is why the log line
    // below names 9.
    EXPECT_EQ(sprites.tGetSpr(sprites.assetSpr, static_cast<int>(sprites.assetSpr.size())), "");
    EXPECT_TRUE(log.has("wrong sprite index:-1"));
    EXPECT_TRUE(log.has("wrong sprite index:9"));
    // The list's display name is the given name followed by its number of entries.
    EXPECT_EQ(SpriteList("icons", sprites.assetSpr).listName, "icons 9");
}

}  // namespace
}  // namespace lumenhall
