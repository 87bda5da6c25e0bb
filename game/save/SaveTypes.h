#pragma once
// How the game's own value types are written into save files. The type names
// are part of the save format: they never change once players have saves.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Clock.h"
#include "engine/save/SaveType.h"
#include "game/core/Enums.h"

template <>
struct engine::SaveType<engine::DateTime> {
    static std::string name() { return "DateTime"; }
};
template <>
struct engine::SaveType<lumenhall::LangType> {
    static std::string name() { return "LangType"; }
};
template <>
struct engine::SaveType<lumenhall::NotationType> {
    static std::string name() { return "NotationType"; }
};

// A local date and time is kept as readable text, "2026-12-22 21:30:00.000".
template <>
struct nlohmann::adl_serializer<engine::DateTime> {
    static void to_json(json& j, const engine::DateTime& t) { j = t.toString(); }
    static void from_json(const json& j, engine::DateTime& t) {
        auto parsed = engine::DateTime::parse(j.get<std::string>());
        if (!parsed) throw std::invalid_argument("not a date and time: " + j.get<std::string>());
        t = *parsed;
    }
};
