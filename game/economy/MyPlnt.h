#pragma once
// One planet the player owns, with its level. Saved as {"id": "normal", "lv": 3}.

#include <nlohmann/json.hpp>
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
inline void from_json(const nlohmann::json& j, MyPlnt& p) {
    j.at("id").get_to(p.id);
    j.at("lv").get_to(p.lv);
}

}  // namespace lumenhall

template <>
struct engine::SaveType<lumenhall::MyPlnt> {
    static std::string name() { return "MyPlnt"; }
};
