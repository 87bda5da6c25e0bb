/*
 * Gathers a run's figures from the live game managers into a RunSummary and renders them twice, as
 * aligned text and as ordered JSON. readMuseum copies plain values out of the managers, so the
 * result does not depend on them afterwards. Both renderers take the finished struct, print the
 * run's own figures first and stop early when there is no museum. They share projectedCount, so
 * text and JSON agree on that number.
 */
#include "app/RunSummary.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/FindObjectOfType.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/museum/VisitorMgr.h"
#include "lumenhall/Version.h"

namespace lumenhall::app {
namespace {

// The buffer holds 255 characters and snprintf cuts off the rest, so this is for short numeric
// lines. Text of unknown length, such as the scene name, the data directory and the amounts, is
// joined as std::string instead.
std::string format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// The compact form the currency bar shows, with the exact amount beside it while that is short.
std::string amountText(const engine::BigInt& amount) {
    std::string readable = UtilityMgr::ToReadableString(amount);
    std::string exact = amount.toString();
    // The limit counts characters of the decimal form: 999999999999999 (15 digits) is still shown
    // beside a differing compact form, while one more digit leaves the compact form alone.
    if (exact == readable || exact.size() > 15) return readable;
    return readable + " (" + exact + ")";
}

}  // namespace

// Gives 0 without a museum, so callers need no check of their own.
int RunSummary::projectedCount() const {
    if (!museum) return 0;
    return static_cast<int>(std::count_if(museum->constellations.begin(),
                                          museum->constellations.end(),
                                          [](const Constellation& c) { return c.projected; }));
}

std::optional<RunSummary::Museum> readMuseum(const engine::Runtime& runtime) {
    // The managers' own lookup would log " is nothing" for a run that never reached the museum.
    auto* data = engine::findObjectOfType<DataMgr>(runtime);
    auto* museumMgr = engine::findObjectOfType<MuseumMgr>(runtime);
    auto* visitors = engine::findObjectOfType<VisitorMgr>(runtime);
    auto* master = engine::findObjectOfType<MstMgr>(runtime);
    // An empty item map counts as a game that never started, even when all four managers exist;
    // without this test such a run would report a museum full of zeros.
    if (!data || !museumMgr || !visitors || !master || data->myItemMap.empty()) return std::nullopt;

    RunSummary::Museum m;
    // Uses find, not operator[], so that reading a missing item yields 0 without adding an entry
    // to the player's data.
    auto amount = [&](ItemType type) {
        auto found = data->myItemMap.find(type);
        return found == data->myItemMap.end() ? engine::BigInt(0) : found->second.num;
    };
    m.money = amount(ItemType::Money);
    m.shards = amount(ItemType::Shard);
    m.moneyPerSecond = data->moneyGainNum;
    m.shardsPerSecond = data->shardGainNum;
    m.moneyHeldBack = engine::BigInt(visitors->noShowCount);
    // Without an entry for the planet the level stays at its default, 0.
    if (const MyPlnt* planet = data->GetMyPlnt(DataMgr::kPlanetId)) m.planetLevel = planet->lv;
    data->ForEachZodiac([&](MyZodiac& z) { m.constellations.push_back({z.id, z.isProjected}); });
    // The total comes from the master data, while the list above comes from the player's data, so
    // the two sizes normally differ.
    m.constellationCount = static_cast<int>(master->GetZodiacMstList().size());
    m.tutorialStep = museumMgr->crntTutorialFlag;
    m.tutorialResumeStep = museumMgr->crntTutorialBackFlag;
    m.visitors = visitors->visitorNowCount;
    m.visitorCapacity = museumMgr->CalcMaxVisitorCount();
    return m;
}

std::string summaryText(const RunSummary& s) {
    std::string text = "Lumenhall " + std::string(kVersion) + ", headless run on \"" + s.scene +
                       "\" (seed " + std::to_string(s.seed) + ")\n";
    // A run too short to measure shows 0x instead of dividing by zero; 600 s played in 2 s shows
    // 300x.
    const double speed = s.wallSeconds > 0 ? s.playSeconds / s.wallSeconds : 0;
    text += format("  play time       %.1f s (%lld frames of 1/%g s)\n", s.playSeconds, s.frames,
                   s.framesPerSecond);
    text += format("  wall time       %.3f s (%.0fx real time)\n", s.wallSeconds, speed);
    text += "  data            " + s.dataDir.string() +
            (s.freshStart ? " (a new museum)\n" : " (continued)\n");
    if (!s.museum) {
        text += "  museum          not opened: the game never started\n";
        return text;
    }
    const RunSummary::Museum& m = *s.museum;
    text +=
        "  money           " + amountText(m.money) + ", +" + amountText(m.moneyPerSecond) + "/s";
    if (m.moneyHeldBack > 0) text += ", " + amountText(m.moneyHeldBack) + " held back";
    text += "\n";
    text += "  shards          " + amountText(m.shards) + ", +" + amountText(m.shardsPerSecond) +
            "/s\n";
    text += format("  planet level    %d\n", m.planetLevel);
    text +=
        format("  constellations  %d unlocked, %d projected, of %d\n",
               static_cast<int>(m.constellations.size()), s.projectedCount(), m.constellationCount);
    text += format("  tutorial step   %d (resumes at %d)\n", m.tutorialStep, m.tutorialResumeStep);
    text += format("  visitors        %d of %d\n", m.visitors, m.visitorCapacity);
    return text;
}

nlohmann::ordered_json summaryJson(const RunSummary& s) {
    nlohmann::ordered_json j;
    j["version"] = kVersion;
    j["scene"] = s.scene;
    j["seed"] = s.seed;
    j["dataDir"] = s.dataDir.string();
    j["freshStart"] = s.freshStart;
    j["frames"] = s.frames;
    j["framesPerSecond"] = s.framesPerSecond;
    j["playSeconds"] = s.playSeconds;
    j["wallSeconds"] = s.wallSeconds;
    if (!s.museum) {
        // The key is present with null, so a reader can tell an unopened museum from one with zero
        // amounts.
        j["museum"] = nullptr;
        return j;
    }
    const RunSummary::Museum& m = *s.museum;
    // Starting from an explicit array makes a museum without constellations write [] rather than
    // null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& c : m.constellations)
        list.push_back({{"id", c.id}, {"projected", c.projected}});
    // Amounts go out as strings because many JSON readers hold numbers as doubles, which lose
    // exactness above 2^53 (9007199254740992).
    j["museum"] = {
        {"money", m.money.toString()},
        {"moneyPerSecond", m.moneyPerSecond.toString()},
        {"moneyHeldBack", m.moneyHeldBack.toString()},
        {"shards", m.shards.toString()},
        {"shardsPerSecond", m.shardsPerSecond.toString()},
        {"planetLevel", m.planetLevel},
        {"constellations",
         {{"total", m.constellationCount},
          {"unlocked", m.constellations.size()},
          {"projected", s.projectedCount()},
          {"list", list}}},
        {"tutorial", {{"step", m.tutorialStep}, {"resumeStep", m.tutorialResumeStep}}},
        {"visitors", {{"inMuseum", m.visitors}, {"capacity", m.visitorCapacity}}},
    };
    return j;
}

}  // namespace lumenhall::app
