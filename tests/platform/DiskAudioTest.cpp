// Sound through SDL's disk audio driver, which writes the mixed output to a file
// in real time: what a source plays must be in that file.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<engine::AudioClip> tone(const std::string& name, double hz, double seconds,
                                        float amplitude = 0.5f) {
    constexpr int kRate = 22050;  // not the device's rate: the device converts
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(2 * kPi * hz * double(i) / kRate));
    return std::make_shared<engine::AudioClip>(name, kRate, 1, std::move(samples));
}

// Strength of one frequency in a stretch of samples (Goertzel), as an amplitude.
double amplitudeAt(const std::vector<float>& mono, std::size_t from, std::size_t count, double hz,
                   int rate) {
    double w = 2 * kPi * hz / rate, coeff = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (std::size_t i = from; i < from + count && i < mono.size(); ++i) {
        double s = mono[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / double(count);
}

class DiskAudio : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::absolute(
            std::string("disk-audio-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
        std::filesystem::remove(path_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        std::string error;
        auto device = SdlAudioDevice::open(error);
        ASSERT_TRUE(device) << error;
        device_ = device.get();
        rate_ = device->deviceRate();
        ASSERT_EQ(device->deviceChannels(), 2);
        runtime_.audio().setDevice(std::move(device));
        runtime_.scenes().registerScene("Sound", [this](engine::Scene& scene) {
            source_ = &scene.createObject("Speaker").addComponent<engine::AudioSource>();
        });
        runtime_.scenes().loadScene("Sound");
        runtime_.step(1.0f / 30);
        ASSERT_NE(source_, nullptr);
    }

    // Real time passes (the disk driver writes as a sound card would play).
    void wait(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            device_->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Closes the device and reads back the left channel of what it wrote (signed 16-bit).
    std::vector<float> written() {
        runtime_.audio().setDevice(
            std::make_unique<engine::RecordingAudioDevice>([] { return 0.0; }));
        device_ = nullptr;
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<float> left;
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            int16_t v;
            std::memcpy(&v, &bytes[i], 2);
            left.push_back(float(v) / 32768.0f);
        }
        return left;
    }

    engine::Runtime runtime_;
    SdlAudioDevice* device_ = nullptr;
    engine::AudioSource* source_ = nullptr;
    std::filesystem::path path_;
    int rate_ = 0;
};

TEST_F(DiskAudio, AClipPlayedOnASourceIsInTheOutput) {
    wait(0.25);  // silence first
    source_->setClip(tone("beep", 1320, 0.4));
    source_->play();
    EXPECT_TRUE(source_->isPlaying());
    wait(0.7);
    EXPECT_FALSE(source_->isPlaying());
    std::vector<float> out = written();
    ASSERT_GT(out.size(), std::size_t(rate_ * 0.8));

    // Walk the output in 20 ms windows: silence, then the tone for about its length, then silence.
    std::size_t window = static_cast<std::size_t>(rate_ / 50);
    int toneWindows = 0, firstTone = -1, strayWindows = 0;
    for (std::size_t w = 0; w * window + window <= out.size(); ++w) {
        double a = amplitudeAt(out, w * window, window, 1320, rate_);
        double other = amplitudeAt(out, w * window, window, 500, rate_);
        if (a > 0.2) {
            ++toneWindows;
            if (firstTone < 0) firstTone = static_cast<int>(w);
        }
        if (other > 0.05) ++strayWindows;
    }
    EXPECT_GE(firstTone, 5);          // the silence before play() is there
    EXPECT_NEAR(toneWindows, 20, 3);  // 0.4 s of tone
    EXPECT_EQ(strayWindows, 0);       // and nothing else
}

TEST_F(DiskAudio, MusicVolumeFollowsTheSource) {
    auto music = tone("theme", 660, 1.0);
    source_->music = true;
    source_->setLoop(true);
    source_->setClip(music);
    source_->play();
    wait(0.4);
    source_->setVolume(0.25f);  // a fade's step reaches the stream at once
    wait(0.4);
    source_->stop();
    wait(0.2);
    std::vector<float> out = written();
    std::size_t window = static_cast<std::size_t>(rate_ / 20);
    double loudest = 0, quietest = 1;
    std::vector<double> levels;
    for (std::size_t w = 0; w * window + window <= out.size(); ++w)
        levels.push_back(amplitudeAt(out, w * window, window, 660, rate_));
    for (double l : levels) loudest = std::max(loudest, l);
    ASSERT_GT(loudest, 0.3);
    // Some windows at a quarter of the full level (the faded part) ...
    int quarter = 0;
    for (double l : levels) quarter += (l > loudest * 0.15 && l < loudest * 0.35);
    EXPECT_GE(quarter, 4);
    // ... and silence after stop().
    quietest = levels.back();
    EXPECT_LT(quietest, 0.01);
}

TEST_F(DiskAudio, OneShotsLayerOverTheSourceAndStopWithIt) {
    source_->setClip(tone("low", 440, 2.0));
    source_->setLoop(true);
    source_->play();
    source_->playOneShot(tone("high", 1760, 2.0), 0.5f);
    wait(0.3);
    EXPECT_TRUE(source_->isPlaying());
    source_->stop();
    EXPECT_FALSE(source_->isPlaying());
    wait(0.2);
    std::vector<float> out = written();
    std::size_t window = static_cast<std::size_t>(rate_ / 50);
    bool both = false;
    for (std::size_t w = 0; w * window + window <= out.size(); ++w) {
        both = both || (amplitudeAt(out, w * window, window, 440, rate_) > 0.2 &&
                        amplitudeAt(out, w * window, window, 1760, rate_) > 0.1);
    }
    EXPECT_TRUE(both);
    std::size_t tail = out.size() - window;
    EXPECT_LT(amplitudeAt(out, tail, window, 440, rate_), 0.01);
    EXPECT_LT(amplitudeAt(out, tail, window, 1760, rate_), 0.01);
}

}  // namespace
}  // namespace platform
