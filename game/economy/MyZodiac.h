#pragma once
// One unlocked constellation. Saved as {"id": "Virgo", "isProjected": true, "storyOpenCount": 0}.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/save/SaveType.h"

namespace lumenhall {

struct MyZodiac {
    std::string id;
    bool isProjected = false;  // paid for and shown in the sky
    int storyOpenCount = 0;    // kept with the record; nothing changes it yet
};

inline void to_json(nlohmann::json& j, const MyZodiac& z) {
    j = nlohmann::json{
        {"id", z.id}, {"isProjected", z.isProjected}, {"storyOpenCount", z.storyOpenCount}};
}
inline void from_json(const nlohmann::json& j, MyZodiac& z) {
    j.at("id").get_to(z.id);
    j.at("isProjected").get_to(z.isProjected);
    z.storyOpenCount = j.value("storyOpenCount", 0);
}

}  // namespace lumenhall

template <>
struct engine::SaveType<lumenhall::MyZodiac> {
    static std::string name() { return "MyZodiac"; }
};
