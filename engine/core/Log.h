#pragma once
// The runtime log: informational and error lines, written to stderr by default.
// Tests capture lines through LogCapture; log lines the game quotes are behaviour.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text);
    static void error(std::string_view text);

    // The default sink writes to stderr ("E " prefix on errors); quiet() silences it.
    static void setStderrEnabled(bool enabled);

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
