/*
 * Checks how text is divided between a Latin and a CJK face, which code points no face can draw,
 * and how rasterised runs measure up. Strings are handled as UTF-32: missingCodePoints looks for
 * gaps, splitRuns cuts a string into runs of one face, and rasterize turns a run into RGBA pixels.
 * The language passed to open or setLanguage selects the regional CJK face, so it affects both
 * coverage and shapes. The last test exercises the UTF-8 conversion by itself.
 */
#include "platform/sdl/TextRasterizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "platform/DemoScene.h"

namespace platform {
namespace {

class TextRasterizerTest : public ::testing::Test {
protected:
    // EXPECT_TRUE records the reason for a failure but does not stop the test, so callers can
    // receive null and must assert before using the result.
    std::unique_ptr<TextRasterizer> open(const std::string& language) {
        std::string error;
        auto t = TextRasterizer::open(language, error);
        EXPECT_TRUE(t) << error;
        return t;
    }
};

TEST_F(TextRasterizerTest, TheFourScriptsHaveEveryGlyph) {
    auto text = open("ja");
    ASSERT_TRUE(text);
    // One Japanese rasterizer has to cover the Chinese and Korean samples as well.
    for (const char* sample : {"Lumenhall", "ルーメンホール 星の博物館", "星空博物館",
                               "별빛 박물관", "0123456789,.%+ 。、「」…"}) {
        EXPECT_TRUE(text->missingCodePoints(utf8ToUtf32(sample)).empty()) << sample;
    }
}

// Every text the game ships, in the faces its language opens: no code point without a glyph.
// Rich-text tags are left in (their letters are Latin); the ideographic space and the
// punctuation of each script are where a face would fall short.
TEST_F(TextRasterizerTest, EveryShippedTextHasGlyphsInItsLanguagesFaces) {
    for (const char* lang : {"ja", "en", "zhtw", "ko"}) {
        SCOPED_TRACE(lang);
        auto text = open(lang);
        ASSERT_TRUE(text);
        const std::filesystem::path file = std::filesystem::path(LUMENHALL_ASSET_DIR) / "master" /
                                           ("text_" + std::string(lang) + ".json");
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        const nlohmann::json table = nlohmann::json::parse(in);
        // With an empty table the loop below would pass without checking anything.
        ASSERT_FALSE(table.at("items").empty());
        for (const auto& item : table.at("items")) {
            const std::string shown = item.at("text").get<std::string>();
            EXPECT_TRUE(text->missingCodePoints(utf8ToUtf32(shown)).empty())
                << item.at("id").get<std::string>() << ": " << shown;
        }
    }
}

TEST_F(TextRasterizerTest, TheDemoLabelsHaveEveryGlyph) {
    auto text = open("ja");
    ASSERT_TRUE(text);
    for (const DemoLabel& d : kDemoLabels)
        EXPECT_TRUE(text->missingCodePoints(utf8ToUtf32(d.markup)).empty()) << d.markup;
}

TEST_F(TextRasterizerTest, CodePointsNoFaceHasAreReportedOnce) {
    auto text = open("en");
    ASSERT_TRUE(text);
    std::u32string s = U"a\U0001F600b\U0001F600\U000E0001";  // an emoji twice, a tag character
    auto missing = text->missingCodePoints(s);
    // The string holds three uncovered characters but only two distinct ones, so the repeated
    // emoji is listed once.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0], U'\U0001F600');
    engine::LogCapture capture;
    text->reportMissing(s);
    // The second call must log nothing new: the rasterizer remembers what it has reported from one
    // call to the next, which keeps both counts at 1.
    text->reportMissing(s);
    EXPECT_EQ(capture.count("Text: no font has U+1F600"), 1);
    EXPECT_EQ(capture.count("Text: no font has U+E0001"), 1);
    // Nothing can draw them, so they are left out of the runs rather than drawn as boxes.
    auto runs = text->splitRuns(s);
    // Dropping the emoji does not cut the run: the letters on either side share the Latin face and
    // join up.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, U"ab");
}

TEST_F(TextRasterizerTest, SplitsRunsByFaceKeepingSpacesWithTheirNeighbours) {
    auto text = open("ja");
    ASSERT_TRUE(text);
    // A space stays with the run before it, whichever face that is. Starts count code points in
    // the source string: "Hi " fills 0 to 2, the CJK run begins at 3 and "ok" at 6.
    auto runs = text->splitRuns(U"Hi 星空 ok");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].face, FontFace::Latin);
    EXPECT_EQ(runs[0].text, U"Hi ");
    EXPECT_EQ(runs[1].face, FontFace::Cjk);
    EXPECT_EQ(runs[1].text, U"星空 ");
    EXPECT_EQ(runs[1].start, 3u);
    EXPECT_EQ(runs[2].face, FontFace::Latin);
    EXPECT_EQ(runs[2].text, U"ok");
    EXPECT_EQ(runs[2].start, 6u);
}

TEST_F(TextRasterizerTest, LanguagePicksTheRegionalCjkFace) {
    struct Case {
        const char* language;
        const char* family;
    };
    const Case cases[] = {{"ja", "Noto Sans CJK JP"},
                          {"zhtw", "Noto Sans CJK TC"},
                          {"zh-TW", "Noto Sans CJK TC"},
                          {"ko", "Noto Sans CJK KR"},
                          {"en", "Noto Sans CJK JP"}};
    // One rasterizer goes through all the rows, so each switch must replace the face before it:
    // "en" has to return from the Korean face to the Japanese one.
    auto text = open("ja");
    ASSERT_TRUE(text);
    for (const Case& c : cases) {
        EXPECT_TRUE(text->setLanguage(c.language)) << c.language;
        EXPECT_EQ(text->cjkFamily(), c.family) << c.language;
    }
}

TEST_F(TextRasterizerTest, RegionalFacesDrawTheSameCharacterDifferently) {
    // 骨 has different shapes in Japanese and Traditional Chinese: the face choice shows.
    auto ja = open("ja");
    auto tc = open("zhtw");
    ASSERT_TRUE(ja && tc);
    TextRun run{FontFace::Cjk, U"骨", 0};
    RunImage a = ja->rasterize(run, 64), b = tc->rasterize(run, 64);
    // An empty image would differ from any drawn one, so the comparison below could pass without
    // this check.
    ASSERT_FALSE(a.rgba.empty());
    EXPECT_NE(a.rgba, b.rgba);
}

TEST_F(TextRasterizerTest, RasterisedRunsHaveInkAndSensibleMetrics) {
    auto text = open("ko");
    ASSERT_TRUE(text);
    for (TextRun run :
         {TextRun{FontFace::Latin, U"Lumenhall", 0}, TextRun{FontFace::Cjk, U"별빛 박물관", 0}}) {
        RunImage image = text->rasterize(run, 48);
        ASSERT_GT(image.width, 0);
        EXPECT_GT(image.height, 40);
        EXPECT_GT(image.ascent, 30);
        EXPECT_LT(image.ascent, image.height);
        int inked = 0;
        // Starting at 3 in steps of 4 reads the alpha byte of each RGBA pixel, counting those more
        // than about half covered.
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) inked += image.rgba[i] > 128;
        EXPECT_GT(inked, 200);
        // The drawn width matches the measured one (kerning included).
        EXPECT_NEAR(text->runWidth(run, 48), image.width, 1.0f);
    }
    // At size 100 the bounds read as percentages of the font size.
    LineMetrics m = text->lineMetrics(100);
    EXPECT_GT(m.ascent, 90);
    EXPECT_GT(m.descent, 15);
    EXPECT_FLOAT_EQ(m.lineHeight, m.ascent + m.descent);
    EXPECT_GT(text->advance(U'W', 100), text->advance(U'i', 100));
    EXPECT_NEAR(text->advance(U'星', 100), 100, 1);  // CJK ideographs are one em wide
}

TEST(Utf8, RoundTripsAndReplacesBadBytes) {
    // One character for each UTF-8 length, from one byte to four.
    std::u32string s = U"a\u00e9\u661f\U0001F600";
    EXPECT_EQ(utf8ToUtf32(utf32ToUtf8(s)), s);
    // The literal is split because "\xffb" would be read as a single hex escape. The byte 0xFF
    // never occurs in valid UTF-8, so it becomes one U+FFFD and decoding goes on at "b".
    EXPECT_EQ(utf8ToUtf32("a\xff"
                          "b"),
              U"a\uFFFDb");
    // These are the first two of the three bytes of U+661F. Each stray byte gets its own
    // replacement, not one for the whole broken sequence.
    EXPECT_EQ(utf8ToUtf32("\xe6\x98"), U"\uFFFD\uFFFD");  // cut short
}

}  // namespace
}  // namespace platform
