#pragma once
// The game's icon sprites by numeric id. Until drawing lands a sprite is the name of its
// icon in the sheet; an id outside the list gives the empty sprite (and a log line).

#include <string>
#include <vector>

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

using Sprite = std::string;  // the icon's name in the sprite sheet; "" is no sprite

class SprMgr : public SingletonBehaviour<SprMgr> {
public:
    static constexpr int kHeartSprId = 8;  // shown over a visitor with a heart to tap

    Sprite assetSprSheet = "icon_sheet";
    // The icon list as cut from the sheet; a sprite id is an index into it.
    std::vector<Sprite> assetSpr{"icon_money",   "icon_shard",  "icon_planet",
                                 "icon_zodiac",  "icon_museum", "icon_exhibit",
                                 "icon_visitor", "icon_meteor", "icon_heart"};
    Sprite emptySpr;

    Sprite getAssetSpr(int id) const { return tGetSpr(assetSpr, id); }
    Sprite tGetSpr(const std::vector<Sprite>& sprList, int index) const;
};

// A named list of sprites; its name carries the count ("icons 9").
struct SpriteList {
    SpriteList(const std::string& name, std::vector<Sprite> sprites)
        : listName(name + " " + std::to_string(sprites.size())), List(std::move(sprites)) {}
    std::string listName;
    std::vector<Sprite> List;
};

}  // namespace lumenhall
