#pragma once
// Master lookup and localised texts. The tables come from MasterData (scene settings, set by
// the "Main" scene); OnLoad indexes them, and every map points at the tables' own records.
// The text map holds one language at a time, chosen by the stored language setting.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/reactive/EventStream.h"
#include "game/core/Enums.h"
#include "game/core/SingletonBehaviour.h"
#include "game/master/MstAsset.h"

namespace lumenhall {

class MasterData;

// Lets the text map be searched with a string_view, without making a string per lookup.
struct TextIdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const noexcept {
        return std::hash<std::string_view>{}(id);
    }
};

class MstMgr : public SingletonBehaviour<MstMgr> {
public:
    static inline const std::string NO_KEY_TEXT = "NO TEXT";

    // Scene settings: the loaded tables (owned by MasterData, alive for the whole run).
    const ZodiacMstAsset* zodiacMstAsset = nullptr;
    const PlntMstAsset* plntMstAsset = nullptr;
    std::vector<const PlntSpLvMstAsset*> plntSpLvMstAssets;
    std::vector<const TextMstAsset*> textMstAssets;
    // Sets the four settings above from the loaded master data.
    void setMasterData(const MasterData& data);

    std::map<std::string, const ZodiacMst*, std::less<>> zodiacMstMap;
    std::map<std::string, const PlntMst*, std::less<>> plntMstMap;
    std::map<std::string, std::vector<const PlntSpLvMst*>, std::less<>> PlntSpLvMstMap;
    std::unordered_map<std::string, const TextMst*, TextIdHash, std::equal_to<>>
        textMap;  // the current language only

    // The language a first run starts in, from the device's language tag or locale name:
    // "ja", "ja-JP" -> ja; "ko", "ko-KR" -> ko; Traditional Chinese ("zh-TW", "zh_HK",
    // "zh-MO", "zh-Hant", "zh-Hant-CN") -> zhtw; anything else, Simplified Chinese
    // included, -> en.
    static LangType firstRunLang(std::string_view systemLanguage);

    // Picks the language (first run: from the device, and stores it), then indexes the
    // tables. A duplicate constellation, planet or special-level table id throws
    // std::invalid_argument: the data is broken and the load stops there. Without tables
    // (a scene that set none) it logs an error and every text reads "NO TEXT".
    void OnLoad();
    // Switches the text map to the first table of that language; without one, nothing changes.
    void SetLang(LangType langType);
    // The player's choice of language, at run time: stores it as the setting, switches the
    // texts (and the face the labels draw with) and tells OnLangChanged, so every shown label
    // is written again in the new language. No restart. The language already shown: nothing.
    void changeLang(LangType langType);
    // The language of the text map (the stored setting once OnLoad has run).
    LangType crntLang() const { return crntLang_; }
    engine::Observable<LangType> OnLangChanged() const { return langChangedSbj.asObservable(); }
    engine::EventStream<LangType> langChangedSbj;

    // A text shown in `from` written in the current language: a text of that table, or one
    // built from such a pattern with its {0}, {1}... filled (arguments that are themselves
    // texts, such as a constellation's name, are written anew too), or lines of such texts.
    // None when it is not one of the game's texts (a number, an icon, a player's input).
    std::optional<std::string> translateShown(const std::string& shown, LangType from) const;

    // The text of `id` in the current language; "NO TEXT" (with an error logged) when missing.
    const std::string& GetText(std::string_view id) const;
    std::string GetTextFormat(std::string_view id, const std::vector<std::string>& param) const;

    // Lookups by an id or index that is not in the tables throw std::out_of_range: callers
    // pass only ids and indices taken from the tables and the game's fixed ids.
    const std::vector<ZodiacMst>& GetZodiacMstList() const;
    const ZodiacMst& GetZodiacMst(int index) const;
    const ZodiacMst& GetZodiacMst(std::string_view zodiacId) const;
    std::string getZodiacName(std::string_view zodiacId) const;
    // Every constellation shares the description "zodiac_bonus".
    std::string getZodiacDescription(std::string_view zodiacId) const;
    const PlntMst& GetPlntData(std::string_view plntId) const;

    // Special levels of a planet, by the level bar's rules (the records ascend by level).
    std::vector<const PlntSpLvMst*> searchPlntSpLv(int lv, std::string_view plntId) const;
    int getPrevPlntSpLv(int lv, std::string_view plntId) const;  // 1 when none is at or below
    int getNextPlntSpLv(int lv, std::string_view plntId) const;  // -1 when none is above
    // The museum's track has no special levels yet.
    int getPrevMuseumSpLv(int /*lv*/) const { return 1; }
    int getNextMuseumSpLv(int /*lv*/) const { return -1; }

    std::string getExhibitName(int id) const;
    std::string getExhibitDescription(int id) const;

private:
    LangType crntLang_ = LangType::ja;
    const std::vector<const PlntSpLvMst*>& spLevels(std::string_view plntId) const;
    const ZodiacMstAsset& zodiacTable() const;
};

}  // namespace lumenhall
