#include "game/master/MstMgr.h"

#include <cctype>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiContext.h"
#include "game/economy/EnumNames.h"
#include "game/master/MasterData.h"
#include "game/master/TextFormat.h"
#include "game/save/SaveMgr.h"

namespace lumenhall {
namespace {

template <class Map, class Value>
void addUnique(Map& map, const std::string& key, Value value, const char* what) {
    if (!map.emplace(key, std::move(value)).second) {
        throw std::invalid_argument(std::string("duplicate ") + what + " id \"" + key +
                                    "\" in the master data");
    }
}

template <class Map>
const auto& lookUp(const Map& map, std::string_view key, const char* what) {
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
    for (const PlntSpLvMstAsset& table : data.plntSpLvMstAssets)
        plntSpLvMstAssets.push_back(&table);
    textMstAssets.clear();
    for (const TextMstAsset& table : data.textMstAssets) textMstAssets.push_back(&table);
}

LangType MstMgr::firstRunLang(std::string_view systemLanguage) {
    const std::string_view primary = systemLanguage.substr(0, systemLanguage.find_first_of("-_"));
    const bool japanese = primary.size() == 2 &&
                          std::tolower(static_cast<unsigned char>(primary[0])) == 'j' &&
                          std::tolower(static_cast<unsigned char>(primary[1])) == 'a';
    return japanese ? LangType::ja : LangType::en;
}

void MstMgr::OnLoad() {
    if (SaveMgr* save = SaveMgr::Instance()) {
        if (!save->loadLangSetting()) {
            save->changeLang(static_cast<int>(firstRunLang(runtime().app().systemLanguage)));
        }
        SetLang(save->crntLang);
    } else {
        SetLang(firstRunLang(runtime().app().systemLanguage));
    }

    if (!zodiacMstAsset || !plntMstAsset) {
        // Every text will read "NO TEXT" and every record lookup fail: say why once, here.
        engine::Log::error("MstMgr has no master data: the scene must set its tables");
        return;
    }
    for (const ZodiacMst& record : zodiacMstAsset->items)
        addUnique(zodiacMstMap, record.id, &record, "constellation");
    for (const PlntMst& record : plntMstAsset->items)
        addUnique(plntMstMap, record.id, &record, "planet");
    for (const PlntSpLvMstAsset* table : plntSpLvMstAssets) {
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
    if (!chosen) return;
    // The labels draw with the face of this language (the CJK glyph forms differ).
    for (const auto& [name, value] : EnumNames<LangType>::values) {
        if (value == langType) runtime().ui().textLanguage = std::string(name);
    }
    textMap.clear();
    for (const TextMst& record : chosen->items) {
        if (!textMap.emplace(record.id, &record).second) {
            engine::Log::error(
                formatText("textId is conflict. It's ignored after. [textId={0}], [text={1}]",
                           {record.id, record.text}));
        }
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
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        throw std::out_of_range("no constellation at index " + std::to_string(index));
    }
    return items[static_cast<std::size_t>(index)];
}

const ZodiacMst& MstMgr::GetZodiacMst(std::string_view zodiacId) const {
    return *lookUp(zodiacMstMap, zodiacId, "constellation");
}

std::string MstMgr::getZodiacName(std::string_view zodiacId) const {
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
        if (record->level <= lv) prev = record->level;
    }
    return prev;
}

int MstMgr::getNextPlntSpLv(int lv, std::string_view plntId) const {
    for (const PlntSpLvMst* record : spLevels(plntId)) {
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
