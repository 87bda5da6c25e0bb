#pragma once
// The main menu along the bottom right (the menu button in the corner, its main
// and sub groups opening in a row to its left, sliding off to the right) and
// the common menu in a row above them on the left (sliding off to the left).
// Both go on the top UI's layer and become the view manager's mainMenuPnl and
// commonMenuPnl.

namespace engine {
class Object;
}

namespace lumenhall {

class ViewMgr;

void buildMainMenu(engine::Object& topUiLayer, ViewMgr& view);

}  // namespace lumenhall
