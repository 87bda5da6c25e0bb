/*
 * Turns UTF-8 label text with markup into a flat sequence of styled spans, and converts between
 * UTF-8 and UTF-32. The text is decoded first, so the parser walks whole code points. In one pass,
 * tags change a stack of colours, a stack of sizes and two depth counters, while characters join
 * the last span or open a new one when the current style differs from it. A tag handler that
 * returns false turns its '<' into ordinary text. The plain-text path runs the same parser and
 * encodes the result back, so both agree on what is a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char may hold.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one matching pair of quotes. A lone quote character is left alone, as the size test stops
// it from serving as both ends, and a mismatched pair stays as written.
std::string_view trimQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa".
std::optional<Color> parseHex(std::string_view v) {
    if (v.empty() || v[0] != '#') return std::nullopt;
    v.remove_prefix(1);
    int d[8];
    // This length check must come before the loop, as it keeps the writes within the eight entries
    // of d.
    if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) return std::nullopt;
    for (std::size_t i = 0; i < v.size(); ++i) {
        d[i] = hexDigit(v[i]);
        if (d[i] < 0) return std::nullopt;
    }
    // In the short forms one digit stands for two equal ones, so 8 gives 8 * 17 = 136, the same as
    // 88. In the long forms a pair is joined, so 80 gives 8 * 16 + 0 = 128.
    auto channel = [&](int i) {
        if (v.size() <= 4) return static_cast<float>(d[i] * 17) / 255.0f;
        return static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    };
    bool hasAlpha = v.size() == 4 || v.size() == 8;
    return Color{channel(0), channel(1), channel(2), hasAlpha ? channel(3) : 1.0f};
}

std::optional<Color> parseColor(std::string_view v) {
    v = trimQuotes(v);
    if (auto hex = parseHex(v)) return hex;
    static const std::pair<const char*, Color> kNamed[] = {
        {"black", {0, 0, 0}},
        {"blue", {0, 0, 1}},
        {"green", {0, 0.5f, 0}},
        {"orange", {1, 0.5f, 0}},
        {"purple", {0.63f, 0.125f, 0.94f}},
        {"red", {1, 0, 0}},
        {"white", {1, 1, 1}},
        {"yellow", {1, 1, 0}},
    };
    // The table holds lower-case names, so lowering the input makes the match ignore case.
    std::string name = lower(v);
    for (const auto& [n, c] : kNamed) {
        if (name == n) return c;
    }
    return std::nullopt;
}

// The whole value must be consumed: "12px" stops at the p, so end falls short and the result is
// empty. An out-of-range number is reported through ec.
std::optional<float> parseNumber(std::string_view v) {
    v = trimQuotes(v);
    if (v.empty()) return std::nullopt;
    float out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return out;
}

// Negative indices are refused because -1 in a span marks a sprite that has no index. Quotes are
// trimmed first, so "3" in quotes is still an index.
std::optional<int> parseIndex(std::string_view v) {
    v = trimQuotes(v);
    if (v.empty()) return std::nullopt;
    int out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || end != v.data() + v.size() || out < 0) return std::nullopt;
    return out;
}

// The base colour and size sit at the bottom of their stacks and are never popped, so back() is
// valid throughout. One parser serves one run, since the spans are moved out at the end.
class Parser {
public:
    Parser(Color base, float size) {
        colors_.push_back(base);
        sizes_.push_back(size);
    }

    std::vector<RichText::Span> run(std::u32string_view text, bool markup) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c == '\n') {
                lineBreak();
            } else if (c == '\r') {
                // "\r\n" is one break; a lone CR is dropped.
            } else if (c == '<' && markup) {
                // Stopping at either bracket keeps a stray '<' from swallowing a later tag. In "a
                // < b <b>c" the first search meets the second '<', so the first is shown as text
                // and the second is still tried as a tag.
                std::size_t close = text.find_first_of(U"<>", i + 1);
                if (close != std::u32string_view::npos && text[close] == '>' &&
                    tag(text.substr(i + 1, close - i - 1))) {
                    // Leaves i on the '>', and the loop's increment then steps past it.
                    i = close;
                } else {
                    character(c);
                }
            } else {
                character(c);
            }
        }
        return std::move(spans_);
    }

private:
    // Extends the last span while the style is unchanged. hasColor is compared too, so a colour
    // tag that repeats the base colour still opens its own span.
    void character(char32_t c) {
        bool bold = bold_ > 0, italic = italic_ > 0;
        if (spans_.empty() || spans_.back().kind != RichText::Kind::Text ||
            !(spans_.back().color == colors_.back()) || spans_.back().size != sizes_.back() ||
            spans_.back().bold != bold || spans_.back().italic != italic ||
            spans_.back().hasColor != (colors_.size() > 1)) {
            RichText::Span s = styled(RichText::Kind::Text);
            spans_.push_back(s);
        }
        spans_.back().text.push_back(c);
    }

    // Snapshots the current style. Icons and line breaks carry it as well, so an empty line can
    // take its height from the size in force at its break.
    RichText::Span styled(RichText::Kind kind) const {
        RichText::Span s;
        s.kind = kind;
        s.color = colors_.back();
        s.hasColor = colors_.size() > 1;
        s.size = sizes_.back();
        s.bold = bold_ > 0;
        s.italic = italic_ > 0;
        return s;
    }

    void lineBreak() { spans_.push_back(styled(RichText::Kind::LineBreak)); }

    // Handles one tag (the text between < and >); false leaves it as text.
    bool tag(std::u32string_view inner32) {
        for (char32_t c : inner32) {
            // This also makes the narrowing to char below lossless.
            if (c > 0x7f) return false;  // tags are plain ASCII
        }
        std::string inner(inner32.begin(), inner32.end());
        std::string_view body = inner;
        if (body.empty()) return false;
        if (body[0] == '/') return closing(lower(body.substr(1)));
        if (body[0] == '#') {
            auto c = parseHex(body);
            if (!c) return false;
            colors_.push_back(*c);
            return true;
        }
        // The name ends at the first '=' or space; with neither, the whole body is the name. The
        // rest keeps its delimiter, which is how "size=20" and "sprite index=2" are told apart
        // later.
        std::string name = lower(body.substr(0, body.find_first_of("= ")));
        std::string_view rest = body.substr(std::min(name.size(), body.size()));
        // Without an '=' the value is empty, and the colour and number parsers refuse that, so a
        // bare <color> is shown as text.
        std::string_view value = !rest.empty() && rest[0] == '=' ? rest.substr(1) : "";
        if (name == "br" && rest.empty()) {
            lineBreak();
            return true;
        }
        if ((name == "b" || name == "i") && rest.empty()) {
            // Counting depth instead of setting a flag lets these tags nest: in <b><b>x</b>y</b>
            // the y is still bold.
            ++(name == "b" ? bold_ : italic_);
            return true;
        }
        if (name == "color") {
            auto c = parseColor(value);
            if (!c) return false;
            colors_.push_back(*c);
            return true;
        }
        if (name == "size") {
            bool percent = !value.empty() && value.back() == '%';
            auto n = parseNumber(percent ? value.substr(0, value.size() - 1) : value);
            if (!n || *n <= 0) return false;
            // Percentages refer to the base size, not the enclosing tag: with a base of 36,
            // <size=50%> gives 18 even inside <size=72>.
            sizes_.push_back(percent ? sizes_.front() * *n / 100.0f : *n);
            return true;
        }
        if (name == "sprite") return sprite(rest);
        return false;
    }

    // "<sprite=N>", "<sprite index=N>", "<sprite name=x>", "<sprite="x">".
    bool sprite(std::string_view rest) {
        RichText::Span s = styled(RichText::Kind::Sprite);
        if (!rest.empty() && rest[0] == '=') {
            std::string_view v = rest.substr(1);
            // The index is tried before the name, so a quoted number is an index and other quoted
            // text is a name. An unquoted name is refused in this form.
            if (auto n = parseIndex(v)) {
                s.sprite = *n;
            } else if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) {
                s.spriteName = std::string(trimQuotes(v));
                if (s.spriteName.empty()) return false;
            } else {
                return false;
            }
        } else if (!rest.empty() && rest[0] == ' ') {
            std::string_view attr = rest.substr(1);
            std::size_t eq = attr.find('=');
            if (eq == std::string_view::npos) return false;
            std::string key = lower(attr.substr(0, eq));
            // The value runs to the end of the tag. With "index=3 x=1" the number parser gets "3
            // x=1", fails, and the tag is shown as text.
            std::string_view v = attr.substr(eq + 1);
            if (key == "index") {
                auto n = parseIndex(v);
                if (!n) return false;
                s.sprite = *n;
            } else if (key == "name") {
                s.spriteName = std::string(trimQuotes(v));
                if (s.spriteName.empty()) return false;
            } else {
                return false;
            }
        } else {
            return false;
        }
        spans_.push_back(std::move(s));
        return true;
    }

    // Only the names below are consumed. An unknown closing tag returns false and is shown as
    // written.
    bool closing(const std::string& name) {
        // Closing what is not open is dropped quietly, as the label never
        // showed the opening either.
        if (name == "color") {
            // The size test protects the base entry, which back() relies on.
            if (colors_.size() > 1) colors_.pop_back();
            return true;
        }
        if (name == "size") {
            if (sizes_.size() > 1) sizes_.pop_back();
            return true;
        }
        if (name == "b" || name == "i") {
            int& depth = name == "b" ? bold_ : italic_;
            if (depth > 0) --depth;
            return true;
        }
        return false;
    }

    std::vector<RichText::Span> spans_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    int bold_ = 0;
    int italic_ = 0;
};
}  // namespace

std::vector<RichText::Span> RichText::parse(std::string_view utf8, Color baseColor, float baseSize,
                                            bool markup) {
    // The view passed to the parser points into this local string, which outlives the run; the
    // spans hold their own copies of the text.
    std::u32string text = decodeUtf8(utf8);
    return Parser(baseColor, baseSize).run(text, markup);
}

// Bad input costs one byte at a time: a replacement is written and decoding resumes at the next
// byte. For E2 82 41 the first two bytes give one U+FFFD each, and the 41 survives as 'A'.
std::u32string RichText::decodeUtf8(std::string_view s) {
    std::u32string out;
    // Each code point consumes at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Must run before the continuation bytes are read, as it keeps i + k inside the text.
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            // A sequence cut short by the end of the text.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point that needs each length, indexed by extra. It rejects overlong
        // forms: C0 AF decodes to 0x2F, which is below 0x80.
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;  // resynchronise on the next byte
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string RichText::encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        // Replacing surrogates and out-of-range values before choosing a length keeps the output
        // valid UTF-8.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // The lead byte takes the top four bits and two more bytes take six each, so 0x20AC
            // becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string RichText::plainText(std::string_view utf8) {
    std::u32string out;
    // The colour and size passed here have no effect on the result, as only the kind and text of
    // the spans are read.
    for (const Span& s : parse(utf8, Color::white(), 1)) {
        switch (s.kind) {
            case Kind::Text:
                out += s.text;
                break;
            case Kind::Sprite:
                out.push_back(0xFFFC);
                break;
            case Kind::LineBreak:
                out.push_back('\n');
                break;
        }
    }
    return encodeUtf8(out);
}

}  // namespace engine
