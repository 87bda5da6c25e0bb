/*
 * Fills one list cell with a constellation's name, falling back to the bare id without master
 * data, and with its picture.
 */
#include "game/ui/ZodiacMenuCell.h"

#include <array>
#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/master/MstMgr.h"
#include "game/ui/ZodiacMenuItemData.h"

namespace lumenhall {

namespace {
constexpr std::array<std::string_view, 3> kPictured{"Cassiopeia", "Capricorn", "Virgo"};
}

void ZodiacMenuCell::UpdateContent(const ZodiacMenuItemData& item) {
    if (engine::Label* name = nameText.get()) {
        const MstMgr* mst = MstMgr::Instance();
        name->setText(mst ? mst->getZodiacName(item.Mst.id) : item.Mst.id);
    }
    for (std::size_t i = 0; i < kPictured.size(); ++i) {
        // Capricorn is entry 1 and takes sprites[1], provided the list is that long. An id outside
        // the table leaves both images as they were.
        if (item.Mst.id != kPictured[i] || i >= sprites.size()) continue;
        if (engine::Image* img = menuImg.get()) img->sprite = sprites[i];
        if (engine::Image* img = mainImg.get()) img->sprite = sprites[i];
    }
}

}  // namespace lumenhall
