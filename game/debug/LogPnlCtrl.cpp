#include "game/debug/LogPnlCtrl.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/debug/LogSlide.h"

namespace lumenhall {
namespace {

// More than this many waiting lines (the next one included) and the pause shrinks
// to kBacklogWait, so a burst of lines does not lag seconds behind.
constexpr std::size_t kBacklogLines = 5;
constexpr float kBacklogWait = 0.05f;
constexpr engine::Vec2 kNewLineFrom{8, 0};

}  // namespace

void LogPnlCtrl::Log(const std::string& str) {
    if (!object().activeInHierarchy()) return;
    logQueue.push_back(str);
    if (!isWorking) {
        isWorking = true;
        logTask = startTask(showQueuedLogs());
    }
}

engine::Task LogPnlCtrl::showQueuedLogs() {
    while (!logQueue.empty()) {
        const float wait = logQueue.size() > kBacklogLines ? kBacklogWait : logSpd;
        std::string line = std::move(logQueue.front());
        logQueue.pop_front();
        updateLog(line);
        co_await engine::seconds(wait);
    }
    isWorking = false;
}

void LogPnlCtrl::updateLog(const std::string& str) {
    for (std::size_t k = logStrList.size() - 1; k > 0; --k) logStrList[k] = logStrList[k - 1];
    logStrList[0] = str;

    engine::TweenManager& tweens = engine::tweensOf(runtime());
    if (engine::Label* label = newLogText.get()) label->setText(logStrList[0]);
    if (engine::RectTransform* pnl = newLogPnl.get()) {
        if (!pnl->object().activeSelf()) pnl->object().setActive(true);
        logSlide(tweens, *pnl, kNewLineFrom, SlideAxis::X, {0, 0}, logSpd, engine::kDefaultEase);
    }

    std::size_t count = 0;
    for (std::size_t k = 1; k < logStrList.size(); ++k) {
        if (!logStrList[k].empty()) ++count;
    }
    for (std::size_t j = 0; j < oldLogBgImgs.size(); ++j) {
        if (engine::Object* plate = oldLogBgImgs[j].get()) plate->setActive(j < count);
    }

    if (engine::Label* label = oldLogText.get()) label->setText(oldLinesText());
    if (engine::RectTransform* pnl = oldLogPnl.get())
        logSlide(tweens, *pnl, moveDir, SlideAxis::Y, {0, 0}, logSpd, engine::Ease::OutCubic);
}

std::string LogPnlCtrl::oldLinesText() const {
    // Always four rows (three breaks), blank where there is no line yet, so the
    // rows keep their places over the plates.
    std::string text = logStrList[1];
    for (std::size_t k = 2; k < logStrList.size(); ++k) {
        text = BottomToTop ? logStrList[k] + "\n" + text : text + "\n" + logStrList[k];
    }
    return text;
}

void LogPnlCtrl::clearQueue() {
    logQueue.clear();
}

void LogPnlCtrl::clearLog() {
    logTask.stop();
    isWorking = false;
    logQueue.clear();
    for (std::string& entry : logStrList) entry.clear();

    engine::TweenManager& tweens = engine::tweensOf(runtime());
    // Slides end at their resting places, so the next line starts from there.
    for (engine::RectTransform* pnl : {newLogPnl.get(), oldLogPnl.get()}) {
        if (pnl) tweens.killTarget(pnl, true);
    }
    if (engine::RectTransform* pnl = newLogPnl.get()) pnl->object().setActive(false);
    for (const auto& plate : oldLogBgImgs) {
        if (engine::Object* p = plate.get()) p->setActive(false);
    }
    if (engine::Label* label = newLogText.get()) label->setText("");
    if (engine::Label* label = oldLogText.get()) label->setText("");
}

void LogPnlCtrl::onDisable() {
    clearLog();
}

}  // namespace lumenhall
