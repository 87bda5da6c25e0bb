#pragma once
// The debug UI of development builds on the top of the "UI" scene's screen root: the switch
// button in the top-right corner, the test and debug pages of buttons below it, and the log
// panel above the main menu. DebugMgr decides whether it stays (it is destroyed before the
// first frame in any other build).

namespace engine {
class Object;
}

namespace lumenhall {

class DebugMgr;

void buildDebugUi(engine::Object& screenRoot, DebugMgr& debug);

}  // namespace lumenhall
