// The whole game as a player's machine runs it: the real Main and UI scenes in a headless
// runtime, a data directory with real files. One museum frame, an hour of headless play, what
// a minute of idle play writes to disk, the phases of a cold start, and the memory over a day.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "engine/audio/ClipRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/SpriteRegistry.h"
#include "platform/content/GeneratedIcons.h"
#include "platform/content/GeneratedSounds.h"

namespace {

namespace fs = std::filesystem;
using lumenhall::app::GameSetup;
using lumenhall::app::Options;

constexpr float kFrame = 1.0f / 30.0f;

// A fresh, empty data directory, removed again at the end. On disk unless `memory` asks for
// tmpfs (/dev/shm), where a sync costs nothing.
class DataDir {
public:
    explicit DataDir(bool memory) {
        fs::path base = memory && fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                               : fs::temp_directory_path();
        path_ =
            base / ("lumen-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~DataDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

Options optionsFor(const fs::path& dir) {
    Options o;
    o.headless = true;
    o.dataDir = dir;
    o.seed = 3;
    return o;
}

// Log lines of the game (where its saves are, what it loaded) stay off the report.
struct QuietLog {
    QuietLog() { engine::Log::setStderrEnabled(false); }
    ~QuietLog() { engine::Log::setStderrEnabled(true); }
};

std::unique_ptr<GameSetup> openGame(const fs::path& dir, benchmark::State& state) {
    std::string error;
    auto setup = GameSetup::open(optionsFor(dir), error);
    if (!setup) state.SkipWithError(("the game did not open: " + error).c_str());
    return setup;
}

// What this process has written so far: the bytes handed to write() ("wchar"), and the bytes
// of the pages it dirtied for the disk less those dropped before they got there (a temporary
// file renamed over and deleted before the kernel wrote it out).
struct Written {
    long long calls = 0, disk = 0;
};
Written bytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    Written w;
    while (io >> key >> value) {
        if (key == "wchar:") w.calls = value;
        if (key == "write_bytes:") w.disk += value;
        if (key == "cancelled_write_bytes:") w.disk -= value;
    }
    return w;
}

// One frame of the museum after it has settled: visitors walking, meteors, the wallet
// counting, the UI on screen. The data directory is on tmpfs, so this is the game's work.
void BM_MuseumFrame(benchmark::State& state) {
    QuietLog quiet;
    DataDir dir(true);
    auto setup = openGame(dir.path(), state);
    if (!setup) return;
    engine::Runtime& rt = setup->runtime();
    rt.scenes().loadScene("Main");
    for (int i = 0; i < 300; ++i) rt.step(kFrame);
    for (auto _ : state) rt.step(kFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MuseumFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// `lumenhall --headless --seconds 3600`: an hour of play as fast as it goes, saves included.
void headlessHour(benchmark::State& state, bool memory) {
    QuietLog quiet;
    for (auto _ : state) {
        DataDir dir(memory);
        Options o = optionsFor(dir.path());
        o.seconds = 3600;
        if (lumenhall::app::runHeadless(o) != 0) state.SkipWithError("the headless run failed");
    }
}
void BM_HeadlessHourOnDisk(benchmark::State& state) {
    headlessHour(state, false);
}
void BM_HeadlessHourOnTmpfs(benchmark::State& state) {
    headlessHour(state, true);
}
BENCHMARK(BM_HeadlessHourOnDisk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_HeadlessHourOnTmpfs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A minute of idle play after the start, data directory on disk: the time it takes and the
// bytes the saves write (counters "written_per_min" and "disk_per_min"; the disk figure counts
// pages still waiting for the kernel's write-out, as they will reach the disk).
void BM_IdleMinuteSaves(benchmark::State& state) {
    QuietLog quiet;
    long long written = 0, disk = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataDir dir(false);
        auto setup = openGame(dir.path(), state);
        if (!setup) return;
        engine::Runtime& rt = setup->runtime();
        rt.scenes().loadScene("Main");
        for (int i = 0; i < 90; ++i) rt.step(kFrame);
        state.ResumeTiming();
        const Written before = bytesWritten();
        for (int i = 0; i < 60 * 30; ++i) rt.step(kFrame);
        const Written after = bytesWritten();
        written += after.calls - before.calls;
        disk += after.disk - before.disk;
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
    }
    const auto perRun = [&](long long bytes) {
        return benchmark::Counter(static_cast<double>(bytes) /
                                  static_cast<double>(state.iterations()));
    };
    state.counters["written_per_min"] = perRun(written);
    state.counters["disk_per_min"] = perRun(disk);
}
BENCHMARK(BM_IdleMinuteSaves)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Cold start, phase by phase: opening the game (files, master data, sounds), painting the
// icons (the window does this before its first frame), the title's and the museum's first
// frame.
void BM_StartOpenGame(benchmark::State& state) {
    QuietLog quiet;
    for (auto _ : state) {
        DataDir dir(true);
        benchmark::DoNotOptimize(openGame(dir.path(), state));
    }
}
BENCHMARK(BM_StartOpenGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartSounds(benchmark::State& state) {
    for (auto _ : state) {
        engine::ClipRegistry clips;
        platform::registerSounds(clips);
        benchmark::DoNotOptimize(clips.size());
    }
}
BENCHMARK(BM_StartSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartIcons(benchmark::State& state) {
    for (auto _ : state) {
        engine::SpriteRegistry sprites;
        platform::registerIcons(sprites);
        benchmark::DoNotOptimize(sprites.get(0));
    }
}
BENCHMARK(BM_StartIcons)->Unit(benchmark::kMillisecond)->UseRealTime();

void firstFrameOf(benchmark::State& state, const char* scene) {
    QuietLog quiet;
    for (auto _ : state) {
        state.PauseTiming();
        DataDir dir(true);
        auto setup = openGame(dir.path(), state);
        if (!setup) return;
        state.ResumeTiming();
        setup->runtime().scenes().loadScene(scene);
        setup->runtime().step(kFrame);
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
    }
}
void BM_StartTitleFirstFrame(benchmark::State& state) {
    firstFrameOf(state, "Title");
}
void BM_StartMainFirstFrame(benchmark::State& state) {
    firstFrameOf(state, "Main");
}
BENCHMARK(BM_StartTitleFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartMainFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resident memory of this process now, in kilobytes (VmRSS of /proc/self/status).
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// A simulated day of play in one process, headless, in steps of 0.1 s (the longest a window
// steps): the resident memory once the museum has opened, after the first hour (pools filled,
// texts drawn, every kind of event seen) and at the end of the day. A game that keeps what it
// is done with grows from the hour to the end; it should stay flat within a megabyte.
void BM_SoakDay(benchmark::State& state) {
    QuietLog quiet;
    constexpr float kStep = 0.1f;
    for (auto _ : state) {
        DataDir dir(true);
        auto setup = openGame(dir.path(), state);
        if (!setup) return;
        engine::Runtime& rt = setup->runtime();
        auto play = [&rt](double seconds) {
            for (long i = std::lround(seconds / kStep); i > 0; --i) rt.step(kStep);
        };
        rt.scenes().loadScene("Main");
        play(10);
        const long opened = residentKb();
        play(3600 - 10);
        const long hour = residentKb();
        play(86400 - 3600);
        const long day = residentKb();
        state.counters["rss_start_MB"] = static_cast<double>(opened) / 1024;
        state.counters["rss_hour_MB"] = static_cast<double>(hour) / 1024;
        state.counters["rss_end_MB"] = static_cast<double>(day) / 1024;
        state.counters["rss_growth_MB"] = static_cast<double>(day - hour) / 1024;
    }
}
BENCHMARK(BM_SoakDay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
