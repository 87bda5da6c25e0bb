#pragma once
// The enumerations the whole game shares. Their values are stored in saves and
// master data, so they never change.

#include <cstdint>

namespace lumenhall {

enum class ItemType : int32_t { Money = 0, Shard = 1 };
enum class LangType : int32_t { ja = 0, en = 1, zhtw = 2, ko = 3 };
enum class MenuType : int32_t { None = 0, Zodiac = 1, Plnt = 2, Museum = 3, Exhibit = 4 };
enum class ZodiacStateType : int32_t {
    None = 0,
    Idle = 1,
    Appear = 2,
    Highlight = 3,
    Reappear = 4,
    Disappear = 5
};
enum class ZodiacLockCondType : int32_t { PlntLv = 0 };
enum class PlntLvlEffType : int32_t {
    StarsAdd = 0,
    ConstellationOpen = 1,
    OthersOpen = 2,
    VisitorAdd = 3
};
enum class VisitorStateType : int32_t { Idle = 0, Walk = 1 };
enum class SfxType : int32_t { None = 0, BtnClick = 1 };
enum class PopupType : int32_t { Normal = 0, Jump = 1, JumpToRight = 2, JumpToLeft = 3 };
enum class StoneType : int32_t { free = 0, paid = 1 };
// How amounts are written: 1.23a, 1.23e6, or the large-number units of the language
// (1.23億, 1.23억, 1.23M).
enum class NotationType : int32_t { Letters = 0, Scientific = 1, Native = 2 };

}  // namespace lumenhall
