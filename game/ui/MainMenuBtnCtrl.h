#pragma once
// The main menu's button: a plain game button.

#include "game/ui/BtnBase.h"

namespace lumenhall {

class MainMenuBtnCtrl : public BtnBase {};

}  // namespace lumenhall
