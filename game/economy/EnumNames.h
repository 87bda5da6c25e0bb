/*
 * Compile-time tables pair the spelling of an enumerator with its value, one table per
 * enumeration. Generic code picks a table by type through the template argument and walks
 * `values`, comparing the first member to turn text into a value, or taking the second member by
 * index. Nothing is built or changed at run time, and the names are views of string literals, so
 * they stay valid for the whole program.
 */
#pragma once
// The declared names of the shared enumerations, in declaration order, for the helpers that
// go between names and values (UtilityMgr::StrToEnum, GetRandomEnum). C++ cannot list an
// enumeration's names by itself, so each one is written out here next to its values.

#include <array>
#include <string_view>
#include <utility>

#include "game/core/Enums.h"

namespace lumenhall {

// Declared but not defined, so using an enumeration that has no specialization below stops at
// compile time instead of finding an empty table.
template <class T>
struct EnumNames;  // static constexpr std::array<std::pair<std::string_view, T>, N> values

template <>
struct EnumNames<ItemType> {
    // The count is written by hand and must match the rows: too many rows do not compile, while
    // too few leave value-initialized pairs at the end, with an empty name and the value 0.
    static constexpr std::array<std::pair<std::string_view, ItemType>, 2> values{{
        {"Money", ItemType::Money},
        {"Shard", ItemType::Shard},
    }};
};
template <>
struct EnumNames<LangType> {
    // These names are lower case like the enumerators themselves; an exact comparison finds "ja"
    // but not "JA".
    static constexpr std::array<std::pair<std::string_view, LangType>, 4> values{{
        {"ja", LangType::ja},
        {"en", LangType::en},
        {"zhtw", LangType::zhtw},
        {"ko", LangType::ko},
    }};
};
template <>
struct EnumNames<MenuType> {
    // "None" is an ordinary row here, so code that picks from the whole table can get it.
    static constexpr std::array<std::pair<std::string_view, MenuType>, 5> values{{
        {"None", MenuType::None},
        {"Zodiac", MenuType::Zodiac},
        {"Plnt", MenuType::Plnt},
        {"Museum", MenuType::Museum},
        {"Exhibit", MenuType::Exhibit},
    }};
};
template <>
struct EnumNames<ZodiacStateType> {
    static constexpr std::array<std::pair<std::string_view, ZodiacStateType>, 6> values{{
        {"None", ZodiacStateType::None},
        {"Idle", ZodiacStateType::Idle},
        {"Appear", ZodiacStateType::Appear},
        {"Highlight", ZodiacStateType::Highlight},
        {"Reappear", ZodiacStateType::Reappear},
        {"Disappear", ZodiacStateType::Disappear},
    }};
};
template <>
struct EnumNames<ZodiacLockCondType> {
    static constexpr std::array<std::pair<std::string_view, ZodiacLockCondType>, 1> values{{
        {"PlntLv", ZodiacLockCondType::PlntLv},
    }};
};
template <>
struct EnumNames<PlntLvlEffType> {
    static constexpr std::array<std::pair<std::string_view, PlntLvlEffType>, 4> values{{
        {"StarsAdd", PlntLvlEffType::StarsAdd},
        {"ConstellationOpen", PlntLvlEffType::ConstellationOpen},
        {"OthersOpen", PlntLvlEffType::OthersOpen},
        {"VisitorAdd", PlntLvlEffType::VisitorAdd},
    }};
};
template <>
struct EnumNames<VisitorStateType> {
    static constexpr std::array<std::pair<std::string_view, VisitorStateType>, 2> values{{
        {"Idle", VisitorStateType::Idle},
        {"Walk", VisitorStateType::Walk},
    }};
};
template <>
struct EnumNames<SfxType> {
    static constexpr std::array<std::pair<std::string_view, SfxType>, 2> values{{
        {"None", SfxType::None},
        {"BtnClick", SfxType::BtnClick},
    }};
};
template <>
struct EnumNames<PopupType> {
    // "Jump" is also the start of two other names, so a lookup has to compare whole names, not
    // prefixes.
    static constexpr std::array<std::pair<std::string_view, PopupType>, 4> values{{
        {"Normal", PopupType::Normal},
        {"Jump", PopupType::Jump},
        {"JumpToRight", PopupType::JumpToRight},
        {"JumpToLeft", PopupType::JumpToLeft},
    }};
};
template <>
struct EnumNames<StoneType> {
    static constexpr std::array<std::pair<std::string_view, StoneType>, 2> values{{
        {"free", StoneType::free},
        {"paid", StoneType::paid},
    }};
};

}  // namespace lumenhall
