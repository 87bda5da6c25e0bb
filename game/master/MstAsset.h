#pragma once
// The master tables: each an ordered list of records, as authored. The order matters
// (the constellation index, the special levels ascending), so nothing here sorts.

#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/master/PlntMst.h"
#include "game/master/PlntSpLvMst.h"
#include "game/master/TextMst.h"
#include "game/master/ZodiacMst.h"

namespace lumenhall {

// Common base of every table.
struct Mst {};

template <class T>
struct MstAsset : Mst {
    std::vector<T> items;
};

struct ZodiacMstAsset : MstAsset<ZodiacMst> {};
struct PlntMstAsset : MstAsset<PlntMst> {};
struct PlntSpLvMstAsset : MstAsset<PlntSpLvMst> {
    std::string id;  // the planet whose special levels these are
};
struct TextMstAsset : MstAsset<TextMst> {
    LangType langType = LangType::ja;
};

}  // namespace lumenhall
