#pragma once
// Local wall-clock date and time. The game compares local times (background time
// against now), so DateTime is "milliseconds since 1970-01-01 00:00 local time".
// The clock is injectable so tests can step through days.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class DateTime {
public:
    constexpr DateTime() = default;
    static constexpr DateTime fromMilliseconds(int64_t ms) { return DateTime(ms); }
    static DateTime fromCivil(const CivilTime& civil);
    static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0) {
        return fromCivil(CivilTime{year, month, day, hour, minute, second, 0});
    }
    // "yyyy-MM-dd HH:mm:ss.fff" (the fraction optional); none when malformed.
    static std::optional<DateTime> parse(std::string_view text);

    constexpr int64_t milliseconds() const { return ms_; }
    CivilTime civil() const;
    std::string toString() const;  // "yyyy-MM-dd HH:mm:ss.fff"

    DateTime addSeconds(double seconds) const;
    // this - earlier, in seconds.
    double secondsSince(DateTime earlier) const;

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(int64_t ms) : ms_(ms) {}
    int64_t ms_ = 0;
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual DateTime now() const = 0;
};

// The device's clock in its local time zone.
class SystemLocalClock final : public LocalClock {
public:
    DateTime now() const override;
};

// A clock that only moves when told to.
class ManualClock final : public LocalClock {
public:
    explicit ManualClock(DateTime start = DateTime::fromCivil(2026, 1, 1, 12)) : now_(start) {}
    DateTime now() const override { return now_; }
    void set(DateTime t) { now_ = t; }
    void advance(double seconds) { now_ = now_.addSeconds(seconds); }

private:
    DateTime now_;
};

}  // namespace engine
