#pragma once
// On-screen log panel for development builds. Lines are queued and shown one at
// a time: the newest on its own panel that slides in from the right, the four
// before it in a second label that rises into place, each older line over a
// background plate. The pace is one line per logSpd; a backlog of more than five
// lines drains at 20 lines a second. Nothing in the game writes here: Log is for
// the scene or a tool to bind.

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/task/Task.h"

namespace engine {
class Label;
class Object;
class RectTransform;
}  // namespace engine

namespace lumenhall {

class LogPnlCtrl : public engine::Component {
public:
    engine::Ref<engine::RectTransform> newLogPnl;  // panel of the newest line
    engine::Ref<engine::RectTransform> oldLogPnl;  // panel of the older lines
    engine::Ref<engine::Label> newLogText;         // shows logStrList[0]
    engine::Ref<engine::Label> oldLogText;         // shows logStrList[1..4]
    // Anchored offset (canvas units) the older lines' panel starts its slide from.
    engine::Vec2 moveDir{0, -12};
    // One plate per older line; plate j shows while at least j + 1 older lines exist.
    std::vector<engine::Ref<engine::Object>> oldLogBgImgs;
    std::deque<std::string> logQueue;       // lines waiting to be shown, oldest first
    std::array<std::string, 5> logStrList;  // history, newest first; empty = no line
    bool isWorking = false;                 // the display task is running
    // Older lines listed with the most recent at the bottom (growing upwards).
    bool BottomToTop = true;
    float logSpd = 0.2f;  // seconds: slide duration and pause between lines
    engine::TaskHandle logTask;

    // Queues a line; dropped while the object is inactive.
    void Log(const std::string& str);
    // Stops the display, empties queue and history, hides the panel and plates.
    void clearLog();
    // Drops the waiting lines; the one on screen stays.
    void clearQueue();
    // Shows `str` as the newest line now, pushing the history down by one.
    void updateLog(const std::string& str);

protected:
    void onDisable() override;

private:
    engine::Task showQueuedLogs();
    std::string oldLinesText() const;
};

}  // namespace lumenhall
