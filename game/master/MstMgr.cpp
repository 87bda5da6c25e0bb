/*
 * Serves master records by id or index and texts in one current language, as an index of pointers
 * over tables owned elsewhere. setMasterData stores the table addresses and has to run before
 * OnLoad, which first settles the language through SetLang and then fills the id maps. SetLang
 * rebuilds the text map, and changeLang wraps it with storing the setting and telling subscribers.
 * The getters then only read those maps, throwing for unknown records but falling back to a
 * placeholder for unknown texts. translateShown works backwards from displayed text to a text id,
 * using the old language's table and the already switched text map.
 */
#include "game/master/MstMgr.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeParts.h"
#include "engine/ui/UiContext.h"
#include "game/economy/EnumNames.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MasterData.h"
#include "game/master/TextFormat.h"
#include "game/save/SaveMgr.h"

namespace lumenhall {
namespace {

template <class Map, class Value>
void addUnique(Map& map, const std::string& key, Value value, const char* what) {
    // emplace leaves an existing entry alone and reports false, so a repeated id is caught here
    // instead of silently hiding one of the two records.
    if (!map.emplace(key, std::move(value)).second) {
        throw std::invalid_argument(std::string("duplicate ") + what + " id \"" + key +
                                    "\" in the master data");
    }
}

template <class Map>
const auto& lookUp(const Map& map, std::string_view key, const char* what) {
    // The maps compare with std::less<>, so a string_view key is searched without building a
    // string. The returned reference points into the map and lives as long as that entry.
    auto it = map.find(key);
    if (it == map.end())
        throw std::out_of_range(std::string("no ") + what + " with the id \"" + std::string(key) +
                                "\"");
    return it->second;
}

}  // namespace

void MstMgr::setMasterData(const MasterData& data) {
    zodiacMstAsset = &data.zodiacMstAsset;
    plntMstAsset = &data.plntMstAsset;
    plntSpLvMstAssets.clear();
    // Iterates by reference because the address is kept; a by-value loop variable would leave a
    // dangling pointer.
    for (const PlntSpLvMstAsset& table : data.plntSpLvMstAssets)
        plntSpLvMstAssets.push_back(&table);
    textMstAssets.clear();
    for (const TextMstAsset& table : data.textMstAssets) textMstAssets.push_back(&table);
}

LangType MstMgr::firstRunLang(std::string_view systemLanguage) {
    // Subtags in lower case: "zh_Hant_TW.UTF-8" -> zh, hant, tw (the codeset is dropped).
    std::vector<std::string> tags(1);
    // Without a separator find_first_of gives npos and substr keeps the whole name. The list
    // starts with one empty tag, so front() is valid even for an empty name, which ends up as
    // English.
    for (char c : systemLanguage.substr(0, systemLanguage.find_first_of(".@:"))) {
        if (c == '-' || c == '_') {
            tags.emplace_back();
        } else {
            // The cast keeps bytes above 127 from reaching tolower as negative values, which is
            // undefined behaviour.
            tags.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    const std::string& primary = tags.front();
    if (primary == "ja") return LangType::ja;
    if (primary == "ko") return LangType::ko;
    if (primary == "zh") {
        // Scripts are searched through all subtags before any region is looked at, so "zh-Hant-CN"
        // gives zhtw and "zh-Hans-TW" gives en, whatever the region says.
        for (std::size_t i = 1; i < tags.size(); ++i) {
            const std::string& tag = tags[i];
            if (tag == "hant") return LangType::zhtw;
            if (tag == "hans") return LangType::en;  // an explicit script outranks the region
        }
        for (std::size_t i = 1; i < tags.size(); ++i) {
            const std::string& tag = tags[i];
            if (tag == "tw" || tag == "hk" || tag == "mo") return LangType::zhtw;
        }
    }
    return LangType::en;
}

void MstMgr::OnLoad() {
    if (SaveMgr* save = SaveMgr::Instance()) {
        // With no stored setting, the device's language is handed to the save first, so the read
        // of crntLang below covers both cases.
        if (!save->loadLangSetting()) {
            save->changeLang(
                static_cast<int>(firstRunLang(engine::appOf(runtime()).systemLanguage)));
        }
        SetLang(save->crntLang);
    } else {
        SetLang(firstRunLang(engine::appOf(runtime()).systemLanguage));
    }

    if (!zodiacMstAsset || !plntMstAsset) {
        // Every text will read "NO TEXT" and every record lookup fail: say why once, here.
        engine::Log::error("MstMgr has no master data: the scene must set its tables");
        return;
    }
    // The maps keep addresses of elements in the tables' vectors, so those vectors must not grow
    // or be reassigned afterwards. The maps are not cleared here: running this twice on the same
    // tables would throw on the first repeated id.
    for (const ZodiacMst& record : zodiacMstAsset->items)
        addUnique(zodiacMstMap, record.id, &record, "constellation");
    for (const PlntMst& record : plntMstAsset->items)
        addUnique(plntMstMap, record.id, &record, "planet");
    for (const PlntSpLvMstAsset* table : plntSpLvMstAssets) {
        // Keeps the table's own order, which getPrevPlntSpLv and getNextPlntSpLv depend on.
        std::vector<const PlntSpLvMst*> levels;
        for (const PlntSpLvMst& record : table->items) levels.push_back(&record);
        addUnique(PlntSpLvMstMap, table->id, std::move(levels), "special-level table");
    }
}

void MstMgr::SetLang(LangType langType) {
    const TextMstAsset* chosen = nullptr;
    for (const TextMstAsset* table : textMstAssets) {
        if (table->langType == langType) {
            chosen = table;
            break;
        }
    }
    // Leaves before any state is touched, so the previous language, map and number units stay
    // consistent with each other.
    if (!chosen) return;
    crntLang_ = langType;
    // The labels draw with the face of this language (the CJK glyph forms differ).
    for (const auto& [name, value] : EnumNames<LangType>::values) {
        if (value == langType) engine::uiOf(runtime()).textLanguage = std::string(name);
    }
    // Only the index is dropped. References handed out by GetText point into the table records, so
    // they stay valid but still hold the old language's text.
    textMap.clear();
    for (const TextMst& record : chosen->items) {
        // The first record with an id wins and later ones are logged and skipped, unlike the other
        // tables, where a duplicate throws.
        if (!textMap.emplace(record.id, &record).second) {
            engine::Log::error(
                formatText("textId is conflict. It's ignored after. [textId={0}], [text={1}]",
                           {record.id, record.text}));
        }
    }
    // Amounts take this language's units, durations its words.
    UtilityMgr::setNumberLang(langType);
    auto hm = textMap.find(std::string_view("time_hm"));
    auto hms = textMap.find(std::string_view("time_hms"));
    // The two patterns are replaced together or not at all, so they cannot come from different
    // languages.
    if (hm != textMap.end() && hms != textMap.end())
        UtilityMgr::setTimePatterns(hm->second->text, hms->second->text);
}

void MstMgr::changeLang(LangType langType) {
    // crntLang_ already reads ja before any text is loaded, so the empty-map test lets a first
    // switch to ja through.
    if (langType == crntLang_ && !textMap.empty()) return;
    if (SaveMgr* save = SaveMgr::Instance()) save->changeLang(static_cast<int>(langType));
    SetLang(langType);
    // Pushed after the switch so that subscribers fetching texts in response read the new map. It
    // sends crntLang_, the language really in use, which SetLang leaves unchanged when it finds no
    // table.
    langChangedSbj.push(crntLang_);
}

namespace {

// The arguments that fill `pattern` ("{0} and {1}!") to give `text`, or none when it cannot.
// Each argument is the shortest that lets the rest match, which is right for the game's
// patterns, whose placeholders are separated by literal text.
std::optional<std::vector<std::string>> matchPattern(std::string_view pattern,
                                                     std::string_view text) {
    // literals always has one entry more than order: literals[k] stands before placeholder k and
    // the last one closes the pattern. "{0} and {1}!" gives "", " and ", "!" with order 0, 1.
    std::vector<std::string_view> literals{""};
    std::vector<int> order;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
        // Only braces around digits count as a placeholder; "{}" or "{name}" stays literal text.
        if (close != std::string::npos && close > i + 1 &&
            pattern.substr(i + 1, close - i - 1).find_first_not_of("0123456789") ==
                std::string_view::npos) {
            order.push_back(std::stoi(std::string(pattern.substr(i + 1, close - i - 1))));
            literals.emplace_back(pattern.substr(close + 1, 0));
            i = close;
            continue;
        }
        // Grows the current literal by one character as a view into the pattern, without copying.
        // This works because the characters between two placeholders are contiguous.
        std::string_view& last = literals.back();
        last = std::string_view(last.empty() ? pattern.data() + i : last.data(), last.size() + 1);
    }
    if (order.empty())
        return text == pattern ? std::optional(std::vector<std::string>{}) : std::nullopt;
    if (text.substr(0, literals.front().size()) != literals.front()) return std::nullopt;
    std::size_t at = literals.front().size();
    std::vector<std::string> args;
    // Traced for "{0} and {1}!" on "A and B!": " and " is found at 1, so argument 0 is "A" and at
    // becomes 6; the closing "!" sits at 7, so argument 1 is "B".
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string_view next = literals[k + 1];
        std::size_t end = 0;
        // The last argument is anchored to the end of the text, so it may contain the closing
        // literal itself: "Lv {0}!" on "Lv 3!!" gives "3!". The size test keeps the subtraction
        // from wrapping around.
        if (k + 1 == order.size()) {
            if (text.size() < at + next.size() || text.substr(text.size() - next.size()) != next)
                return std::nullopt;
            end = text.size() - next.size();
        } else {
            // Searching from at + 1 gives every argument but the last at least one character.
            // Adjacent placeholders such as "{0}{1}" have no boundary to find, so they never
            // match.
            end = next.empty() ? std::string_view::npos : text.find(next, at + 1);
            if (end == std::string_view::npos) return std::nullopt;
        }
        if (end < at) return std::nullopt;
        const auto index = static_cast<std::size_t>(order[k]);
        // Arguments are stored by placeholder number, not by position: "{1}/{0}" on "3/5" gives
        // "5", "3". Numbers the pattern skips are left as empty strings.
        if (args.size() <= index) args.resize(index + 1);
        args[index] = std::string(text.substr(at, end - at));
        at = end + next.size();
    }
    return args;
}

}  // namespace

// Call this after the switch: `from` is the language being left, while results come from textMap.
// Whole texts are tried first, then patterns, then single lines.
std::optional<std::string> MstMgr::translateShown(const std::string& shown, LangType from) const {
    const TextMstAsset* table = nullptr;
    for (const TextMstAsset* t : textMstAssets) {
        if (t->langType == from) {
            table = t;
            break;
        }
    }
    if (!table || shown.empty()) return std::nullopt;
    // Searches the map directly instead of through GetText, so a missing id yields none rather
    // than a logged error and placeholder text.
    auto inNewLang = [&](const std::string& id) -> std::optional<std::string> {
        auto it = textMap.find(id);
        if (it == textMap.end()) return std::nullopt;
        return it->second->text;
    };
    auto plain = [&](const std::string& text) -> std::optional<std::string> {
        for (const TextMst& record : table->items) {
            // When several ids share one text, the first in table order decides the translation.
            if (record.text == text) return inNewLang(record.id);
        }
        return std::nullopt;
    };
    auto whole = [&](const std::string& text) -> std::optional<std::string> {
        // An exact text goes before the patterns, since a loose pattern could also match it and
        // split it wrongly.
        if (auto found = plain(text)) return found;
        for (const TextMst& record : table->items) {
            if (record.text.find('{') == std::string::npos) continue;
            auto args = matchPattern(record.text, text);
            auto pattern = inNewLang(record.id);
            if (!args || !pattern) continue;
            for (std::string& arg : *args) {
                // Arguments are looked up only as exact texts, so a filled pattern inside another
                // is not translated. Numbers and other unknown arguments are kept as they are.
                if (auto named = plain(arg)) arg = *named;
            }
            return formatText(*pattern, *args);
        }
        return std::nullopt;
    };
    if (auto found = whole(shown)) return found;
    // Lines of texts, as the dialogs announcing features for later join them.
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = shown.find('\n', start);
        // On the last line end is npos, and substr cuts the oversized count to what remains. A
        // single line that cannot be translated makes the whole result none, so languages are
        // never mixed.
        auto line = whole(shown.substr(start, end - start));
        if (!line) return std::nullopt;
        out += *line;
        if (end == std::string::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

const std::string& MstMgr::GetText(std::string_view id) const {
    auto it = textMap.find(id);
    if (it != textMap.end()) return it->second->text;
    engine::Log::error("No Data In TextMst. [id=" + std::string(id) + "]");
    return NO_KEY_TEXT;
}

std::string MstMgr::GetTextFormat(std::string_view id,
                                  const std::vector<std::string>& param) const {
    return formatText(GetText(id), param);
}

const ZodiacMstAsset& MstMgr::zodiacTable() const {
    if (!zodiacMstAsset)
        throw std::logic_error(
            "MstMgr has no constellation table: the scene must set its master data");
    return *zodiacMstAsset;
}

const std::vector<ZodiacMst>& MstMgr::GetZodiacMstList() const {
    return zodiacTable().items;
}

const ZodiacMst& MstMgr::GetZodiacMst(int index) const {
    const auto& items = zodiacTable().items;
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        throw std::out_of_range("no constellation at index " + std::to_string(index));
    }
    return items[static_cast<std::size_t>(index)];
}

const ZodiacMst& MstMgr::GetZodiacMst(std::string_view zodiacId) const {
    return *lookUp(zodiacMstMap, zodiacId, "constellation");
}

std::string MstMgr::getZodiacName(std::string_view zodiacId) const {
    // An id "x" reads the text "zodiac_x". An unknown id gives the placeholder text here, whereas
    // getZodiacDescription throws.
    return GetText(formatText("zodiac_{0}", {std::string(zodiacId)}));
}

std::string MstMgr::getZodiacDescription(std::string_view zodiacId) const {
    GetZodiacMst(zodiacId);  // an unknown constellation is still an error
    return GetText("zodiac_bonus");
}

const PlntMst& MstMgr::GetPlntData(std::string_view plntId) const {
    return *lookUp(plntMstMap, plntId, "planet");
}

const std::vector<const PlntSpLvMst*>& MstMgr::spLevels(std::string_view plntId) const {
    return lookUp(PlntSpLvMstMap, plntId, "special-level table for the planet");
}

std::vector<const PlntSpLvMst*> MstMgr::searchPlntSpLv(int lv, std::string_view plntId) const {
    std::vector<const PlntSpLvMst*> found;
    for (const PlntSpLvMst* record : spLevels(plntId)) {
        if (record->level == lv) found.push_back(record);
    }
    return found;
}

int MstMgr::getPrevPlntSpLv(int lv, std::string_view plntId) const {
    int prev = 1;
    for (const PlntSpLvMst* record : spLevels(plntId)) {
        // Overwrites as it goes, so the ascending order makes the last hit the highest. With
        // levels 10, 25 and 50, lv 30 gives 25, lv 25 gives 25 and lv 5 keeps the starting 1.
        if (record->level <= lv) prev = record->level;
    }
    return prev;
}

int MstMgr::getNextPlntSpLv(int lv, std::string_view plntId) const {
    for (const PlntSpLvMst* record : spLevels(plntId)) {
        // Strictly above, so standing on a special level leads to the following one: with 10, 25
        // and 50, lv 25 gives 50.
        if (record->level > lv) return record->level;
    }
    return -1;
}

std::string MstMgr::getExhibitName(int id) const {
    return GetText("exhibit") + std::to_string(id);
}

std::string MstMgr::getExhibitDescription(int id) const {
    return "Effect Description " + std::to_string(id);
}

}  // namespace lumenhall
