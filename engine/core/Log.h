#pragma once
// The runtime log: debug, informational, warning and error lines, written to stderr from a
// chosen level up (informational by default). Sinks and captures see every line whatever the
// level. Tests capture lines through LogCapture; log lines the game quotes are behaviour.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// In rising order of importance.
enum class LogLevel { Debug, Info, Warn, Error };

// "debug", "info", "warn", "error".
std::string_view logLevelName(LogLevel level);
// The inverse of logLevelName; none for any other text.
std::optional<LogLevel> parseLogLevel(std::string_view name);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void debug(std::string_view text);
    static void info(std::string_view text);
    static void warn(std::string_view text);
    static void error(std::string_view text);

    // The default sink writes to stderr ("E " before errors, "W " before warnings, "D " before
    // debug lines); setStderrEnabled(false) silences it.
    static void setStderrEnabled(bool enabled);
    // Lines below this level stay off stderr (the sinks still see them).
    static void setStderrLevel(LogLevel level);
    static LogLevel stderrLevel();

    // Adds a sink that sees every line until the returned id is removed.
    static int addSink(Sink sink);
    static void removeSink(int id);

private:
    static void write(LogLevel level, std::string_view text);
};

// Records every line logged during its lifetime (and keeps them off stderr).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of lines whose text equals `text` exactly.
    int count(std::string_view text) const;
    // Number of lines whose text contains `fragment`.
    int countContaining(std::string_view fragment) const;
    bool has(std::string_view text) const { return count(text) > 0; }
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sinkId_;
};

}  // namespace engine
