#include "game/debug/LogTextImpl.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/debug/LogSlide.h"

namespace lumenhall {
namespace {

constexpr std::size_t kBacklogLines = 5;  // more waiting than this (the next included)
constexpr float kBacklogSpd = 0.05f;
constexpr float kSteadySpd = 0.3f;
constexpr engine::Vec2 kOldLinesFrom{0, -2};

}  // namespace

void LogTextImpl::Log(const std::string& str) {
    if (!object().activeInHierarchy()) return;
    logQueue.push_back(str);
    if (!isWorking) {
        isWorking = true;
        logTask = startTask(showQueuedLogs());
    }
}

engine::Task LogTextImpl::showQueuedLogs() {
    while (!logQueue.empty()) {
        logSpd = logQueue.size() > kBacklogLines ? kBacklogSpd : kSteadySpd;
        std::string line = std::move(logQueue.front());
        logQueue.pop_front();
        updateLog(line);
        co_await engine::seconds(logSpd);
    }
    isWorking = false;
}

void LogTextImpl::updateLog(const std::string& str) {
    for (std::size_t k = logStrList.size() - 1; k > 0; --k) logStrList[k] = logStrList[k - 1];
    logStrList[0] = str;
    logStrOW = str;
    if (engine::Label* label = newLogText.get()) label->setText(str);

    // The most recent older line at the bottom; the trailing break keeps it one
    // row above the label's bottom edge, where the newest line sits.
    std::string text;
    for (std::size_t k = 1; k < logStrList.size(); ++k) text = logStrList[k] + "\n" + text;
    engine::Label* label = oldLogText.get();
    if (!label) return;
    label->setText(text);
    if (engine::RectTransform* rect = label->rectTransform()) {
        logSlide(engine::tweensOf(runtime()), *rect, kOldLinesFrom, SlideAxis::Y, originalPos,
                 logSpd, engine::Ease::OutCubic);
    }
}

void LogTextImpl::overwriteLog(const std::string& str) {
    if (!object().activeInHierarchy()) return;
    logStrOW = str;
    if (engine::Label* label = newLogText.get()) label->setText(str);
}

void LogTextImpl::endOverwrite() {
    logStrList[0] = logStrOW;
}

void LogTextImpl::clearQueue() {
    logQueue.clear();
}

void LogTextImpl::clearLog() {
    logTask.stop();
    isWorking = false;
    logQueue.clear();
    for (std::string& entry : logStrList) entry.clear();
    // Nothing is shown any more; a later endOverwrite must not bring a cleared line back.
    logStrOW.clear();
    if (engine::Label* label = oldLogText.get()) {
        // The slide ends at the resting place, so the next line starts from there.
        if (engine::RectTransform* rect = label->rectTransform())
            engine::tweensOf(runtime()).killTarget(rect, true);
        label->setText("");
    }
    if (engine::Label* label = newLogText.get()) label->setText("");
}

void LogTextImpl::onDisable() {
    clearLog();
}

}  // namespace lumenhall
