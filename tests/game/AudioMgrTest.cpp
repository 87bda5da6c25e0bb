// Music and effects as the headless audio device hears them: the music changes
// after its fade-out, effects take the ring of sources in turn, a burst of
// throttled requests makes one sound, and the volumes follow the settings
// sliders, are saved when a slider is let go and come back at the next start.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioMgr.h"
#include "game/save/SaveMgr.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::AudioSource;
using Kind = engine::RecordingAudioDevice::Kind;
using Request = engine::RecordingAudioDevice::Request;

constexpr float kFrame = 1.0f / 30.0f;
// The settings bars span x 70..470 of the 540 x 960 view.
constexpr float kBgmBarY = 580;
constexpr float kSfxBarY = 380;
float barX(float value) {
    return 70 + 400 * value;
}

std::shared_ptr<engine::AudioClip> clip(const std::string& name, double seconds) {
    constexpr int kRate = 1000;
    return std::make_shared<engine::AudioClip>(
        name, kRate, 1, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.1f));
}

// The audio manager with three tracks, four effects, a ring of three sources,
// an intro and its loop, the two settings sliders, and the real save manager
// on a data directory that outlives restarts.
struct AudioRoom : ::testing::Test {
    testing::TempDir dir;
    std::unique_ptr<engine::SaveStore> store;
    std::unique_ptr<engine::Runtime> rt;
    AudioMgr* audio = nullptr;
    AudioSource* music = nullptr;
    std::vector<AudioSource*> ring;
    engine::Slider* bgmBar = nullptr;
    engine::Slider* sfxBar = nullptr;

    void SetUp() override { boot(); }

    void boot() {
        std::string error;
        store = engine::SaveStore::open(dir.path(), error);
        ASSERT_TRUE(store) << error;
        rt = std::make_unique<engine::Runtime>(1);
        rt->screen().width = 540;
        rt->screen().height = 960;
        ring.clear();
        rt->scenes().registerScene("AudioTest", [this](engine::Scene& scene) { build(scene); });
        rt->scenes().loadScene("AudioTest");
        frames(1);
    }

    void build(engine::Scene& scene) {
        scene.createObject("SaveMgr").addComponent<SaveMgr>().store = store.get();
        engine::Object& holder = scene.createObject("AudioMgr");
        audio = &holder.addComponent<AudioMgr>();
        audio->bgms = {clip("track0", 2), clip("track1", 2), clip("track2", 2)};
        audio->sounds = {clip("sound0", 1), clip("sound1", 1), clip("sound2", 1),
                         clip("sound3", 1)};
        music = &scene.createObject("BgmAS", &holder).addComponent<AudioSource>();
        music->music = true;
        music->setLoop(true);
        audio->bgmAS = music;
        for (int i = 0; i < 3; ++i) {
            ring.push_back(&scene.createObject("SfxAS" + std::to_string(i), &holder)
                                .addComponent<AudioSource>());
            audio->soundASs.emplace_back(ring.back());
        }
        audio->introAS =
            &scene.createObject("IntroAS", &holder).addComponent<AudioSource>(clip("intro", 1.5));
        AudioSource& loop =
            scene.createObject("LoopAS", &holder).addComponent<AudioSource>(clip("loop", 4));
        loop.setLoop(true);
        audio->loopAS = &loop;

        engine::Object& canvas = scene.createObject("SettingPnl");
        canvas.addComponent<engine::Canvas>();
        bgmBar = &bar(scene, canvas, "BgmBar", 200);
        sfxBar = &bar(scene, canvas, "SfxBar", -200);
        audio->bgmSlider = bgmBar;
        audio->sfxSlider = sfxBar;
    }

    static engine::Slider& bar(engine::Scene& scene, engine::Object& canvas, const char* name,
                               float y) {
        engine::Object& o = scene.createObject(name, &canvas);
        o.addComponent<engine::RectTransform>(engine::Vec2{800, 80}).setAnchoredPosition({0, y});
        o.addComponent<engine::Image>();
        return o.addComponent<engine::Slider>();
    }

    // A new process on the same files.
    void restart() {
        rt.reset();
        store.reset();
        boot();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->step(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }
    void pointer(engine::PointerEvent::Type type, engine::Vec2 at) {
        rt->input().push(engine::PointerEvent{type, 0, at});
        frames(1);
    }

    engine::RecordingAudioDevice& device() { return *rt->audio().recording(); }
    std::vector<Request> requests(Kind kind, const AudioSource& source) {
        std::vector<Request> found;
        for (const Request& r : device().requestsOf(kind)) {
            if (r.sourceId == source.id()) found.push_back(r);
        }
        return found;
    }
    // "clip@source" for each one-shot, in order; the source as its ring position.
    std::vector<std::string> oneShots() {
        std::vector<std::string> shots;
        for (const Request& r : device().requestsOf(Kind::OneShot)) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                if (ring[i]->id() == r.sourceId) shots.push_back(r.clip + "@" + std::to_string(i));
            }
        }
        return shots;
    }
};

TEST_F(AudioRoom, TheMusicChangesAfterItsFadeOutAndOnlyWhenAskedFor) {
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);  // the default music volume, restored at start
    audio->playBGM(0, false);                // already the current id
    seconds(1);
    EXPECT_TRUE(requests(Kind::Play, *music).empty());

    audio->playBGM(0, true);
    seconds(0.2);
    EXPECT_GT(music->volume(), 0);
    EXPECT_LT(music->volume(), 0.2f);
    EXPECT_TRUE(requests(Kind::Play, *music).empty());
    seconds(0.3);
    std::vector<Request> played = requests(Kind::Play, *music);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "track0");
    EXPECT_FLOAT_EQ(played[0].volume, 0.2f);  // straight back up: no fade-in
    EXPECT_TRUE(played[0].loop);

    engine::LogCapture log;
    audio->playBGM(5, false);  // three tracks only
    EXPECT_EQ(audio->crntBgm, 5);
    EXPECT_EQ(log.count("wrong bgmID"), 1);
    audio->playBGM(5, false);
    EXPECT_EQ(log.count("wrong bgmID"), 1);
    seconds(1);
    EXPECT_TRUE(music->isPlaying());  // the track goes on
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);

    audio->playBGM(2, false);
    seconds(0.5);
    EXPECT_EQ(requests(Kind::Play, *music).back().clip, "track2");

    audio->stopBGM();
    seconds(0.5);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);  // ready for the next track
    EXPECT_EQ(audio->crntBgm, 2);
    audio->playBGM(2, false);  // still the current id
    seconds(1);
    EXPECT_EQ(requests(Kind::Play, *music).size(), 2u);
}

TEST_F(AudioRoom, EffectsTakeTheRingInTurnAndABusySourceGivesWay) {
    device().clearRequests();
    for (int sound = 0; sound < 4; ++sound) audio->playSfx(sound);
    EXPECT_EQ(oneShots(),
              (std::vector<std::string>{"sound0@0", "sound1@1", "sound2@2", "sound3@0"}));
    // The fourth found every source busy: the oldest effect stopped for it.
    EXPECT_EQ(requests(Kind::Stop, *ring[0]).size(), 1u);
    EXPECT_TRUE(requests(Kind::Stop, *ring[1]).empty());
    EXPECT_EQ(audio->sfxASIndex, 1);
    // Scaled by the effect volume over the source's own, which follows that volume too.
    EXPECT_FLOAT_EQ(device().requestsOf(Kind::OneShot)[0].volume, 0.4f * 0.4f);

    engine::LogCapture log;
    audio->playSfx(4);
    audio->playSfx(-1);
    audio->requestSfx(SfxType::None, false);
    EXPECT_TRUE(log.has("wrong index:4"));
    EXPECT_TRUE(log.has("wrong index:-1"));
    EXPECT_EQ(oneShots().size(), 4u);
    EXPECT_EQ(audio->sfxASIndex, 1);

    seconds(1.5);  // every effect has rung out
    device().clearRequests();
    audio->requestSfx(SfxType::BtnClick, false);
    EXPECT_EQ(oneShots(), std::vector<std::string>{"sound1@1"});
    EXPECT_TRUE(device().requestsOf(Kind::Stop).empty());
}

struct ThrottleCase {
    const char* name;
    bool throttled;
    int requests;
    double gapSeconds;  // between requests; 0: all in one frame
    int sounds;
};

void PrintTo(const ThrottleCase& c, std::ostream* os) {
    *os << c.name;
}

class Throttle : public AudioRoom, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(Throttle, ABurstOfClicksWithinSixteenMillisecondsMakesOneSound) {
    const ThrottleCase& c = GetParam();
    device().clearRequests();
    for (int i = 0; i < c.requests; ++i) {
        if (i > 0 && c.gapSeconds > 0) rt->step(static_cast<float>(c.gapSeconds));
        if (c.throttled) {
            audio->requestBtnClick();
        } else {
            audio->requestSfx(SfxType::BtnClick, false);
        }
    }
    EXPECT_EQ(device().requestsOf(Kind::OneShot).size(), static_cast<std::size_t>(c.sounds));
}

INSTANTIATE_TEST_SUITE_P(Cases, Throttle,
                         ::testing::Values(ThrottleCase{"OneFrame", true, 5, 0, 1},
                                           ThrottleCase{"TenMillisecondsApart", true, 2, 0.010, 1},
                                           ThrottleCase{"TwentyMillisecondsApart", true, 2, 0.020,
                                                        2},
                                           ThrottleCase{"UnthrottledNeverDropped", false, 5, 0, 5}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AudioRoom, TheLoopStartsExactlyWhenTheIntroEnds) {
    seconds(0.5);
    device().clearRequests();
    audio->playIntroAndLoop();
    std::vector<Request> played = device().requestsOf(Kind::Play);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "intro");
    EXPECT_EQ(played[1].clip, "loop");
    EXPECT_NEAR(played[0].at, rt->audio().time(), 1e-9);
    EXPECT_NEAR(played[1].at - played[0].at, 1.5, 1e-9);
}

TEST_F(AudioRoom, VolumesFollowTheSlidersAreSavedWhenLetGoAndComeBackAtTheNextStart) {
    // Nothing saved yet: the settings defaults, shown on the bars and given to the sources.
    EXPECT_FLOAT_EQ(audio->bgmVol, 0.2f);
    EXPECT_FLOAT_EQ(audio->sfxVol, 0.4f);
    EXPECT_FLOAT_EQ(bgmBar->value(), 0.2f);
    EXPECT_FLOAT_EQ(sfxBar->value(), 0.4f);

    pointer(engine::PointerEvent::Type::Down, {barX(0.5f), kSfxBarY});
    pointer(engine::PointerEvent::Type::Move, {barX(0.75f), kSfxBarY});
    EXPECT_NEAR(audio->sfxVol, 0.75f, 1e-4f);
    for (AudioSource* source : ring) EXPECT_NEAR(source->volume(), 0.75f, 1e-4f);
    EXPECT_FALSE(store->exists("save04", "sfxVol"));  // not while the finger is down
    device().clearRequests();
    pointer(engine::PointerEvent::Type::Up, {barX(0.75f), kSfxBarY});
    EXPECT_NEAR(store->load<float>("save04", "sfxVol").value_or(-1), 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(store->load<float>("save04", "bgmVol").value_or(-1), 0.2f);
    std::vector<Request> sample = device().requestsOf(Kind::OneShot);
    ASSERT_EQ(sample.size(), 1u);  // one taste of the new volume
    EXPECT_EQ(sample[0].clip, "sound0");

    pointer(engine::PointerEvent::Type::Down, {barX(0.9f), kBgmBarY});
    EXPECT_NEAR(music->volume(), 0.9f, 1e-4f);
    pointer(engine::PointerEvent::Type::Up, {barX(0.9f), kBgmBarY});
    EXPECT_NEAR(store->load<float>("save04", "bgmVol").value_or(-1), 0.9f, 1e-4f);
    EXPECT_EQ(device().requestsOf(Kind::OneShot).size(), 1u);  // music has no sample

    restart();
    EXPECT_NEAR(audio->bgmVol, 0.9f, 1e-4f);
    EXPECT_NEAR(audio->sfxVol, 0.75f, 1e-4f);
    EXPECT_NEAR(bgmBar->value(), 0.9f, 1e-4f);
    EXPECT_NEAR(sfxBar->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(music->volume(), 0.9f, 1e-4f);
    for (AudioSource* source : ring) EXPECT_NEAR(source->volume(), 0.75f, 1e-4f);
}

TEST(MainSceneAudio, TheGameMusicStartsAfterTheFadeWithTheClipsRegisteredAtStart) {
    testing::GameWorld world;
    world.start();
    AudioMgr* audio = AudioMgr::Instance();
    ASSERT_TRUE(audio);
    auto names = [](const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
        std::vector<std::string> found;
        for (const auto& c : clips) found.push_back(c ? c->name() : "(missing)");
        return found;
    };
    EXPECT_EQ(names(audio->bgms), std::vector<std::string>{"ambient_loop"});
    EXPECT_EQ(names(audio->sounds),
              (std::vector<std::string>{"coin", "click", "meteor_chime", "level_up", "pay_chime"}));
    ASSERT_TRUE(audio->bgmAS);
    EXPECT_FALSE(audio->soundASs.empty());

    world.seconds(0.5);  // the start sequence asked for track 0 with force
    engine::RecordingAudioDevice& device = *world.runtime().audio().recording();
    std::vector<Request> played = device.requestsOf(Kind::Play);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].sourceId, audio->bgmAS->id());
    EXPECT_EQ(played[0].clip, "ambient_loop");
    EXPECT_FLOAT_EQ(played[0].volume, 0.2f);
    EXPECT_TRUE(played[0].loop);

    audio->requestBtnClick();
    Request click = device.requestsOf(Kind::OneShot).back();
    EXPECT_EQ(click.clip, "click");
    // No slider has reported the restored volume, yet the sources carry it as
    // if one had: the click is as loud as after the settings bar set 0.4.
    EXPECT_FLOAT_EQ(click.volume, 0.4f * 0.4f);
}

}  // namespace
}  // namespace lumenhall
