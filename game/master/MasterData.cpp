/*
 * Loads the JSON tables of a master directory into one MasterData, or stops at the first fault
 * with a one-line error and no object. For a table, readTable has readTableFile parse the text,
 * then runs a table reader that checks fields through ObjectReader and rules that span several
 * items itself. A bad value is thrown as BadValue with its JSON pointer and caught in readTable,
 * which adds the file name. The planets are read before the special levels, because load then
 * checks that every planet has its table.
 */
#include "game/master/MasterData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/util/JsonRead.h"
#include "game/master/AssetDirectory.h"

namespace lumenhall {
namespace {

using nlohmann::json;

// A value that is not what the table needs: where (a JSON pointer) and what is wrong.
struct BadValue : std::runtime_error {
    // The pointer travels apart from the message, so that TableFile::where can put the file name
    // in front of both.
    BadValue(std::string at, const std::string& what)
        : std::runtime_error(what), pointer(std::move(at)) {}
    std::string pointer;
};

// Never returns, so the code after a failed check can rely on the value. An empty pointer means
// the document itself and is shown as "/".
[[noreturn]] void fail(std::string pointer, const std::string& what) {
    throw BadValue(pointer.empty() ? "/" : std::move(pointer), what);
}

// Dumping as JSON escapes quotes and line breaks, so that text from a table cannot break the
// one-line error.
std::string jsonQuoted(std::string_view text) {
    return json(std::string(text)).dump();
}

const char* kindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_float:
            return "a fractional number";
        // Both the signed and the unsigned integer kinds end here. Fractions have their own case
        // so that an integer field holding 1.5 gets a message that tells the difference.
        default:
            return "a number";
    }
}

// Reads one JSON object whose members are exactly `fields`: a member that is missing, or one
// the table does not know (most often a misspelt field), is an error.
class ObjectReader {
public:
    ObjectReader(const json& value, std::string pointer, std::initializer_list<const char*> fields)
        : value_(value), pointer_(std::move(pointer)) {
        if (!value.is_object())
            fail(pointer_, std::string("expected an object, found ") + kindOf(value));
        // Missing fields are looked for before unknown ones, so a misspelt "maxLV" is reported as
        // the missing "maxLv". Once the constructor is done, the listed members are known to
        // exist, and the getters need not test for them.
        for (const char* field : fields) {
            if (!value.contains(field))
                fail(pointer_, std::string("missing field \"") + field + "\"");
        }
        for (const auto& [key, member] : value.items()) {
            const bool known = std::any_of(fields.begin(), fields.end(),
                                           [&](const char* field) { return key == field; });
            if (!known) fail(pointerTo(key), "unknown field " + jsonQuoted(key));
        }
    }

    // The document's own reader has an empty pointer, so its fields become "/items"; those of an
    // element become "/items/2/id".
    std::string pointerTo(std::string_view key) const { return pointer_ + "/" + std::string(key); }
    // Ask only for keys given to the constructor: at() throws the JSON library's own exception for
    // others, and readTable catches only BadValue.
    const json& member(const char* key) const { return value_.at(key); }

    std::string string(const char* key) const {
        const json& v = member(key);
        if (!v.is_string())
            fail(pointerTo(key), std::string("expected a string, found ") + kindOf(v));
        return v.get<std::string>();
    }

    // For ids that other tables or the game look up, where an empty one could match nothing
    // useful.
    std::string id(const char* key) const {
        std::string text = string(key);
        if (text.empty()) fail(pointerTo(key), "expected a non-empty id");
        return text;
    }

    int32_t int32(const char* key) const {
        const json& v = member(key);
        // A number written with a point or an exponent is stored as fractional, so 3.0 is refused
        // here as well.
        if (!v.is_number_integer())
            fail(pointerTo(key), std::string("expected an integer, found ") + kindOf(v));
        // The parser keeps non-negative integers as unsigned and negative ones as signed. Each is
        // compared in its own type: 18446744073709551615 read as int64_t would become -1 and pass
        // the range test.
        if (v.is_number_unsigned()
                ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                : (v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                   v.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
            fail(pointerTo(key), "integer out of the 32-bit range: " + v.dump());
        }
        return static_cast<int32_t>(v.get<int64_t>());
    }

    float float32(const char* key) const {
        const json& v = member(key);
        if (!v.is_number())
            fail(pointerTo(key), std::string("expected a number, found ") + kindOf(v));
        const double d = v.get<double>();
        // Tested while still a double, since converting a value beyond the float range is
        // undefined. The negated form would also refuse a NaN, for which every comparison is
        // false.
        if (!(std::abs(d) <= std::numeric_limits<float>::max())) {
            fail(pointerTo(key), "number out of the 32-bit float range: " + v.dump());
        }
        return static_cast<float>(d);
    }

    // An enumeration stored as its integer; only declared values are accepted.
    template <class E>
    E enumeration(const char* key, int valueCount, const char* enumName) const {
        // Relies on the enum's values running from 0 without gaps; valueCount has to be raised by
        // hand when a value is added. With a count of 2, 0 and 1 pass and 2 is an error.
        const int32_t raw = int32(key);
        if (raw < 0 || raw >= valueCount) {
            fail(pointerTo(key), std::to_string(raw) + " is not a " + enumName + " (0 to " +
                                     std::to_string(valueCount - 1) + ")");
        }
        return static_cast<E>(raw);
    }

    std::vector<std::string> strings(const char* key) const {
        const json& v = member(key);
        if (!v.is_array())
            fail(pointerTo(key), std::string("expected an array of strings, found ") + kindOf(v));
        std::vector<std::string> out;
        // The index goes into the pointer, so the second bad entry of a list reads
        // ".../lockCondParam/1". An empty array is accepted.
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) {
                fail(pointerTo(key) + "/" + std::to_string(i),
                     std::string("expected a string, found ") + kindOf(v[i]));
            }
            out.push_back(v[i].get<std::string>());
        }
        return out;
    }

    // The "items" list of a table, each element read by `readOne(element, pointer)`.
    template <class T, class F>
    std::vector<T> items(F readOne) const {
        // Meant for the reader of a whole document, since itemPointer builds its paths from the
        // root. Order is kept, and an empty list passes; the table readers add their own minimum
        // where they need one.
        const json& v = member("items");
        if (!v.is_array())
            fail(pointerTo("items"), std::string("expected an array, found ") + kindOf(v));
        std::vector<T> out;
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(readOne(v[i], itemPointer(i)));
        return out;
    }

    // Static, so the table readers can name an element in checks made after the items were read.
    static std::string itemPointer(std::size_t index) { return "/items/" + std::to_string(index); }

private:
    // Only a reference: the document in TableFile must outlive the reader, and the getters return
    // copies.
    const json& value_;
    std::string pointer_;
};

bool isDecimalInt(std::string_view text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up, so "12" and "-3" pass while "", "12a", " 12" and "+12" do
    // not. A number beyond 32 bits fails through the error code.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

ZodiacMst readZodiac(const json& value, const std::string& at) {
    ObjectReader r(
        value, at,
        {"id", "lockCondType", "lockCondParam", "costItemType", "bonusItemType", "bonusRate"});
    ZodiacMst z;
    z.id = r.id("id");
    z.lockCondType = r.enumeration<ZodiacLockCondType>("lockCondType", 1, "ZodiacLockCondType");
    z.lockCondParam = r.strings("lockCondParam");
    z.costItemType = r.enumeration<ItemType>("costItemType", 2, "ItemType");
    z.bonusItemType = r.enumeration<ItemType>("bonusItemType", 2, "ItemType");
    z.bonusRate = r.int32("bonusRate");
    // The sky reads the unlocking planet level from element 0.
    if (z.lockCondType == ZodiacLockCondType::PlntLv &&
        (z.lockCondParam.empty() || !isDecimalInt(z.lockCondParam[0]))) {
        // The pointer names element 0 even when the list is empty, as that is where the level
        // belongs.
        fail(r.pointerTo("lockCondParam") + "/0",
             "expected the unlocking planet level as a decimal integer");
    }
    return z;
}

PlntMst readPlnt(const json& value, const std::string& at) {
    ObjectReader r(value, at,
                   {"id", "maxLv", "costFirst", "costRateUp", "effectFirst", "effectRatePlus",
                    "spEachLv", "spRatePlus"});
    PlntMst p;
    p.id = r.id("id");
    p.maxLv = r.int32("maxLv");
    p.costFirst = r.int32("costFirst");
    p.costRateUp = r.float32("costRateUp");
    p.effectFirst = r.int32("effectFirst");
    p.effectRatePlus = r.int32("effectRatePlus");
    p.spEachLv = r.int32("spEachLv");
    p.spRatePlus = r.int32("spRatePlus");
    // Checked after the narrowing to float, so a tiny factor such as 1e-60, which becomes 0, is
    // refused too.
    if (!(p.costRateUp > 0)) fail(r.pointerTo("costRateUp"), "expected a growth factor above 0");
    // The level is divided by this step to count special bonuses; 0 is kept as the value that
    // switches them off.
    if (p.spEachLv < 0)
        fail(r.pointerTo("spEachLv"), "expected 0 (no special bonus) or a positive step");
    return p;
}

PlntSpLvMst readPlntSpLv(const json& value, const std::string& at) {
    ObjectReader r(value, at, {"id", "level", "effType", "effData"});
    PlntSpLvMst s;
    // Read as a plain string, so unlike the other tables' ids this one may be empty.
    s.id = r.string("id");
    s.level = r.int32("level");
    s.effType = r.enumeration<PlntLvlEffType>("effType", 4, "PlntLvlEffType");
    s.effData = r.string("effData");
    return s;
}

TextMst readText(const json& value, const std::string& at) {
    ObjectReader r(value, at, {"id", "text"});
    TextMst t;
    t.id = r.id("id");
    // The text may be empty; only the id may not.
    t.text = r.string("text");
    return t;
}

// "line:column" (both from 1; the column counts characters, not bytes) of a byte offset.
std::string lineColumn(const std::string& text, std::size_t byteOffset) {
    // A parser may stop at the very end of the text, so the offset is held within it.
    byteOffset = std::min(byteOffset, text.size());
    std::size_t line = 1, column = 1;
    // Steps over the bytes before the offset, which leaves the position of the byte at it. For
    // "{", a line break, a blank and "a", offset 3 gives 2:2, the place of the "a".
    for (std::size_t i = 0; i < byteOffset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;  // not a UTF-8 continuation byte
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The part of a parser message after its own "[json.exception...] parse error at line L,
// column C: ", which we replace by the file's name and our own position.
std::string parserReason(const std::string& what) {
    // The first ": " after "column " ends the parser's own position. Messages with no column, such
    // as the one for a number that is too large, lose only the bracketed prefix; anything else is
    // returned whole.
    const std::size_t column = what.find("column ");
    if (column != std::string::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    const std::size_t bracket = what.find("] ");
    return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

// One table file being read; every error it raises names the file.
struct TableFile {
    std::filesystem::path path;
    json document;

    std::string where(const std::string& detail) const { return path.string() + ": " + detail; }
    std::string where(const BadValue& bad) const {
        return path.string() + ": " + bad.pointer + ": " + bad.what();
    }
};

bool readTableFile(const std::filesystem::path& path, TableFile& out, std::string& error) {
    // Set before the first check, because the error texts below are built from it.
    out.path = path;
    std::error_code ec;
    // A directory or other special file under this name is also reported as missing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = out.where("missing file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // A stream that could not be opened has failed without reaching the end, which this tells
    // apart. An empty file gets through and is refused by the parser.
    if (!in && !in.eof()) {
        error = out.where("cannot be read");
        return false;
    }
    const std::string text = buffer.str();
    // nlohmann copies and prints values recursively: a table nested thousands deep would
    // overflow the stack long after this read.
    if (engine::jsonNestingDepth(text) > engine::kMaxJsonDepth) {
        error =
            out.where("nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels");
        return false;
    }
    // parse_error derives from json::exception, so it has to be caught first, or the line and
    // column would be lost.
    try {
        out.document = json::parse(text);
    } catch (const json::parse_error& e) {
        // `byte` is one past the character that stopped the parser.
        const std::size_t at = e.byte > 0 ? static_cast<std::size_t>(e.byte) - 1 : 0;
        error = path.string() + ":" + lineColumn(text, at) +
                ": syntax error: " + parserReason(e.what());
        return false;
    } catch (const json::exception& e) {
        // A number beyond a double (1e400) and whatever else the parser refuses.
        error = out.where(parserReason(e.what()));
        return false;
    }
    return true;
}

// Pairs the language a table must declare with the ending of its file name. load reads them in
// this order, which becomes the order of textMstAssets; all four files are required.
constexpr std::array<std::pair<LangType, const char*>, 4> kLanguages{{
    {LangType::ja, "ja"},
    {LangType::en, "en"},
    {LangType::zhtw, "zhtw"},
    {LangType::ko, "ko"},
}};

// The ids the rest of the game names: the sky maps these to indices 0, 1 and 2.
constexpr std::array<const char*, 3> kFirstConstellations{"Cassiopeia", "Capricorn", "Virgo"};
// plnt.json must contain this id, or the load fails.
constexpr const char* kGamePlanet = "normal";
// What follows the prefix in a file name is the planet's id; the directory search, the id check
// and the missing-file error all depend on that.
constexpr std::string_view kSpLvPrefix = "plnt_sp_lv_";

void readZodiacTable(const TableFile& file, ZodiacMstAsset& table) {
    ObjectReader r(file.document, "", {"items"});
    table.items = r.items<ZodiacMst>(readZodiac);
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < table.items.size(); ++i) {
        // insert reports false for an id already in the set, so the error points at the later of
        // the two.
        if (!seen.insert(table.items[i].id).second) {
            fail(ObjectReader::itemPointer(i) + "/id",
                 "duplicate constellation id " + jsonQuoted(table.items[i].id));
        }
    }
    // Only the first three places are fixed; further constellations may have any unused id. The
    // length is tested inside the loop, so a wrong id at the front is reported before a list that
    // is too short.
    for (std::size_t i = 0; i < kFirstConstellations.size(); ++i) {
        if (i >= table.items.size()) {
            fail("/items", "expected at least " + std::to_string(kFirstConstellations.size()) +
                               " constellations, found " + std::to_string(table.items.size()));
        }
        if (table.items[i].id != kFirstConstellations[i]) {
            fail(ObjectReader::itemPointer(i) + "/id",
                 std::string("the sky expects \"") + kFirstConstellations[i] +
                     "\" at this index, found " + jsonQuoted(table.items[i].id));
        }
    }
}

void readPlntTable(const TableFile& file, PlntMstAsset& table) {
    ObjectReader r(file.document, "", {"items"});
    table.items = r.items<PlntMst>(readPlnt);
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < table.items.size(); ++i) {
        if (!seen.insert(table.items[i].id).second) {
            fail(ObjectReader::itemPointer(i) + "/id",
                 "duplicate planet id " + jsonQuoted(table.items[i].id));
        }
    }
    // The loop above has put every id in the set, so this needs no second search.
    if (!seen.contains(kGamePlanet))
        fail("/items", std::string("no planet with the id \"") + kGamePlanet + "\"");
}

void readPlntSpLvTable(const TableFile& file, const std::string& planetFromName,
                       PlntSpLvMstAsset& table) {
    ObjectReader r(file.document, "", {"id", "items"});
    table.id = r.id("id");
    // plnt_sp_lv_normal.json has to say "normal". load matches tables to planets by the id inside
    // the table, and tying it to the file name also keeps two tables from claiming the same
    // planet.
    if (table.id != planetFromName) {
        fail("/id", "the file names the planet " + jsonQuoted(planetFromName) +
                        " but the table says " + jsonQuoted(table.id));
    }
    table.items = r.items<PlntSpLvMst>(readPlntSpLv);
    // The previous/next special-level queries walk the list in order.
    for (std::size_t i = 1; i < table.items.size(); ++i) {
        // Comparing neighbours is enough to prove the whole list ascends. Equal levels fail too:
        // 5, 10, 10 is refused at /items/2/level with "10 follows 10". An empty or single-entry
        // list passes.
        if (table.items[i].level <= table.items[i - 1].level) {
            fail(ObjectReader::itemPointer(i) + "/level",
                 "special levels must ascend: " + std::to_string(table.items[i].level) +
                     " follows " + std::to_string(table.items[i - 1].level));
        }
    }
}

void readTextTable(const TableFile& file, LangType expected, TextMstAsset& table) {
    ObjectReader r(file.document, "", {"langType", "items"});
    // The value is first held to the declared range, then compared with the language of the file
    // name, so a text file copied under the wrong name is caught.
    table.langType = r.enumeration<LangType>("langType", 4, "LangType");
    if (table.langType != expected) {
        fail("/langType", "the file is for language " + std::to_string(static_cast<int>(expected)) +
                              " but the table says " +
                              std::to_string(static_cast<int>(table.langType)));
    }
    // A repeated id is tolerated here: the language switch keeps the first and logs the rest.
    table.items = r.items<TextMst>(readText);
}

// Runs `read` on the file, turning a bad value into a one-line error naming the file.
template <class F>
bool readTable(const std::filesystem::path& path, std::string& error, F read) {
    // Owns the parsed document for as long as `read` runs; what `read` keeps must be a copy.
    TableFile file;
    if (!readTableFile(path, file, error)) return false;
    try {
        // A failing reader may leave its table partly filled. load then returns null, so such a
        // table never reaches the game.
        read(file);
    } catch (const BadValue& bad) {
        error = file.where(bad);
        return false;
    }
    return true;
}

std::vector<std::filesystem::path> specialLevelFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty range and so no files.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kSpLvPrefix) && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the order of the tables, and which bad file is
    // reported first, the same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::filesystem::path MasterData::assetDirectory() {
    // Searches afresh on every call and drops the source and the warning; callers that want those
    // use findAssetDirectory.
    return findAssetDirectory().path;
}

std::unique_ptr<MasterData> MasterData::load(const std::filesystem::path& masterDir,
                                             std::string& error) {
    // Filled step by step and handed out only when everything has passed. `error` is written on
    // failure only, so the null result is the sign to go by.
    std::unique_ptr<MasterData> data(new MasterData());
    std::error_code ec;
    if (!std::filesystem::is_directory(masterDir, ec)) {
        error = masterDir.string() + ": no master-data directory";
        return nullptr;
    }

    if (!readTable(masterDir / "zodiac.json", error,
                   [&](const TableFile& f) { readZodiacTable(f, data->zodiacMstAsset); })) {
        return nullptr;
    }
    if (!readTable(masterDir / "plnt.json", error,
                   [&](const TableFile& f) { readPlntTable(f, data->plntMstAsset); })) {
        return nullptr;
    }

    for (const std::filesystem::path& path : specialLevelFiles(masterDir)) {
        const std::string stem = path.stem().string();
        // Cannot run past the end: the prefix has no dot, so the stem still begins with it. A name
        // that is the prefix alone gives an empty planet, which readPlntSpLvTable refuses.
        const std::string planet = stem.substr(kSpLvPrefix.size());
        PlntSpLvMstAsset table;
        if (!readTable(path, error,
                       [&](const TableFile& f) { readPlntSpLvTable(f, planet, table); }))
            return nullptr;
        // A table for a planet that plnt.json does not list is kept as well; only the opposite
        // case, checked next, is an error.
        data->plntSpLvMstAssets.push_back(std::move(table));
    }
    // Every planet needs its special levels: the planet menu's level bar is drawn from them.
    for (const PlntMst& planet : data->plntMstAsset.items) {
        const bool found =
            std::any_of(data->plntSpLvMstAssets.begin(), data->plntSpLvMstAssets.end(),
                        [&](const PlntSpLvMstAsset& t) { return t.id == planet.id; });
        if (!found) {
            // Names the very file that would have to be added, for example plnt_sp_lv_normal.json
            // for the planet "normal".
            error = (masterDir / (std::string(kSpLvPrefix) + planet.id + ".json")).string() +
                    ": missing file (the special levels of planet " + jsonQuoted(planet.id) + ")";
            return nullptr;
        }
    }

    for (const auto& [lang, suffix] : kLanguages) {
        TextMstAsset table;
        const std::filesystem::path path = masterDir / (std::string("text_") + suffix + ".json");
        // The expected language goes along with the file, so the name and the table's langType are
        // checked against each other.
        if (!readTable(path, error, [&](const TableFile& f) { readTextTable(f, lang, table); }))
            return nullptr;
        data->textMstAssets.push_back(std::move(table));
    }
    return data;
}

}  // namespace lumenhall
