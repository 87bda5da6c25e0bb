// Switching the language while the game runs: every label the player can see is written
// again in the new language at once, the labels draw with that language's face, and the
// choice is kept for the next start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "game/master/MstMgr.h"
#include "game/save/SaveMgr.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/EconomyScene.h"
#include "tests/support/GameData.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

// Kana marks Japanese and Hangul Korean, while Han characters occur in both Japanese and Chinese
// and cannot tell those two apart.
enum class Script { Kana, Han, Hangul };

// Decodes the text into code points and reports whether at least one lies in the script's range.
// It expects well-formed UTF-8.
bool hasScript(const std::string& utf8, Script script) {
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // otherwise four.
        const int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        // The mask drops the length bits of the lead byte. For E3 81 82, n is 3 and the mask 0x0F,
        // which leaves 3; adding six bits from each following byte gives 0xC1 and then 0x3042, a
        // Kana character.
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        // The size check keeps a sequence cut off at the end of the string from being read past
        // it.
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        text += cp;
        i += static_cast<std::size_t>(n);
    }
    for (char32_t c : text) {
        switch (script) {
            case Script::Kana:
                if (c >= 0x3040 && c <= 0x30FF) return true;
                break;
            case Script::Han:
                if (c >= 0x4E00 && c <= 0x9FFF) return true;
                break;
            case Script::Hangul:
                if (c >= 0xAC00 && c <= 0xD7AF) return true;
                break;
        }
    }
    return false;
}

// The labels of the interface that are shown, with their texts.
std::vector<const engine::Label*> shownLabels(engine::Runtime& rt) {
    std::vector<const engine::Label*> labels;
    for (engine::Scene* scene : rt.scenes().loadedScenes()) {
        for (const auto& object : scene->objects()) {
            // An object can be active itself and still be hidden by an inactive parent, so the
            // whole chain counts.
            if (!object->activeInHierarchy()) continue;
            for (const auto& component : object->components()) {
                const auto* label = dynamic_cast<const engine::Label*>(component.get());
                if (label && label->enabled() && !label->text().empty()) labels.push_back(label);
            }
        }
    }
    return labels;
}

TEST(LanguageSwitch, RewritesEveryShownLabelAtOnceAndIsKept) {
    testing::GameWorld world;
    world.start();
    ASSERT_TRUE(world.started());
    ViewMgr* view = ViewMgr::Instance();
    MstMgr* mst = MstMgr::Instance();
    view->setMenuUI(MenuType::Zodiac);
    world.seconds(1);

    auto before = shownLabels(world.runtime());
    // Makes sure there is Japanese text to replace; without it the checks for absent scripts could
    // pass on a nearly empty screen.
    int japanese = 0;
    for (const engine::Label* label : before) japanese += hasScript(label->text(), Script::Kana);
    ASSERT_GE(japanese, 5) << "the menu and the top UI start in Japanese";

    struct Case {
        LangType lang;
        const char* face;
        std::vector<Script> absent;
    };
    // Each switch starts from the language before it, so Hangul left in the Chinese round would be
    // a label missed after Korean. Chinese itself uses Han, which is why that script is not listed
    // there.
    for (const Case& c : {Case{LangType::en, "en", {Script::Kana, Script::Han, Script::Hangul}},
                          Case{LangType::ko, "ko", {Script::Kana, Script::Han}},
                          Case{LangType::zhtw, "zhtw", {Script::Kana, Script::Hangul}}}) {
        // No frame runs between the switch and the checks, so the labels must be rewritten within
        // this call.
        mst->changeLang(c.lang);
        EXPECT_EQ(world.runtime().ui().textLanguage, c.face);
        for (const engine::Label* label : shownLabels(world.runtime())) {
            for (Script s : c.absent) {
                EXPECT_FALSE(hasScript(label->text(), s))
                    << c.face << ": " << label->object().name() << " still reads \""
                    << label->text() << "\"";
            }
        }
        // The script check only finds leftovers; this one compares each registered label with the
        // exact text for its id.
        for (const UITextInfo& info : view->uITextInfos) {
            EXPECT_EQ(info.textLabel->text(), mst->GetText(info.textId)) << info.textId;
        }
    }

    world.restart();
    world.start();
    // The device is Japanese, so zhtw can only come from the saved choice.
    EXPECT_EQ(MstMgr::Instance()->crntLang(), LangType::zhtw);
    EXPECT_EQ(SaveMgr::Instance()->crntLang, LangType::zhtw);
}

TEST(LanguageSwitch, AFinishedTextIsWrittenAgainFromWhatItWasMadeOf) {
    testing::TempDir dir;
    testing::EconomyScene world(dir.path(), &testing::gameMaster(), "ja");
    world.load();
    MstMgr& mst = world.mst();
    // The inserted name is itself a translated text, so it has to be recognised inside the
    // sentence and translated too.
    const std::string named = mst.GetTextFormat("tutorial_8", {mst.getZodiacName("Cassiopeia")});
    const std::string lines = mst.GetText("prepare_content") + "\n" + mst.GetText("prepare_shop");
    const std::string goal = mst.GetTextFormat("tutorial_1", {"16842"});
    // From here on the three strings are in the old language, which is why translateShown is told
    // the language they were written in.
    mst.SetLang(LangType::ko);
    EXPECT_EQ(mst.translateShown(named, LangType::ja),
              mst.GetTextFormat("tutorial_8", {mst.getZodiacName("Cassiopeia")}));
    // Two texts joined by a line break match no single entry, so the parts have to be translated
    // one by one.
    EXPECT_EQ(mst.translateShown(lines, LangType::ja),
              mst.GetText("prepare_content") + "\n" + mst.GetText("prepare_shop"));
    EXPECT_EQ(mst.translateShown(goal, LangType::ja), mst.GetTextFormat("tutorial_1", {"16842"}));
    // A bare amount comes from no text entry, and nullopt reports that there is nothing to
    // translate.
    EXPECT_EQ(mst.translateShown("12.30a", LangType::ja), std::nullopt);
    EXPECT_EQ(mst.translateShown(mst.GetText("ui_ok"), LangType::ja), std::nullopt)
        << "a Korean text is not a Japanese one";
}

}  // namespace
}  // namespace lumenhall
