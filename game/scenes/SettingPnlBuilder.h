#pragma once
// The settings panel on the top UI's layer, hidden until the common menu's settings button
// opens it: a framed plate in the middle of the screen over a dimmed screen whose tap closes
// it. Its captions are fixed labels of the view manager, so a language switch rewrites them.

namespace engine {
class Object;
}

namespace lumenhall {

class SettingPnlCtrl;
class ViewMgr;

SettingPnlCtrl& buildSettingPnl(engine::Object& layer, ViewMgr& view);

}  // namespace lumenhall
