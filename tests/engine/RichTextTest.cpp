/*
 * Checks the two stages that turn marked-up text into lines, mostly through tables of cases.
 * RichText::parse turns markup into styled spans, and TextLayout::build arranges such spans into
 * positioned lines. describe and lineTexts flatten the two results into short strings, so a case
 * can state what it expects as plain literals. White at size 10 is the base style for parsing, and
 * fixedMetrics stands in for a real font with round widths, so positions can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace {

using namespace engine;
using Kind = RichText::Kind;

// Spans as a compact string: text in quotes, [sprite], / for a break, with a
// colour or size marker where the style is not the base one.
std::string describe(const std::vector<RichText::Span>& spans) {
    std::string out;
    for (const auto& s : spans) {
        if (!out.empty()) out += " ";
        switch (s.kind) {
            case Kind::Text:
                out += "\"" + RichText::encodeUtf8(s.text) + "\"";
                break;
            case Kind::Sprite:
                // An index below zero means the sprite was given by name, so the heart case prints
                // [heart] while index 8 prints [8].
                out += "[" + (s.sprite >= 0 ? std::to_string(s.sprite) : s.spriteName) + "]";
                break;
            case Kind::LineBreak:
                out += "/";
                break;
        }
        if (s.hasColor) {
            char buf[32];
            // Adding 0.5 before truncating rounds to the nearest byte; without it a channel parsed
            // from hex 80 could print as 7f if the float falls just under 128.
            std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", int(s.color.r * 255 + 0.5f),
                          int(s.color.g * 255 + 0.5f), int(s.color.b * 255 + 0.5f),
                          int(s.color.a * 255 + 0.5f));
            out += buf;
        }
        // The 10 has to match the base size given to parse, or plain text would gain a size
        // marker. 50% of that base is 5 and prints @5.
        if (s.size != 10) out += "@" + std::to_string(int(s.size));
        if (s.bold) out += "b";
    }
    return out;
}

struct ParseCase {
    const char* markup;
    const char* spans;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, TagsBecomeStylesIconsAndBreaks) {
    EXPECT_EQ(describe(RichText::parse(GetParam().markup, Color::white(), 10)), GetParam().spans);
}

// In the nested colour case, closing red returns to #112233 and not to the base, so open styles
// behave as a stack. Test names use the index because googletest allows no punctuation such as the
// markup contains.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"<sprite=0> 1.23a", "[0] \" 1.23a\""},
        ParseCase{"<sprite=0> <#f00>120</color>", "[0] \" \" \"120\"#ff0000ff"},
        ParseCase{"<sprite=1> +5%", "[1] \" +5%\""},
        ParseCase{"<#00ff0080>half</color>", "\"half\"#00ff0080"},
        ParseCase{"<color=#112233>a<color=red>b</color>c</color>d",
                  "\"a\"#112233ff \"b\"#ff0000ff \"c\"#112233ff \"d\""},
        ParseCase{"<color=\"yellow\">y</color>", "\"y\"#ffff00ff"},
        ParseCase{"a<size=20>b</size><size=50%>c</size>", "\"a\" \"b\"@20 \"c\"@5"},
        ParseCase{"<b>bold</b> plain", "\"bold\"b \" plain\""},
        ParseCase{"one\ntwo<br>three", "\"one\" / \"two\" / \"three\""},
        ParseCase{"<sprite name=\"heart\">", "[heart]"}, ParseCase{"<sprite index=8>", "[8]"},
        // Unknown or malformed tags stay as text; closing what is not open is dropped.
        ParseCase{"<unknown>x", "\"<unknown>x\""}, ParseCase{"<sprite=abc>", "\"<sprite=abc>\""},
        ParseCase{"<sprite=-1>", "\"<sprite=-1>\""}, ParseCase{"<#ggg>x", "\"<#ggg>x\""},
        ParseCase{"<color=nope>x", "\"<color=nope>x\""}, ParseCase{"<size=0>x", "\"<size=0>x\""},
        ParseCase{"a < b > c", "\"a < b > c\""},
        ParseCase{"1 <2 <#f00>3", "\"1 <2 \" \"3\"#ff0000ff"}, ParseCase{"open <", "\"open <\""},
        ParseCase{"</color>x</size>", "\"x\""}, ParseCase{"<>", "\"<>\""},
        ParseCase{"<spriteé=1>", "\"<spriteé=1>\""}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST(RichText, BadUtf8ShowsReplacementCharactersAndNeverStopsTheText) {
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, the b, c and d would be read as part of the escapes before them.
    std::string bad =
        "a\xff"
        "b\xe3\x81"
        "c\xed\xa0\x80"
        "d\xe3";
    // Each undecodable byte gives one replacement character: one for ff, two for the cut-off e3
    // 81, three for the encoded surrogate ed a0 80, one for the final e3.
    EXPECT_EQ(RichText::decodeUtf8(bad), U"a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFDd\uFFFD");
    EXPECT_EQ(RichText::decodeUtf8("日本語 한국어"), U"日本語 한국어");
    EXPECT_EQ(RichText::encodeUtf8(U"日本語 ok"), "日本語 ok");
    // In plain text a sprite becomes U+FFFC, whose UTF-8 bytes are ef bf bc, and a break tag
    // becomes a newline.
    EXPECT_EQ(RichText::plainText("<sprite=0> <#f00>12</color><br>x"), "\xEF\xBF\xBC 12\nx");
}

// Every Latin character 5 units wide and every CJK character 10 at size 10;
// icons square.
FontMetrics fixedMetrics() {
    FontMetrics m;
    m.advance = [](char32_t c, float size, bool) { return c >= 0x1100 ? size : size * 0.5f; };
    m.ascent = 0.8f;
    m.descent = 0.2f;
    m.lineHeight = 1.2f;
    return m;
}

std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) {
        std::u32string text;
        for (const auto& run : line.runs) {
            if (run.kind == Kind::Sprite) {
                text += U"[]";
            } else {
                text += run.text;
            }
        }
        // Spaces left hanging at a wrap are not drawn content; trim them for the check.
        while (!text.empty() && text.back() == U' ') text.pop_back();
        out.push_back(RichText::encodeUtf8(text));
    }
    return out;
}

TextLayout layoutOf(const std::string& markup, float width, TextAlignH h = TextAlignH::Left) {
    TextLayout::Settings s;
    s.width = width;
    s.height = 100;
    s.alignH = h;
    return TextLayout::build(RichText::parse(markup, Color::white(), 10), s, fixedMetrics());
}

struct WrapCase {
    const char* name;
    const char* markup;
    float width;
    std::vector<std::string> lines;
};

class TextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, LinesBreakWhereTheScriptAllows) {
    EXPECT_EQ(lineTexts(layoutOf(GetParam().markup, GetParam().width)), GetParam().lines);
}

// "the quick" takes 45 of 50 units and adding " brown" would need 75, so the break falls at the
// space. In MixedScripts "Lv 10 " takes 30 and the next character 10 more, which exceeds 35. The
// ten-character Chinese text would fill lines of 4, 4 and 2, so the last line gets a third
// character from the one above.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrap,
    ::testing::Values(
        WrapCase{"LatinByWord", "the quick brown fox", 50, {"the quick", "brown fox"}},
        WrapCase{"LatinLongWordByCharacter", "abcdefghijkl", 25, {"abcde", "fghij", "kl"}},
        WrapCase{"NoWrapWhenItFits", "short", 100, {"short"}},
        WrapCase{"JapaneseByCharacter",
                 "星空の博物館へようこそ",
                 40,
                 {"星空の博", "物館へよ", "うこそ"}},
        // "。" may not start a line: the character before it comes down too.
        // ... and the last line, "お" alone, takes a character from the line above.
        WrapCase{"ClosingPunctuationStaysBehind", "あいう。えお", 30, {"あい", "う。", "えお"}},
        WrapCase{"NoLastLineOfTwoWhenTheLineAboveCanGiveOne",
                 "歡迎來到星空博物館。",
                 40,
                 {"歡迎來到", "星空博", "物館。"}},
        // "「" may not end a line and "」" may not start one.
        WrapCase{"BracketsStayWithTheirText", "あい「うえ」", 30, {"あい", "「う", "え」"}},
        WrapCase{"KoreanAtSpaces", "별이 빛나고 있어요.", 50, {"별이", "빛나고", "있어요."}},
        WrapCase{
            "AKoreanWordLongerThanTheLineByCharacter", "박물관입니다", 30, {"박물관", "입니다"}},
        WrapCase{"MixedScripts", "Lv 10 星座", 35, {"Lv 10", "星座"}},
        WrapCase{"HardBreaks", "a\n\nb<br>c", 100, {"a", "", "b", "c"}},
        WrapCase{"IconsWrapLikeCharacters", "<sprite=0><sprite=1><sprite=0>", 25, {"[][]", "[]"}},
        WrapCase{"ZeroWidthNeverWraps", "the quick brown fox", 0, {"the quick brown fox"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TextLayout, RunsCarryPositionsStylesAndIcons) {
    TextLayout t = layoutOf("<sprite=0> <#f00>12</color>", 100);
    ASSERT_EQ(t.lines.size(), 1u);
    const auto& runs = t.lines[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].kind, Kind::Sprite);
    EXPECT_EQ(runs[0].sprite, 0);
    EXPECT_FLOAT_EQ(runs[0].x, 0);
    EXPECT_FLOAT_EQ(runs[0].width, 10);
    // The icon sits inside the line, centred on the text.
    EXPECT_GE(runs[0].top, t.lines[0].top);
    EXPECT_LE(runs[0].top + runs[0].height, t.lines[0].top + t.lines[0].height);
    EXPECT_EQ(runs[1].utf8, " ");
    EXPECT_FLOAT_EQ(runs[1].x, 10);
    EXPECT_EQ(runs[2].utf8, "12");
    EXPECT_TRUE(runs[2].hasColor);
    EXPECT_EQ(runs[2].color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(runs[2].x, 15);
    // glyphX counts from the start of its run, which itself lies at 15. The extra parentheses keep
    // the macro from splitting the braces at their comma.
    EXPECT_EQ(runs[2].glyphX, (std::vector<float>{0, 5}));
    EXPECT_FLOAT_EQ(t.lines[0].baseline, 1 + 8);  // half leading 1, ascent 8
    EXPECT_FLOAT_EQ(t.width, 25);
}

TEST(TextLayout, AlignmentAndSpacingMoveTheLines) {
    // Four letters are 20 wide, so centring leaves (100 - 20) / 2 = 40 on the left and right
    // alignment 80. A run's x already includes that offset.
    EXPECT_FLOAT_EQ(layoutOf("abcd", 100, TextAlignH::Center).lines[0].x, 40);
    EXPECT_FLOAT_EQ(layoutOf("abcd", 100, TextAlignH::Right).lines[0].runs[0].x, 80);

    TextLayout::Settings s;
    s.width = 100;
    s.height = 100;
    s.alignV = TextAlignV::Middle;
    s.lineSpacing = 50;       // half a font size between lines
    s.characterSpacing = 10;  // one unit after each character
    TextLayout t =
        TextLayout::build(RichText::parse("ab\ncd", Color::white(), 10), s, fixedMetrics());
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_FLOAT_EQ(t.lines[1].top - t.lines[0].top, 12 + 5);
    // Line spacing goes between lines and not after the last, so the block is 29 high and centring
    // in 100 puts its top at 35.5.
    EXPECT_FLOAT_EQ(t.height, 12 + 5 + 12);
    EXPECT_FLOAT_EQ(t.lines[0].top, (100 - t.height) / 2);
    EXPECT_EQ(t.lines[0].runs[0].glyphX, (std::vector<float>{0, 6}));
}

TEST(TextLayout, BiggerTextMakesATallerLine) {
    TextLayout t = layoutOf("a<size=20>B</size>\nc", 100);
    ASSERT_EQ(t.lines.size(), 2u);
    // The largest text on the line sets its height, 20 * 1.2 = 24, and the next line starts right
    // below it.
    EXPECT_FLOAT_EQ(t.lines[0].height, 24);
    EXPECT_FLOAT_EQ(t.lines[1].top, 24);
    EXPECT_FLOAT_EQ(t.lines[0].runs[1].size, 20);
}

}  // namespace
