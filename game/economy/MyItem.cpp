/*
 * Converts a currency amount to and from JSON, keeping it as text on both sides of a big integer.
 * The MyItemJson pair adds logging and a fixed member order, and its reader goes through the same
 * from_json, so both routes refuse the same bad amounts.
 */
#include "game/economy/MyItem.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace lumenhall {
namespace {

engine::BigInt parseAmount(const nlohmann::json& num) {
    const std::string text = num.get<std::string>();  // a non-string throws type_error
    std::optional<engine::BigInt> parsed = engine::BigInt::parse(text);
    if (!parsed)
        throw nlohmann::json::type_error::create(302, "\"num\" is not a decimal amount: " + text,
                                                 &num);
    // No operation leaves an amount below 0: only a damaged or edited file does.
    if (parsed->sign() < 0) throw std::out_of_range("\"num\" is below 0: " + text);
    return *parsed;
}

}  // namespace

void to_json(nlohmann::json& j, const MyItem& item) {
    j = nlohmann::json{{"type", item.type}, {"num", item.num.toString()}};
}

void from_json(const nlohmann::json& j, MyItem& item) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a MyItem is an object", &j);
    // A missing member leaves what `item` already holds, which is the default only when the caller
    // passes a fresh item.
    if (auto type = j.find("type"); type != j.end()) item.type = type->get<ItemType>();
    if (auto num = j.find("num"); num != j.end()) item.num = parseAmount(*num);
}

nlohmann::ordered_json MyItemJson::write(const MyItem& item) {
    const std::string amount = item.num.toString();
    engine::Log::info("== " + amount);
    // An ordered_json keeps insertion order, so "type" must be assigned before "num".
    nlohmann::ordered_json j;
    j["type"] = static_cast<int32_t>(item.type);
    j["num"] = amount;
    return j;
}

MyItem MyItemJson::read(const nlohmann::json& j) {
    MyItem item;
    from_json(j, item);
    engine::Log::info("=== " + item.num.toString());
    return item;
}

}  // namespace lumenhall
