#include "game/ui/BubbleUICtrl.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiContext.h"
#include "game/master/SprMgr.h"

namespace lumenhall {

void BubbleUICtrl::setBubbleIcon(int sprID) {
    engine::Image* icon = iconImg.get();
    SprMgr* sprites = SprMgr::Instance();
    if (!icon || !sprites) return;
    icon->sprite = runtime().ui().sprites.find(sprites->getAssetSpr(sprID));
}

}  // namespace lumenhall
