/*
 * Converts between calendar fields and a single count of milliseconds, and reads and writes that
 * count as text. Both directions go through a day number relative to 1970-01-01 plus the rest
 * within the day. The calendar arithmetic runs on years that start in March and on eras of 400
 * years, which repeat exactly. Time zones enter only in SystemLocalClock::now(); everything else
 * is plain arithmetic on local time.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its year and shifts no other month.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are lowered first to round down; yoe then
    // stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and February month 11. For 1 April the month index is 1, and (153 + 2)
    // / 5 gives the 31 days of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil. Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of
// it, day 306 of the March-based year, month index 10. That is 1 January, and the final step turns
// 1969 into 1970.
void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

constexpr int64_t kMsPerDay = 86'400'000;

}  // namespace

DateTime DateTime::fromCivil(const CivilTime& c) {
    int64_t days =
        daysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day));
    int64_t ms =
        days * kMsPerDay + ((c.hour * 60 + c.minute) * 60 + c.second) * 1000LL + c.millisecond;
    return DateTime(ms);
}

CivilTime DateTime::civil() const {
    // Rounds down for times before 1970 too, so the rest is never negative: -1 ms gives day -1 and
    // 23:59:59.999.
    int64_t days = ms_ >= 0 ? ms_ / kMsPerDay : -((-ms_ + kMsPerDay - 1) / kMsPerDay);
    int64_t rest = ms_ - days * kMsPerDay;
    CivilTime c;
    civilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3'600'000);
    c.minute = static_cast<int>(rest / 60'000 % 60);
    c.second = static_cast<int>(rest / 1000 % 60);
    c.millisecond = static_cast<int>(rest % 1000);
    return c;
}

std::string DateTime::toString() const {
    CivilTime c = civil();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", c.year, c.month, c.day,
                  c.hour, c.minute, c.second, c.millisecond);
    return buf;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    // Exactly "yyyy-MM-dd HH:mm:ss" with an optional ".f" to ".fff" fraction.
    auto digits = [&](std::size_t at, std::size_t count, int& out) {
        // The length is checked before any character is read, so short text fails here instead of
        // reading past its end.
        if (at + count > text.size()) return false;
        out = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    auto is = [&](std::size_t at, char c) { return at < text.size() && text[at] == c; };
    CivilTime c;
    if (!digits(0, 4, c.year) || !is(4, '-') || !digits(5, 2, c.month) || !is(7, '-') ||
        !digits(8, 2, c.day) || !is(10, ' ') || !digits(11, 2, c.hour) || !is(13, ':') ||
        !digits(14, 2, c.minute) || !is(16, ':') || !digits(17, 2, c.second))
        return std::nullopt;
    std::size_t end = 19;
    if (is(19, '.')) {
        // The first digit counts hundreds of milliseconds, so ".5" is 500 and ".25" is 250. A lone
        // dot is refused, and a fourth digit is left over and fails the length check below.
        int scale = 100;
        for (end = 20; end < text.size() && end < 23 && text[end] >= '0' && text[end] <= '9';
             ++end) {
            c.millisecond += (text[end] - '0') * scale;
            scale /= 10;
        }
        if (end == 20) return std::nullopt;
    }
    if (end != text.size()) return std::nullopt;
    static constexpr int kDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
    // The month is tested before it indexes the table. The table allows 29 February, so common
    // years are refused separately: 1900 fails, 2000 passes.
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > kDaysIn[c.month - 1] ||
        (c.month == 2 && c.day == 29 && !leap) || c.hour > 23 || c.minute > 59 || c.second > 59)
        return std::nullopt;
    return fromCivil(c);
}

DateTime DateTime::addSeconds(double seconds) const {
    // Rounds to the nearest millisecond, so 0.0006 seconds adds 1 ms.
    return DateTime(ms_ + static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

double DateTime::secondsSince(DateTime earlier) const {
    return static_cast<double>(ms_ - earlier.ms_) / 1000.0;
}

DateTime SystemLocalClock::now() const {
    using namespace std::chrono;
    auto since = system_clock::now().time_since_epoch();
    int64_t utcMs = duration_cast<milliseconds>(since).count();
    std::time_t secs = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    // The offset is the one in force at this moment, daylight saving included. At UTC+9 it is
    // 32400 seconds. Local time can therefore jump when the offset changes.
    return DateTime::fromMilliseconds(utcMs + static_cast<int64_t>(local.tm_gmtoff) * 1000);
}

}  // namespace engine
