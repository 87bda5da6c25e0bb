#pragma once
// One planet the player owns, with its level. Saved as {"id": "normal", "lv": 3}.

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/save/SaveType.h"

namespace lumenhall {

struct MyPlnt {
    std::string id;
    int lv = 1;
};

inline void to_json(nlohmann::json& j, const MyPlnt& p) {
    j = nlohmann::json{{"id", p.id}, {"lv", p.lv}};
}
// A level below 1 (or past an int) comes only from a damaged or edited file; it is refused like
// one, so the store falls back to the last good copy instead of the game running on it.
inline void from_json(const nlohmann::json& j, MyPlnt& p) {
    j.at("id").get_to(p.id);
    const nlohmann::json& lv = j.at("lv");
    if (!lv.is_number_integer() || lv.get<std::int64_t>() < 1 ||
        lv.get<std::int64_t>() > std::numeric_limits<int>::max()) {
        throw std::out_of_range("a planet level is a whole number from 1, not " + lv.dump());
    }
    p.lv = lv.get<int>();
}

}  // namespace lumenhall

template <>
struct engine::SaveType<lumenhall::MyPlnt> {
    static std::string name() { return "MyPlnt"; }
};
