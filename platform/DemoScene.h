#pragma once
// The scene the window shows until the game draws anything: the sky with its
// three star layers turning, a planet over a floor, and labels in all four
// scripts with inline icons, plus one button. Engine code only (no SDL), so
// tests can build it headless too.
//
// Keys 1, 2 and 3 switch star layers 1..3 off and on ("Demo: star layer N off").
// The button clicks (a sound) and logs "Demo: button clicked"; tapping the
// planet logs "Demo: planet tapped"; the wheel and a pinch zoom the camera and
// log "Demo: field of view N" when the gesture settles. A soft loop plays
// as music; a world-space label stands over the floor before the planet; a
// constellation of lines and a few sparkling points hang in the sky.

#include <string_view>

namespace engine {
class Runtime;
}

namespace platform {

inline constexpr std::string_view kDemoSceneName = "PlatformDemo";

// Where the demo's labels sit, in the 1080 x 1920 reference layout (origin at
// the top-left, y down), so end-to-end tests know where to look for ink.
struct DemoLabel {
    std::string_view objectName;
    std::string_view markup;
    float left, top, width, height;  // reference pixels
    bool hasIcon;                    // starts with an inline icon
};

inline constexpr DemoLabel kDemoLabels[] = {
    {"TitleLabel", "<sprite=9> Lumenhall <sprite=9>", 90, 120, 900, 150, true},
    {"JapaneseLabel", "<sprite=0> ルーメンホール 星の博物館", 90, 300, 900, 110, true},
    {"ChineseLabel", "<sprite=1> <#9fd8ff>星空博物館</color>", 90, 430, 900, 110, true},
    {"KoreanLabel", "<sprite=8> 별빛 박물관", 90, 560, 900, 110, true},
};

// The planet's centre on screen at the start, reference pixels.
inline constexpr float kDemoPlanetCentre[2] = {540, 1056};

// The demo button, reference pixels like the labels.
inline constexpr float kDemoButtonRect[4] = {340, 1640, 400, 140};  // left, top, width, height

// Registers the scene under kDemoSceneName.
void registerDemoScene(engine::Runtime& runtime);

}  // namespace platform
