#pragma once
// The light on-screen log of development builds: one widget with the newest line
// in one label and the four before it in a second label that rises into place
// whenever a line is added. Lines are queued and shown one at a time, every 0.3 s,
// or every 0.05 s while more than five are waiting. The newest line can also be
// rewritten in place (a progress readout) and then kept as the newest entry.

#include <array>
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/task/Task.h"

namespace engine {
class Label;
}

namespace lumenhall {

class LogTextImpl : public engine::Component {
public:
    std::deque<std::string> logQueue;       // lines waiting, oldest first
    std::array<std::string, 5> logStrList;  // history, newest first; empty = no line
    std::string logStrOW;                   // what the newest-line label shows, overwritten or not
    engine::Ref<engine::Label> newLogText;  // the newest line
    engine::Ref<engine::Label> oldLogText;  // logStrList[1..4], the most recent at the bottom
    // Anchored position (canvas units) the older lines' label rests at.
    engine::Vec2 originalPos{0, 6};
    bool isWorking = false;  // the display task is running
    // Seconds of the slide and of the pause after each line; set before every line
    // from the length of the queue.
    float logSpd = 0.3f;
    engine::TaskHandle logTask;

    // Queues a line; dropped while the object is inactive.
    void Log(const std::string& str);
    // Stops the display and empties queue, history and both labels.
    void clearLog();
    // Drops the waiting lines; the ones on screen stay.
    void clearQueue();
    // Shows `str` as the newest line at once, without queueing it or moving the
    // history; ignored while the object is inactive.
    void overwriteLog(const std::string& str);
    // Makes the text last shown as the newest line the newest history entry.
    void endOverwrite();
    // Shows `str` as the newest line now, pushing the history down by one.
    void updateLog(const std::string& str);

protected:
    void onDisable() override;

private:
    engine::Task showQueuedLogs();
};

}  // namespace lumenhall
