// Every text the game shows exists in all four languages with the same placeholders, and
// switching the stored language selects that language's table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "game/master/MstMgr.h"
#include "game/master/TextFormat.h"
#include "tests/game/EconomyScene.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

using testing::EconomyScene;
using testing::readFile;
using testing::TempDir;

const std::filesystem::path kSourceDir = std::filesystem::path(LUMENHALL_ASSET_DIR).parent_path();

// The text ids the game's code names: every literal id passed to a text lookup or to the
// view's message and dialog calls, and the constellation names it builds from the table.
std::set<std::string> textIdsTheCodeUses() {
    const std::regex call(
        R"re(\b(GetText|GetTextFormat|showMsgFromId|showMsgFromIdFormat|showDialogFromId|showDialogFromIdFormat)\(\s*"([A-Za-z0-9_]+)")re");
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir / "game")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string source = readFile(entry.path());
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call);
             it != std::sregex_iterator(); ++it) {
            ids.insert((*it)[2].str());
        }
    }
    for (const ZodiacMst& zodiac : testing::gameMaster().zodiacMstAsset.items)
        ids.insert("zodiac_" + zodiac.id);
    return ids;
}

// The ids the text list of the master data documents (the first column of its tables).
std::set<std::string> textIdsTheListNames() {
    const std::string list = readFile(kSourceDir / "assets" / "master" / "TEXT_IDS.md");
    const std::regex row(R"(^\| `([A-Za-z0-9_]+)` \|)", std::regex::multiline);
    std::set<std::string> ids;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), row);
         it != std::sregex_iterator(); ++it) {
        ids.insert((*it)[1].str());
    }
    return ids;
}

// "{0}", "{1}" and the rich-text sprite tags of a text, which every language must share.
std::multiset<std::string> markers(const std::string& text) {
    static const std::regex marker(R"(\{[0-9]+\}|<sprite=[^>]*>)");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker);
         it != std::sregex_iterator(); ++it) {
        out.insert(it->str());
    }
    return out;
}

const char* kLangNames[] = {"ja", "en", "zhtw", "ko"};

TEST(LocalisedText, EveryIdTheCodeUsesResolvesInAllFourLanguages) {
    const std::set<std::string> ids = textIdsTheCodeUses();
    ASSERT_TRUE(ids.contains("money_not_enough"));  // the walk found the code
    ASSERT_TRUE(ids.contains("shard_not_enough"));
    ASSERT_TRUE(ids.contains("zodiac_Cassiopeia"));

    TempDir dir;
    EconomyScene world(dir.path());
    world.load();
    for (int lang = 0; lang < 4; ++lang) {
        world.mst().SetLang(static_cast<LangType>(lang));
        engine::LogCapture log;
        for (const std::string& id : ids) {
            EXPECT_NE(world.mst().GetText(id), MstMgr::NO_KEY_TEXT)
                << id << " in " << kLangNames[lang];
        }
        EXPECT_TRUE(log.lines().empty()) << kLangNames[lang];
    }
}

TEST(LocalisedText, EveryListedIdIsInEveryTableWithTheSamePlaceholders) {
    const std::set<std::string> listed = textIdsTheListNames();
    ASSERT_GT(listed.size(), 30u);
    for (const std::string& id : textIdsTheCodeUses())
        EXPECT_TRUE(listed.contains(id)) << id << " is not listed";

    const auto& tables = testing::gameMaster().textMstAssets;
    std::map<std::string, const TextMst*> english;
    for (const TextMst& t : tables[static_cast<std::size_t>(LangType::en)].items)
        english[t.id] = &t;
    for (const std::string& id : listed)
        EXPECT_TRUE(english.contains(id)) << id << " has no English text";

    for (const auto& table : tables) {
        const char* lang = kLangNames[static_cast<int>(table.langType)];
        std::set<std::string> seen;
        for (const TextMst& text : table.items) {
            EXPECT_TRUE(seen.insert(text.id).second) << text.id << " twice in " << lang;
            EXPECT_FALSE(text.text.empty()) << text.id << " in " << lang;
            auto en = english.find(text.id);
            if (en == english.end()) {
                ADD_FAILURE() << text.id << " is in " << lang << " but not in en";
                continue;
            }
            EXPECT_EQ(markers(text.text), markers(en->second->text)) << text.id << " in " << lang;
            // Composite formatting must leave nothing unfilled or stray.
            engine::LogCapture log;
            formatText(text.text, {"1", "2", "3", "4"});
            EXPECT_TRUE(log.lines().empty()) << text.id << " in " << lang << ": " << text.text;
        }
        EXPECT_EQ(seen.size(), english.size()) << lang;
    }
}

TEST(LocalisedText, SwitchingTheStoredLanguageSelectsThatTable) {
    TempDir dir;
    std::string previous;
    for (int lang : {0, 1, 2, 3, 1}) {
        {
            EconomyScene settings(dir.path());
            settings.save().changeLang(lang);  // as the debug menu stores it before reloading
        }
        EconomyScene world(dir.path());
        world.load();
        EXPECT_EQ(static_cast<int>(world.save().crntLang), lang);
        const std::string name = world.mst().getZodiacName("Cassiopeia");
        const auto& table = testing::gameMaster().textMstAssets[static_cast<std::size_t>(lang)];
        for (const TextMst& t : table.items) {
            if (t.id == "zodiac_Cassiopeia") {
                EXPECT_EQ(name, t.text) << kLangNames[lang];
            }
        }
        EXPECT_NE(name, previous);
        previous = name;
    }
}

}  // namespace
}  // namespace lumenhall
