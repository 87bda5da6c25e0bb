#pragma once
// The compact readable form of amounts (12.30a, 1.00b), time strings, and small general
// helpers: enum conversions, collecting components from children, saturating sums, random
// picks, grid neighbours. Everything is static except suffixTest, which reads the scene's
// `test` count.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/TypeName.h"
#include "engine/util/BigInt.h"
#include "engine/util/NumberCulture.h"
#include "game/core/Enums.h"
#include "game/core/SingletonBehaviour.h"
#include "game/economy/EnumNames.h"

namespace lumenhall {

class UtilityMgr : public SingletonBehaviour<UtilityMgr> {
public:
    static constexpr int kSuffixCount = 703;  // "", "a".."z", "aa".."zz"

    int test = 500;  // how many suffixes suffixTest logs (up to kSuffixCount)

    // ---- readable numbers ------------------------------------------------------------
    // How the player has chosen to see amounts, and the language whose units Native uses.
    struct NumberStyle {
        NotationType notation = NotationType::Letters;
        LangType lang = LangType::en;
        bool operator==(const NumberStyle&) const = default;
    };
    // The style every amount is shown in; the settings set it (notation) and the text tables
    // (language). Frame thread only.
    static const NumberStyle& numberStyle();
    static void setNotation(NotationType notation);
    static void setNumberLang(LangType lang);

    // "0" for zero and below. Letters (the default): the plain number up to 1000; above it
    // three significant digits with a suffix for each power of a thousand: 1001 -> 1.00a,
    // 12345 -> 12.30a, 999999 -> 1.00b; past the last suffix ("zz", 10^2106) the digits keep
    // their exponent: 1.23E2109. Scientific: the plain number up to 1000, then 1.00e3,
    // 1.23e4. Native: English 1.23K, 12.30M, 123.00B ... up to 10^303 (Ce); Japanese,
    // Traditional Chinese and Korean the plain number below 10^4, then a unit for each power
    // of ten thousand with three significant digits (four just below the next unit):
    // 1.23万, 12.3万, 123万, 1234万, 1.23億 (zhtw 萬/億, ko 만/억), up to 無量大数 (10^68);
    // past the last unit of a language the scientific form. The decimal separator is the
    // culture's (current: the player's).
    static std::string ToReadableString(const engine::BigInt& bi);
    static std::string ToReadableString(const engine::BigInt& bi,
                                        const engine::NumberCulture& culture);
    static std::string ToReadableString(const engine::BigInt& bi,
                                        const engine::NumberCulture& culture,
                                        const NumberStyle& style);
    // The suffix of 10^(3 * level), level 0 to 702; std::out_of_range beyond.
    static const std::string& LevelToSuffix(int level);
    // "1h 02m" or "1h 02m 05s" in the patterns of the current language ("1時間02分05秒",
    // "1시간 02분 05초"); hours are not wrapped at 24.
    static std::string GetTimeStr(int time, bool withSec);
    // The patterns GetTimeStr fills: {0} hours, {1} minutes, {2} seconds (two digits each
    // but the hours). Set with the language's texts; English until then.
    static void setTimePatterns(std::string withoutSec, std::string withSec);
    // Logs the first `test` suffixes, each followed by a blank; at most the whole table.
    void suffixTest() const;

    // ---- enumerations ------------------------------------------------------------------
    // Taken as given: an undeclared integer passes through.
    template <class T>
    static T IntToEnum(int num) {
        return static_cast<T>(num);
    }
    // The value named `str`; an unknown name logs an error and gives the value 0.
    template <class T>
    static T StrToEnum(std::string_view str) {
        for (const auto& [name, value] : EnumNames<T>::values) {
            if (name == str) return value;
        }
        engine::Log::error(std::string(str) + " does not exist in " + engine::typeName<T>());
        return static_cast<T>(0);
    }
    template <class T>
    static T GetRandomEnum() {
        const int count = static_cast<int>(EnumNames<T>::values.size());
        return static_cast<T>(engine::randomOf(engine::currentRuntime()).range(0, count));
    }

    // ---- children of scene objects -----------------------------------------------------
    // Child 0 of every parent, then child 1 of every parent, ...; a parent with fewer
    // children is skipped at the higher indices. A child without a T adds none (null).
    template <class T>
    static void SetAllChildToList(const std::vector<engine::Object*>& parents,
                                  std::vector<T*>& list) {
        list.clear();
        int most = 0;
        for (const engine::Object* parent : parents)
            most = std::max(most, parent->transform().childCount());
        for (int index = 0; index < most; ++index) {
            for (const engine::Object* parent : parents) {
                if (parent->transform().childCount() > index) {
                    list.push_back(
                        parent->transform().child(index)->object().template getComponent<T>());
                }
            }
        }
    }
    // The T of each direct child that has one, in child order, replacing the list.
    template <class T>
    static void SetAllChildToList(const engine::Object& parent, std::vector<T*>& list) {
        list.clear();
        AddAllChildToList(parent, list);
    }
    // As above, appended to the list.
    template <class T>
    static void AddAllChildToList(const engine::Object& parent, std::vector<T*>& list) {
        for (const engine::Transform* child : parent.transform().children()) {
            if (T* found = child->object().template getComponent<T>()) list.push_back(found);
        }
        engine::Log::info(parent.name() + ":" + std::to_string(list.size()));
    }
    // The first object named `name` in depth-first order from `parent` itself, inactive ones
    // included; null when there is none.
    static engine::Object* FindDeep(engine::Object& parent, std::string_view name);

    // ---- arithmetic and random picks ---------------------------------------------------
    // A sum that leaves the type's range gives its maximum, whichever way it overflowed.
    static int SumInt(int val1, int val2);
    static int64_t SumLong(int64_t val1, int64_t val2);
    static double SumDouble(double val1, double val2) { return val1 + val2; }
    // 1 to maxValue inclusive.
    static int RollDice(int maxValue);
    // An index drawn with the given weights, plus `offset`.
    static int GetWeightedIndex(const std::vector<float>& probs, int offset);
    // The neighbour of a cell of a row-by-row numbered grid: dirType 0 above, 1 right,
    // 2 below, 3 left; -1 when there is none.
    static int GetNeighborTile(int row, int clm, int originIndex, int dirType);
    static float EaseIn(float time, float start, float end);

    // ---- device --------------------------------------------------------------------------
    // A new random identifier, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower-case hex.
    static std::string CreateGUID();
    // Whether the device reports a network (mobile data or a local network). The platform
    // layer tells it through `networkReachable`; with no platform answer, none is assumed.
    static bool CheckInternet();
    static inline std::function<bool()> networkReachable;
    static std::string getLang(std::string id) { return id; }
    static void QuitApp();
};

}  // namespace lumenhall
