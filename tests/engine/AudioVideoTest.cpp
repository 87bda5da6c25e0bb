/*
 * Checks audio and video playback without real output, by reading what a recording device was
 * asked to do and which frames a clip was asked to paint. Audio sources turn calls such as play,
 * volume changes and deactivation into requests, which the tests filter by kind and count. The
 * video fixture supplies a synthetic clip whose paint callback logs frame numbers, so skipped
 * frames show up as gaps. Time moves only when a test steps the scene, which keeps positions and
 * clocks predictable. A last test ties the audio clock to the app's paused state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SceneTestBed.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/video/VideoPlayer.h"

namespace {

using namespace engine;
using namespace enginetest;
using Kind = RecordingAudioDevice::Kind;

// Builds a sine clip of seconds * 8000 samples, so 0.1 s gives 800. The tests rely on its length,
// not on how it sounds.
std::shared_ptr<AudioClip> tone(const char* name, double seconds) {
    int rate = 8000;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(i * 0.3f) * 0.5f;
    return std::make_shared<AudioClip>(name, rate, 1, std::move(samples));
}

struct AudioTest : SceneTestBed {
    // Dereferences the pointer unchecked, so these tests need the recording device to be the one
    // in use.
    RecordingAudioDevice& device() { return *rt.audio().recording(); }
};

TEST_F(AudioTest, SourceRequestsReachTheDevice) {
    auto bgm = tone("bgm0", 2.0);
    auto click = tone("click", 0.1);
    auto& music = make("bgmAS").addComponent<AudioSource>(bgm);
    // Loop and volume are set before play(), so the single Play request already carries them.
    music.music = true;
    music.setLoop(true);
    music.setVolume(0.2f);
    music.play();
    auto& sfx = make("soundAS").addComponent<AudioSource>();
    sfx.setVolume(0.5f);
    // The shot's own scale multiplies the source volume: 0.5 * 0.4 = 0.2 reaches the device.
    sfx.playOneShot(click, 0.4f);

    auto plays = device().requestsOf(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "bgm0");
    EXPECT_EQ(plays[0].sourceId, music.id());
    EXPECT_FLOAT_EQ(plays[0].volume, 0.2f);
    EXPECT_TRUE(plays[0].loop);
    auto shots = device().requestsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "click");
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f * 0.4f);
    EXPECT_NE(shots[0].sourceId, music.id());

    // A fade is volume changes reaching the device as they happen.
    device().clearRequests();
    // The source is already playing, so both calls send an Update at once, with no frame in
    // between.
    music.setVolume(0.1f);
    music.setVolume(0.0f);
    auto updates = device().requestsOf(Kind::Update);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_FLOAT_EQ(updates[1].volume, 0.0f);

    EXPECT_TRUE(sfx.isPlaying());
    frames(6);  // 0.2 s: the click is over, the looping music is not
    EXPECT_FALSE(sfx.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    music.object().setActive(false);  // disabling stops it
    EXPECT_EQ(device().requestsOf(Kind::Stop).size(), 1u);
    EXPECT_FALSE(music.isPlaying());
    // The music reference must not be used after this; the Release request is counted once a frame
    // has run.
    music.object().destroy();
    frames();
    EXPECT_EQ(device().requestsOf(Kind::Release).size(), 1u);
}

TEST_F(AudioTest, AScheduledClipStartsOnTheAudioClockAndAStoppedSourceIsSilent) {
    auto intro = tone("intro", 1.0);
    auto& introAS = make("introAS").addComponent<AudioSource>(intro);
    auto& loopAS = make("loopAS").addComponent<AudioSource>(tone("loop", 1.0));
    frames(3);
    // Read the clock once and derive both start times from it, so the gap is exactly the intro's
    // length: 8000 samples at 8000 per second, or 1 s.
    double now = rt.audio().time();
    introAS.playScheduled(now);
    loopAS.playScheduled(now + intro->length());
    auto plays = device().requestsOf(Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(plays[1].at - plays[0].at, 1.0, 1e-9);
    EXPECT_TRUE(introAS.isPlaying());
    introAS.stop();
    EXPECT_FALSE(introAS.isPlaying());
}

struct VideoTest : SceneTestBed {
    VideoPlayer* player = nullptr;
    int started = 0, ends = 0;
    std::vector<int64_t> painted;
    std::vector<Subscription> subs;

    void SetUp() override {
        SceneTestBed::SetUp();
        auto clip = std::make_shared<VideoClip>();
        clip->name = "opening";
        clip->width = 4;
        clip->height = 4;
        clip->frameRate = 10;
        clip->frameCount = 20;  // 2 seconds
        // Painting logs the frame and encodes it as red = frame / 20, so a pixel can later prove
        // which frame the texture holds.
        clip->paint = [this](int64_t frame, Texture& t) {
            painted.push_back(frame);
            t.fill({static_cast<float>(frame) / 20, 0, 0, 1});
        };
        player = &make("videoPlayer").addComponent<VideoPlayer>();
        player->clip = clip;
        subs.push_back(player->onStarted.subscribe([this](Unit) { ++started; }));
        subs.push_back(player->onLoopPointReached.subscribe([this](Unit) { ++ends; }));
    }
    void advance(float seconds) { rt.step(seconds); }
};

TEST_F(VideoTest, PlaybackStartsOnTheNextUpdateAndAdvancesWithTime) {
    player->play();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(player->frame(), 0);
    // The first update after play() starts playback and reports it, but its 0.1 s is not added to
    // the clip time.
    advance(0.1f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(player->frame(), 0);
    // At 10 frames per second, 0.25 s is 2.5 frames, which rounds down to frame 2.
    advance(0.25f);
    EXPECT_EQ(player->frame(), 2);
    EXPECT_NEAR(player->time(), 0.25, 1e-6);
    advance(0.5f);
    EXPECT_EQ(player->frame(), 7);
    // Frames passed over by a long step are not painted: 1 and 3 to 6 are missing.
    EXPECT_EQ(painted, (std::vector<int64_t>{0, 2, 7}));
    // The test assigns no texture, so the player must have made one by now.
    ASSERT_TRUE(player->targetTexture);
    EXPECT_NEAR(player->targetTexture->pixel(0, 0).r, 7.0f / 20, 0.01f);
    advance(2.0f);  // past the end: stops on the last frame
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 19);
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(player->length(), 2.0);
}

TEST_F(VideoTest, SettingTheFrameClampsToTheClipAndLoopingWraps) {
    // One past the last valid index, since 20 frames are numbered 0 to 19.
    player->setFrame(player->frameCount());  // the title's "jump to the end"
    EXPECT_EQ(player->frame(), 19);
    player->setFrame(-4);
    EXPECT_EQ(player->frame(), 0);
    player->isLooping = true;
    player->setFrame(15);
    player->play();
    advance(0.1f);   // start
    advance(0.75f);  // 1.5 + 0.75 = 2.25 s: wraps to 0.25 s
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 2);
    // Wrapping reports the loop point just as a plain end does, once for this one pass.
    EXPECT_EQ(ends, 1);
}

}  // namespace

namespace {

using namespace engine;
using namespace enginetest;

TEST_F(SceneTestBed, GoingToTheBackgroundPausesTheAudioClock) {
    auto& device = *rt.audio().recording();
    frames(3);
    rt.app().setPaused(true);
    double pausedAt = device.time();
    frames(30);
    EXPECT_DOUBLE_EQ(device.time(), pausedAt);
    rt.app().setPaused(false);
    frames(3);
    // Only the three frames after resuming count; the 30 paused ones are not caught up later.
    EXPECT_NEAR(device.time() - pausedAt, 3 * kDt, 1e-6);
}

}  // namespace
