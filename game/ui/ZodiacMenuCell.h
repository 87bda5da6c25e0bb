#pragma once
// One visible entry of the constellation list. Its name comes from the master
// texts; the three named constellations show their own picture.

#include <memory>
#include <vector>

#include "game/ui/MenuCell.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace lumenhall {

struct ZodiacMenuItemData;

class ZodiacMenuCell : public MenuCell {
public:
    engine::Ref<engine::Image> mainImg;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;  // Cassiopeia, Capricorn, Virgo

    void UpdateContent(const ZodiacMenuItemData& item);
};

}  // namespace lumenhall
