/*
 * Sorts a copy of the recorded frame times, picks the percentiles out of it and formats them as
 * one report line.
 */
#include "platform/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

FramePercentiles FrameStats::percentiles() const {
    FramePercentiles out;
    if (samples_.empty()) return out;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    auto rank = [&](double p) {
        // Nearest rank: the smallest sample with at least p of the samples at or below it.
        auto n = static_cast<double>(sorted.size());
        // With 10 samples, p = 0.95 gives ceil(9.5) = 10, so index 9, the largest. The lower limit
        // of 1 keeps the subtraction from wrapping below zero.
        auto index = static_cast<std::size_t>(std::max(1.0, std::ceil(p * n))) - 1;
        return sorted[std::min(index, sorted.size() - 1)];
    };
    out.frames = count();
    out.median = rank(0.50);
    out.p95 = rank(0.95);
    out.p99 = rank(0.99);
    out.max = sorted.back();
    return out;
}

std::string formatPercentiles(const FramePercentiles& p) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "frames %d: median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms", p.frames,
                  p.median, p.p95, p.p99, p.max);
    return line;
}

}  // namespace platform
