#pragma once
// One currency the player owns. Saved inside the wallet file as {"num": "12300", "type": 0}
// (the save writes an object's members sorted by name): the amount as decimal text, so
// amounts past 64 bits survive.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/save/SaveType.h"
#include "engine/util/BigInt.h"
#include "game/core/Enums.h"

namespace lumenhall {

struct MyItem {
    ItemType type = ItemType::Money;
    engine::BigInt num;  // never negative through the wallet's operations
};

// The saved form. Reading matches "type" and "num" by name in any order and skips other
// members; a missing member keeps its default, an amount that is not decimal text (or is below
// 0) is an error.
void to_json(nlohmann::json& j, const MyItem& item);
void from_json(const nlohmann::json& j, MyItem& item);

// The JSON form of the first-run documents: {"type":0, "num":"0"}, members in that order,
// "num" a string of digits. Writing logs "== <amount>", reading logs "=== <amount>".
// Reading throws nlohmann::json::exception for a document that is not this form.
struct MyItemJson {
    static nlohmann::ordered_json write(const MyItem& item);
    static MyItem read(const nlohmann::json& j);
};

}  // namespace lumenhall

template <>
struct engine::SaveType<lumenhall::MyItem> {
    static std::string name() { return "MyItem"; }
};
template <>
struct engine::SaveType<lumenhall::ItemType> {
    static std::string name() { return "ItemType"; }
};
