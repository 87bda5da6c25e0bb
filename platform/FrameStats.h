#pragma once
// Frame-time samples and their percentiles, for --frames-report.

#include <string>
#include <vector>

namespace platform {

struct FramePercentiles {
    int frames = 0;
    double median = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
};

class FrameStats {
public:
    void add(double milliseconds) { samples_.push_back(milliseconds); }
    int count() const { return static_cast<int>(samples_.size()); }
    // Nearest-rank percentiles; all zero when there are no samples.
    FramePercentiles percentiles() const;

private:
    std::vector<double> samples_;
};

// "frames 300: median 4.10 ms, p95 6.02 ms, p99 7.50 ms, max 9.01 ms"
std::string formatPercentiles(const FramePercentiles& p);

}  // namespace platform
