#pragma once
// What a headless run ends with: how long it played, what the museum holds, and how fast
// the simulation ran. Printed on stdout for a person and written as JSON for tools
// (tools/pacing.py reads it); the figures are read from the managers after the run closed,
// so they are the ones the saved files hold.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/util/BigInt.h"

namespace engine {
class Runtime;
}

namespace lumenhall::app {

struct RunSummary {
    // The run.
    std::string scene;  // the first scene
    uint64_t seed = 0;
    std::filesystem::path dataDir;
    bool freshStart = false;      // no save data was found at the start
    long long frames = 0;         // frames stepped
    double framesPerSecond = 30;  // frames a game second (--fixed-step; 30 by default)
    double playSeconds = 0;       // game time played
    double wallSeconds = 0;       // real time the run took, start to close

    // The museum; none when the game never started (a title no one tapped).
    struct Constellation {
        std::string id;
        bool projected = false;
    };
    struct Museum {
        engine::BigInt money;
        engine::BigInt moneyPerSecond;  // the currency bar's rate: a full museum's visitors
        engine::BigInt moneyHeldBack;   // earned by visitors, paid with their next payout
        engine::BigInt shards;
        engine::BigInt shardsPerSecond;  // the currency bar's rate: the meteors
        int planetLevel = 0;
        std::vector<Constellation> constellations;  // unlocked, in unlocking order
        int constellationCount = 0;                 // in the master data
        int tutorialStep = 0;                       // the step reached
        int tutorialResumeStep = 0;                 // where a restart carries on
        int visitors = 0;                           // in the museum at the end
        int visitorCapacity = 0;
    };
    std::optional<Museum> museum;

    int projectedCount() const;
};

// Reads the museum's figures from the managers of the loaded scenes (nothing is logged when
// they are absent).
std::optional<RunSummary::Museum> readMuseum(const engine::Runtime& runtime);

// A few aligned lines for a person.
std::string summaryText(const RunSummary& summary);
// The same fields for tools; amounts as decimal strings, as the save files hold them.
nlohmann::ordered_json summaryJson(const RunSummary& summary);

}  // namespace lumenhall::app
