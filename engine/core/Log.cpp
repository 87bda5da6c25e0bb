/*
 * Sends each log line to stderr, if switches and level allow it, and then to the registered sinks.
 * The level functions all meet in Log::write(), and one process-wide LogState holds the sinks and
 * stderr settings. LogCapture is built on the same sinks and adds a count that silences stderr.
 * Nothing here takes a lock.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    LogLevel stderrLevel = LogLevel::Info;
    int captures = 0;  // while a capture is alive, stderr stays quiet
};

// Built on first use, so logging works even from the initialisers of other static objects.
LogState& state() {
    static LogState s;
    return s;
}

// Indexed by the numeric value of LogLevel in both directions, so the order must match the enum.
constexpr std::string_view kLevelNames[] = {"debug", "info", "warn", "error"};

const char* stderrPrefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D ";
        case LogLevel::Info:
            return "";
        case LogLevel::Warn:
            return "W ";
        case LogLevel::Error:
            return "E ";
    }
    return "";
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
    return kLevelNames[static_cast<int>(level)];
}

std::optional<LogLevel> parseLogLevel(std::string_view name) {
    for (int i = 0; i < 4; ++i) {
        if (kLevelNames[i] == name) return static_cast<LogLevel>(i);
    }
    return std::nullopt;
}

void Log::debug(std::string_view text) {
    write(LogLevel::Debug, text);
}
void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warn(std::string_view text) {
    write(LogLevel::Warn, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::setStderrEnabled(bool enabled) {
    state().stderrEnabled = enabled;
}

void Log::setStderrLevel(LogLevel level) {
    state().stderrLevel = level;
}

LogLevel Log::stderrLevel() {
    return state().stderrLevel;
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    s.sinks.push_back({s.nextId, std::move(sink)});
    // Ids only rise and are not reused, so removing an id twice cannot hit a later sink.
    return s.nextId++;
}

void Log::removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // The copy is also what gives fprintf a null-terminated string, which a string_view does not
    // promise.
    LogLine line{level, std::string(text)};
    if (s.stderrEnabled && s.captures == 0 && level >= s.stderrLevel) {
        std::fprintf(stderr, "%s%s\n", stderrPrefix(level), line.text.c_str());
    }
    // A sink may add or remove sinks; walk a copy.
    auto sinks = s.sinks;
    // Because of the copy, a sink removed during the walk still gets this line, and one added gets
    // its first line with the next write.
    for (const auto& entry : sinks) entry.sink(line);
}

LogCapture::LogCapture() {
    // A count rather than a flag, so captures may overlap: stderr returns when the last one ends.
    ++state().captures;
    // The sink holds this, so the destructor has to remove it before lines_ goes away.
    sinkId_ = Log::addSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::removeSink(sinkId_);
    --state().captures;
}

int LogCapture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::countContaining(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
