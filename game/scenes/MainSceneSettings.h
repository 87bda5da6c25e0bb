#pragma once
// The tuning values the "Main" scene sets on its managers: the visitor
// economy that, with the planet curve of the master data, gives the idle pace
// worked out in assets/master/PACING.md (first level-up within a minute,
// level 5 within five minutes, level 10 in about twelve).

namespace lumenhall {

struct MainSceneSettings {
    // DataMgr: one visitor's payment is visitorPayConficient^(L-1) x L + visitorPayBase.
    double visitorPayConficient = 1.15;
    int visitorPayBase = 99;
    float visitorPaySec = 5;             // seconds between a visitor's payments
    int visitorHeartUpPercentage = 200;  // a tapped heart pays this percent of the held money
    double visitorHeartRate = 8;         // percent chance of a heart at each payment
    float visitorHeartDisapperSec = 6;   // seconds a heart waits to be tapped
    int visitorHeartMaxCount = 2;        // hearts shown at once, all visitors together
    int visitorMoneyPopupMaxCount = 5;   // money popups within 2 s before payments are held back
    int museumLv = 1;
    float museumMoneyBoostLv = 1;
    float museumShardBoostLv = 1;
    // SkyMgr: a meteor every meteorAppearSec seconds, paying meteorUpPercentage percent of
    // the planet's shard effect.
    float meteorAppearSec = 20;
    int meteorUpPercentage = 100;
    // MuseumMgr: seconds between the tutorial's messages.
    float msgInterval = 4;
    // ExhibitMgr: exhibit copies made before the first frame, one per exhibit of the menu.
    int exhibitPreparingCount = 20;
    // VisitorMgr: visitor and money popup holder copies made before the first frame; the
    // manager tops both up to the capacity + 10 at load (13 at the first planet levels).
    int visitorPreparingCount = 13;
    int visitorPopupPreparingCount = 13;
};

inline constexpr MainSceneSettings kMainSceneSettings{};

// The museum floor on the y = 0 plane: visitors walk inside this rectangle and
// the visible floor is built over the same area (MainWorld.cpp), so the two
// never disagree. Units are metres.
inline constexpr float kMuseumFloorCenterX = 0.0f;
inline constexpr float kMuseumFloorCenterZ = 0.0f;
inline constexpr float kMuseumFloorWidth = 16.0f;  // along x
inline constexpr float kMuseumFloorDepth = 12.0f;  // along z
inline constexpr float kMuseumFloorMinX = kMuseumFloorCenterX - kMuseumFloorWidth / 2;
inline constexpr float kMuseumFloorMaxX = kMuseumFloorCenterX + kMuseumFloorWidth / 2;
inline constexpr float kMuseumFloorMinZ = kMuseumFloorCenterZ - kMuseumFloorDepth / 2;
inline constexpr float kMuseumFloorMaxZ = kMuseumFloorCenterZ + kMuseumFloorDepth / 2;
inline constexpr float kMuseumFloorY = 0.0f;

}  // namespace lumenhall
