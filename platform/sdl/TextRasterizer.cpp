/*
 * Finds the Latin and CJK font files, picks a face for each code point, and measures or draws runs
 * of text in that face. Two small probe fonts answer which face has a glyph, while a bounded cache
 * of sized fonts does the measuring and drawing. Text is first split into runs by face; each run
 * is then converted to UTF-8 and handed to SDL2_ttf. Changing the language replaces the CJK probe
 * and drops the CJK fonts in the cache. Measuring and drawing share that cache and set styles on
 * its fonts, so these calls change state even when they only return a number.
 */
#include "platform/sdl/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace platform {
namespace {

// Debian's paths first; the others are where other distributions put the same files.
const char* const kLatinPaths[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/google-noto/NotoSans-Regular.ttf",
};
const char* const kCjkPaths[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
};
// Noto Sans CJK collections hold ten faces (five regions, proportional and mono).
constexpr long kMaxCollectionFaces = 16;
// The probes are asked only for coverage and family name, which do not depend on size; font() also
// falls back on them when a sized font cannot be opened.
constexpr int kProbeSize = 32;
constexpr std::size_t kMaxSizedFonts = 24;

bool exists(const char* path) {
    if (SDL_RWops* rw = SDL_RWFromFile(path, "rb")) {
        SDL_RWclose(rw);
        return true;
    }
    return false;
}

// Rounds halves up, so 12.5 becomes 13, and lifts anything that rounds to 0 or less to 1. Nearby
// sizes such as 19.6 and 20.3 thus share one cached font.
int pixels(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// Spaces, digits and ASCII punctuation stay in the run they sit in when its face
// has them, so "ルーメンホール 星" is one run, not three.
bool isNeutral(char32_t cp) {
    // Setting bit 0x20 folds capitals onto small letters ('Z' 0x5A becomes 'z' 0x7A), so one range
    // test excludes both cases. ASCII control characters count as neutral too.
    return cp < 0x80 && !((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
}

}  // namespace

// Lower-casing first lets "zh-TW" and "zh-tw" match the same entry. Korean is matched by prefix,
// so "ko-KR" works while a longer word that merely starts with "ko" does not. The result is a
// string literal and needs no freeing.
const char* cjkFamilyFor(const std::string& language) {
    std::string l;
    for (char c : language) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l == "zhtw" || l == "zh-tw" || l == "zh_tw" || l == "zh-hant") return "Noto Sans CJK TC";
    if (l == "zh-hk" || l == "zh_hk") return "Noto Sans CJK HK";
    if (l == "zh" || l == "zh-cn" || l == "zh_cn" || l == "zh-hans") return "Noto Sans CJK SC";
    if (l == "ko" || l.rfind("ko-", 0) == 0 || l.rfind("ko_", 0) == 0) return "Noto Sans CJK KR";
    return "Noto Sans CJK JP";  // Japanese, and the CJK text of every other language
}

std::unique_ptr<TextRasterizer> TextRasterizer::open(const std::string& language,
                                                     std::string& error) {
    // Owned from the start, so each early return below runs the destructor, which closes what was
    // opened and calls TTF_Quit only if TTF_Init succeeded.
    std::unique_ptr<TextRasterizer> t(new TextRasterizer());
    // TTF_Init and TTF_Quit are counted, so each rasteriser holds one reference.
    if (TTF_Init() != 0) {
        error = std::string("SDL2_ttf: ") + TTF_GetError();
        return nullptr;
    }
    t->ttfStarted_ = true;
    // The first path that exists wins, so the order of the list is the order of preference.
    for (const char* p : kLatinPaths)
        if (t->latinPath_.empty() && exists(p)) t->latinPath_ = p;
    for (const char* p : kCjkPaths)
        if (t->cjkPath_.empty() && exists(p)) t->cjkPath_ = p;
    if (t->latinPath_.empty()) {
        error = "Noto Sans is not installed (Debian package fonts-noto-core)";
        return nullptr;
    }
    if (t->cjkPath_.empty()) {
        error = "Noto Sans CJK is not installed (Debian package fonts-noto-cjk)";
        return nullptr;
    }
    t->probe_[0] = TTF_OpenFont(t->latinPath_.c_str(), kProbeSize);
    if (!t->probe_[0]) {
        error = "cannot open " + t->latinPath_ + ": " + TTF_GetError();
        return nullptr;
    }
    if (!t->openCjk(language)) {
        error = std::string("no face \"") + cjkFamilyFor(language) + "\" in " + t->cjkPath_;
        return nullptr;
    }
    return t;
}

TextRasterizer::~TextRasterizer() {
    for (auto& [key, f] : sized_) TTF_CloseFont(f.font);
    for (TTF_Font* f : probe_)
        if (f) TTF_CloseFont(f);
    // TTF_Quit is reference counted against TTF_Init.
    if (ttfStarted_) TTF_Quit();
}

// Walks the faces of the collection until one reports the wanted family name, and stops at the
// first index that does not open. The old probe is closed only after a match, so a failed search
// leaves face, index, family and generation as they were. Asking for the family already open
// returns early without moving the generation, which keeps images made with it valid.
bool TextRasterizer::openCjk(const std::string& language) {
    const char* family = cjkFamilyFor(language);
    if (probe_[1] && cjkFamily_ == family) return true;
    for (long index = 0; index < kMaxCollectionFaces; ++index) {
        TTF_Font* f = TTF_OpenFontIndex(cjkPath_.c_str(), kProbeSize, index);
        if (!f) break;
        const char* name = TTF_FontFaceFamilyName(f);
        if (name && std::strcmp(name, family) == 0) {
            if (probe_[1]) TTF_CloseFont(probe_[1]);
            probe_[1] = f;
            cjkIndex_ = index;
            cjkFamily_ = family;
            ++cjkGeneration_;
            // Sized CJK fonts of the previous language go; Latin ones stay.
            for (auto it = sized_.begin(); it != sized_.end();) {
                if (it->first.first == static_cast<int>(FontFace::Cjk)) {
                    TTF_CloseFont(it->second.font);
                    it = sized_.erase(it);
                } else {
                    ++it;
                }
            }
            return true;
        }
        TTF_CloseFont(f);
    }
    return false;
}

bool TextRasterizer::setLanguage(const std::string& language) {
    return openCjk(language);
}

// The style is not part of the key: regular, bold and italic share one font object, restyled on
// each request. A returned pointer therefore keeps its style only until the next call for the same
// face and size, and a later call may close it to make room, so it must not be stored.
TTF_Font* TextRasterizer::font(FontFace face, int pixelSize, TextStyle style) {
    auto key = std::make_pair(static_cast<int>(face), pixelSize);
    auto setStyle = [&](TTF_Font* f) {
        int wanted = (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
        // Setting a style flushes SDL2_ttf's glyph cache, so only when it changes.
        if (TTF_GetFontStyle(f) != wanted) TTF_SetFontStyle(f, wanted);
        return f;
    };
    if (auto found = sized_.find(key); found != sized_.end()) {
        found->second.lastUse = ++uses_;
        return setStyle(found->second.font);
    }
    // Evicting before the new font is opened keeps the map at 24 entries or fewer, and the font
    // about to be returned can never be the one chosen.
    if (sized_.size() >= kMaxSizedFonts) {
        auto oldest = std::min_element(
            sized_.begin(), sized_.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        sized_.erase(oldest);
    }
    TTF_Font* f = face == FontFace::Latin
                      ? TTF_OpenFont(latinPath_.c_str(), pixelSize)
                      : TTF_OpenFontIndex(cjkPath_.c_str(), pixelSize, cjkIndex_);
    if (!f) {
        engine::Log::error(std::string("Text: cannot open a font at ") + std::to_string(pixelSize) +
                           " px: " + TTF_GetError());
        // The probe stands in at its own 32 px. It is not added to sized_, since the destructor
        // closes both sets and would close it twice.
        return probe_[static_cast<int>(face)];
    }
    // Light hinting keeps CJK strokes even without bending the Latin shapes.
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    sized_.emplace(key, SizedFont{f, ++uses_});
    return setStyle(f);
}

// Latin is tried first, so a code point both faces have goes to Latin unless splitRuns keeps it in
// a CJK run.
int TextRasterizer::faceFor(char32_t cp) const {
    for (int face = 0; face < kFontFaceCount; ++face) {
        if (probe_[face] && TTF_GlyphIsProvided32(probe_[face], static_cast<Uint32>(cp)))
            return face;
    }
    return -1;
}

// For "星 A" the star opens a CJK run at 0, the space joins it if the CJK face has one, and A opens
// a Latin run at 2. A code point without a face is left out but does not end the run, so positions
// inside a run's text can lag behind the source text after such a gap.
std::vector<TextRun> TextRasterizer::splitRuns(std::u32string_view text) const {
    std::vector<TextRun> runs;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char32_t cp = text[index];
        int face = faceFor(cp);
        if (face < 0) continue;  // nothing can draw it; reportMissing() says so
        if (!runs.empty()) {
            TextRun& last = runs.back();
            int lastFace = static_cast<int>(last.face);
            bool stays =
                face == lastFace ||
                (isNeutral(cp) && TTF_GlyphIsProvided32(probe_[lastFace], static_cast<Uint32>(cp)));
            if (stays) {
                last.text += cp;
                continue;
            }
        }
        runs.push_back(TextRun{static_cast<FontFace>(face), std::u32string(1, cp), index});
    }
    return runs;
}

std::vector<char32_t> TextRasterizer::missingCodePoints(std::u32string_view text) const {
    std::vector<char32_t> missing;
    for (char32_t cp : text) {
        if (cp == U'\n' || cp == U'\r' || cp == U'\t') continue;
        if (faceFor(cp) < 0 && std::find(missing.begin(), missing.end(), cp) == missing.end())
            missing.push_back(cp);
    }
    return missing;
}

void TextRasterizer::reportMissing(std::u32string_view text) {
    for (char32_t cp : missingCodePoints(text)) {
        // insert() reports whether the code point was new, so text drawn every frame logs it once
        // and not every time.
        if (!reported_.insert(cp).second) continue;
        char line[64];
        std::snprintf(line, sizeof line, "Text: no font has U+%04X", static_cast<unsigned>(cp));
        engine::Log::error(line);
    }
}

float TextRasterizer::advance(char32_t cp, float pixelSize, bool /*bold*/) {
    int face = faceFor(cp);
    // Zero width agrees with splitRuns, which leaves such a code point out of the drawing.
    if (face < 0) return 0;
    // SDL2_ttf's bold is the regular outline made thicker: a run of bold text steps from
    // glyph to glyph by the regular advances and is then wider once, by boldOverhang. (The
    // bold glyph metrics add that overhang to every glyph, which is not how a run is drawn.)
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(font(static_cast<FontFace>(face), pixels(pixelSize)),
                           static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) != 0)
        return 0;
    return static_cast<float>(adv);
}

// Both calls to font() return the same object in different styles, so the regular width has to be
// measured before the second call makes it bold. One letter is enough, because the thickening
// widens a run once, whatever its length.
float TextRasterizer::boldOverhang(float pixelSize) {
    int regular = 0, bold = 0, h = 0;
    TTF_SizeUTF8(font(FontFace::Latin, pixels(pixelSize)), "l", &regular, &h);
    TTF_SizeUTF8(font(FontFace::Latin, pixels(pixelSize), {true, false}), "l", &bold, &h);
    return static_cast<float>(std::max(0, bold - regular));
}

LineMetrics TextRasterizer::lineMetrics(float pixelSize) {
    LineMetrics m;
    for (int face = 0; face < kFontFaceCount; ++face) {
        TTF_Font* f = font(static_cast<FontFace>(face), pixels(pixelSize));
        m.ascent = std::max(m.ascent, static_cast<float>(TTF_FontAscent(f)));
        // SDL2_ttf gives the descent as a negative number below the baseline; the sign is turned
        // so the deepest face wins the maximum.
        m.descent = std::max(m.descent, static_cast<float>(-TTF_FontDescent(f)));
    }
    // The CJK face's ascent already carries generous leading; no extra gap on top.
    m.lineHeight = m.ascent + m.descent;
    return m;
}

float TextRasterizer::runWidth(const TextRun& run, float pixelSize, TextStyle style) {
    int w = 0, h = 0;
    std::string utf8 = utf32ToUtf8(run.text);
    if (TTF_SizeUTF8(font(run.face, pixels(pixelSize), style), utf8.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Failure at any step returns an image with zero size and no pixels, so callers need to check the
// size before using it.
RunImage TextRasterizer::rasterize(const TextRun& run, float pixelSize, TextStyle style) {
    RunImage image;
    TTF_Font* f = font(run.face, pixels(pixelSize), style);
    std::string utf8 = utf32ToUtf8(run.text);
    if (utf8.empty()) return image;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return image;  // a run of spaces only has no ink
    // RGBA32 is R, G, B, A in memory on any host, which is what GL reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.ascent = TTF_FontAscent(f);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    // Copied row by row because a surface's pitch may include padding after the last pixel, while
    // the image's rows are packed at width * 4 bytes.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(
            &image.rgba[static_cast<std::size_t>(y) * image.width * 4],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(image.width) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

// The lead byte gives the sequence length. A bad lead, a sequence cut off by the end of the text
// or a wrong continuation byte yields one U+FFFD and skips a single byte, so decoding picks up
// again at the next good character: C3 41 gives U+FFFD and then A.
std::u32string utf8ToUtf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int length = b < 0x80           ? 1
                     : (b >> 5) == 0x6  ? 2
                     : (b >> 4) == 0xE  ? 3
                     : (b >> 3) == 0x1E ? 4
                                        : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. For E6 98
        // 9F that is 6, then 0x198, then 0x661F, as each continuation byte adds six bits.
        char32_t cp = length == 1 ? b : b & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Each branch writes the shortest form for its range, with the top bits in the lead byte and six
// bits in each byte after it: U+661F becomes E6 98 9F. Values are not checked, so the caller must
// pass valid code points.
std::string utf32ToUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace platform
