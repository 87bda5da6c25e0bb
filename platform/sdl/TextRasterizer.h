#pragma once
// Text through SDL2_ttf: Noto Sans for Latin and the Noto Sans CJK face of the
// current language (JP for ja, TC for zhtw, KR for ko, SC for zh-CN).
// Does: find and open the faces, choose a face for each code point (SDL2_ttf has
// no fallback of its own) and split text into runs by face, glyph and line metrics,
// rasterise a run into straight-alpha RGBA (white ink, alpha = coverage), report
// code points no face has.
// Does not: lay text out (the engine's rich-text layout does, with these metrics),
// upload textures or cache them (GlRenderer does).

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

enum class FontFace : int { Latin = 0, Cjk = 1 };
inline constexpr int kFontFaceCount = 2;

struct TextRun {
    FontFace face = FontFace::Latin;
    std::u32string text;
    std::size_t start = 0;  // index of the first code point in the text it was split from
};

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

struct LineMetrics {
    float ascent = 0;      // pixels above the baseline (the tallest face)
    float descent = 0;     // pixels below the baseline, positive
    float lineHeight = 0;  // baseline to baseline
};

// One rasterised run: white ink with coverage in alpha, straight alpha, top row first.
struct RunImage {
    int width = 0, height = 0;
    int ascent = 0;  // pixels from the top of the image to the baseline
    std::vector<uint8_t> rgba;
};

class TextRasterizer {
public:
    // Opens the faces for `language` ("ja", "en", "zhtw", "ko", or a system code
    // such as "zh-TW"); on failure returns none with `error` naming what is missing.
    static std::unique_ptr<TextRasterizer> open(const std::string& language, std::string& error);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // Switches the CJK face to the one for `language`; false (and no change) if it cannot.
    bool setLanguage(const std::string& language);
    const std::string& cjkFamily() const { return cjkFamily_; }
    // Moves whenever a different CJK face is opened, so images of CJK runs can be
    // told apart by the face that drew them (the same code point differs by region).
    uint64_t cjkGeneration() const { return cjkGeneration_; }

    // The face that draws `cp`, or none (-1) when no face has it.
    int faceFor(char32_t cp) const;
    std::vector<TextRun> splitRuns(std::u32string_view text) const;
    // Code points of `text` that no face provides (each once, in order of appearance).
    std::vector<char32_t> missingCodePoints(std::u32string_view text) const;

    // Metrics at a pixel size (sizes are rounded to whole pixels, at least 1).
    // Bold steps by the regular advances (see boldOverhang).
    float advance(char32_t cp, float pixelSize, bool bold = false);
    // How much wider a run is drawn in bold than its advances add up to.
    float boldOverhang(float pixelSize);
    LineMetrics lineMetrics(float pixelSize);
    // The run's width as it will be rasterised (kerning included).
    float runWidth(const TextRun& run, float pixelSize, TextStyle style = {});

    RunImage rasterize(const TextRun& run, float pixelSize, TextStyle style = {});

    // Logs "Text: no font has U+XXXX" the first time each missing code point is met.
    void reportMissing(std::u32string_view text);

private:
    TextRasterizer() = default;
    // The face at a size with the style set (styles are per font object in SDL2_ttf).
    TTF_Font* font(FontFace face, int pixelSize, TextStyle style = {});
    bool openCjk(const std::string& language);

    std::string latinPath_;
    std::string cjkPath_;
    long cjkIndex_ = 0;
    std::string cjkFamily_;
    uint64_t cjkGeneration_ = 0;
    // A face at one size, to answer "does the face have this code point".
    TTF_Font* probe_[kFontFaceCount] = {nullptr, nullptr};
    struct SizedFont {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    // (face, pixel size) -> font; the least recently used go past kMaxSizedFonts
    // (a tween on a font size would otherwise open a face per pixel size).
    std::map<std::pair<int, int>, SizedFont> sized_;
    uint64_t uses_ = 0;
    std::set<char32_t> reported_;
    bool ttfStarted_ = false;
};

// UTF-8 <-> UTF-32; malformed bytes become U+FFFD.
std::u32string utf8ToUtf32(std::string_view text);
std::string utf32ToUtf8(std::u32string_view text);

// "ja", "zhtw" ... -> the Noto Sans CJK family that draws that language's glyph forms.
const char* cjkFamilyFor(const std::string& language);

}  // namespace platform
