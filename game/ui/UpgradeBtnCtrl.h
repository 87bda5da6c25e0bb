#pragma once
// The buy button of the planet and museum menus. Its enabled and disabled
// faces are only a look: it stays interactable and its clicks are still
// published, and the menu checks the price again when clicked.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BtnBase.h"

namespace engine {
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace lumenhall {

class UpgradeBtnCtrl : public BtnBase {
public:
    engine::Ref<engine::Label> upgradeLabel;  // the caption, authored with the button
    engine::Ref<engine::Label> costText;
    engine::Ref<engine::Image> upgradeBtn;       // the face
    std::shared_ptr<engine::Sprite> enableSpr;   // face when the player can pay
    std::shared_ptr<engine::Sprite> disableSpr;  // face when the player cannot

    using BtnBase::setBtn;
    void initBtn() override;
    // Shows `cost` (formatted by the caller) and activates the button.
    void setBtn(const std::string& cost);
    void toEnable();
    void toDisable();
};

}  // namespace lumenhall
