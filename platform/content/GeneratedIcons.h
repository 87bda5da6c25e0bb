#pragma once
// The game's icons, drawn by code into RGBA textures at start-up (no image files).
// Each icon is a small function of the point inside a unit square, sampled 4x4
// times per pixel so edges are smooth at any size.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
class ContentCache;
class SpriteRegistry;
}

namespace platform {

// The order is the game's icon list: sprite id N is icon N, both for the
// sprite manager's list (8 is the heart over a visitor) and for "<sprite=N>" in
// labels, where a currency's sprite id is its item type (0 money, 1 shard).
enum class Icon : int {
    Money = 0,     // gold coin with a star
    Shard = 1,     // blue crystal
    Planet = 2,    // ringed planet
    Zodiac = 3,    // a constellation: stars joined by lines
    Museum = 4,    // columned building
    Exhibit = 5,   // a globe on a pedestal
    Visitor = 6,   // head and shoulders
    Meteor = 7,    // falling star with a tail
    Heart = 8,     // red heart
    Star = 9,      // yellow five-pointed star
    Lock = 10,     // padlock
    ArrowUp = 11,  // upgrade arrow
    ArrowRight = 12,
    Close = 13,  // X
    Check = 14,  // tick
    Gear = 15,   // settings
    Count
};

// "icon_money", "icon_shard", ... (the names the game's sprite list uses).
std::string_view iconName(Icon icon);

// One icon, `size` pixels square.
std::shared_ptr<engine::Texture> makeIcon(Icon icon, int size = 128);

// Every icon, in sprite-sheet order: read from `cache` when an earlier start kept them there,
// otherwise painted (and kept there).
std::vector<std::shared_ptr<engine::Texture>> makeAllIcons(
    int size = 128, const engine::ContentCache* cache = nullptr);

// Puts every icon into `registry` at its index and under its name, leaving
// indices the game has already filled alone.
void registerIcons(engine::SpriteRegistry& registry, int size = 128);
// The same with icons painted beforehand (makeAllIcons, on another thread while the window
// opens).
void registerIcons(engine::SpriteRegistry& registry,
                   std::vector<std::shared_ptr<engine::Texture>> painted);

}  // namespace platform
