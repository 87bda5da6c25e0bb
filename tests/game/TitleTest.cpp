// The title scene under a player's finger: the opening video ends at its
// length or at a skip click after the delay, the waiting panel takes one tap
// after a second, "Main" loads behind the loading caption and replaces the
// title, and the game starts. Both captions speak the player's language. The opening made ahead
// of its scene is the opening made when asked. Also the first-run documents in the preference
// store.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Subscription.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/save/Preferences.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "game/core/AppInitMgr.h"
#include "game/core/GameMgr.h"
#include "game/core/TitleMgr.h"
#include "game/core/VideoPnlCtl.h"
#include "game/core/WaitingPnlCtl.h"
#include "game/economy/MyItem.h"
#include "game/economy/MyPlnt.h"
#include "game/save/SaveTypes.h"
#include "game/scenes/OpeningClip.h"
#include "tests/support/GameData.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using testing::GameWorld;

constexpr engine::Vec2 kScreenCentre{270, 480};  // on the 540 x 960 view

// A text of the shipped tables.
std::string shippedText(LangType lang, const std::string& id) {
    for (const TextMstAsset& table : testing::gameMaster().textMstAssets) {
        if (table.langType != lang) continue;
        for (const TextMst& record : table.items) {
            if (record.id == id) return record.text;
        }
    }
    return "missing " + id;
}

// The real "Title" scene on a fresh data directory. `settings` changes the video
// panel's scene settings as the scene loads, before the video starts.
class TitleRun {
public:
    explicit TitleRun(std::function<void(VideoPnlCtl&)> settings = {},
                      std::optional<LangType> storedLang = std::nullopt) {
        engine::Runtime& rt = world.runtime();
        if (storedLang) world.store().save("save04", "crntLang", *storedLang);
        rt.screen().width = 540;
        rt.screen().height = 960;
        watch_ = rt.scenes().sceneLoaded.connect(
            [this, settings](engine::Scene& scene, engine::LoadMode) {
                loads.push_back(scene.name());
                if (scene.name() != "Title") return;
                VideoPnlCtl* video = world.runtime().findObjectOfType<VideoPnlCtl>();
                if (settings) settings(*video);
                video->videoPlayer->onStarted.subscribe([this](const engine::Unit&) {
                    videoStartFrame = world.runtime().time().frameCount;
                });
            });
        rt.scenes().loadScene("Title");
        world.frames(1);
    }
    ~TitleRun() { watch_.dispose(); }

    TitleMgr& title() { return *world.runtime().findObjectOfType<TitleMgr>(); }
    VideoPnlCtl& video() { return *title().videoPnl; }
    WaitingPnlCtl& waiting() { return *title().waitingPnl; }
    bool waitingShown() { return waiting().IsActive(); }
    std::string caption() { return waiting().startText->text(); }
    // Seconds of play since the video started.
    double sinceVideoStart() {
        return static_cast<double>(world.runtime().time().frameCount - videoStartFrame) *
               GameWorld::kFrame;
    }

    // A finger down and up on the screen; the click lands in the frame after this one.
    void tap(engine::Vec2 at = kScreenCentre) {
        world.runtime().input().push(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, at});
        world.runtime().input().push(engine::PointerEvent{engine::PointerEvent::Type::Up, 0, at});
    }
    // Steps until the waiting panel is shown; false when it is not within `seconds`.
    bool untilWaitingShown(double seconds) {
        for (int i = 0; i < seconds * 30 && !waitingShown(); ++i) world.frames(1);
        return waitingShown();
    }

    GameWorld world;
    std::vector<std::string> loads;  // every scene load, in order
    int64_t videoStartFrame = -1;

private:
    engine::Subscription watch_;
};

// ---- the end of the opening video ----

struct VideoEndCase {
    const char* name;
    bool isEnableSkip;
    float skipEnableSeconds;
    std::vector<double> clicks;  // seconds after the video's start
    double endsAt;               // seconds after the video's start
};

class VideoEnd : public ::testing::TestWithParam<VideoEndCase> {};

TEST_P(VideoEnd, AtTheClipsLengthOrAtTheFirstClickAfterTheSkipDelay) {
    const VideoEndCase& c = GetParam();
    TitleRun run([&](VideoPnlCtl& video) {
        video.isEnableSkip = c.isEnableSkip;
        video.skipEnableSeconds = c.skipEnableSeconds;
    });
    ASSERT_GE(run.videoStartFrame, 1) << "the video did not start with the scene";
    const double length = run.video().videoPlayer->length();
    ASSERT_DOUBLE_EQ(length, 5.0);

    std::size_t nextClick = 0;
    double endedAt = -1;
    int64_t lastFrame = -1;
    while (run.sinceVideoStart() < length + 1) {
        if (nextClick < c.clicks.size() && run.sinceVideoStart() >= c.clicks[nextClick] - 1e-6) {
            run.tap();
            ++nextClick;
        }
        run.world.frames(1);
        if (endedAt < 0 && run.waitingShown()) {
            endedAt = run.sinceVideoStart();
            lastFrame = run.video().videoPlayer->frame();
        }
    }
    // A tap pushed now is pressed in the next frame and clicks in the one after.
    EXPECT_NEAR(endedAt, c.endsAt + (c.endsAt < length ? 2 * GameWorld::kFrame : 0), 1e-3);
    EXPECT_TRUE(run.video().isEnd.value());
    // The video jumped to its end, and stays there.
    EXPECT_EQ(lastFrame, run.video().videoPlayer->frameCount() - 1);
    EXPECT_EQ(run.video().videoPlayer->frame(), run.video().videoPlayer->frameCount() - 1);
    EXPECT_FALSE(run.title().isNext);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoEnd,
    ::testing::Values(VideoEndCase{"SkipDisabledIgnoresClicks", false, 0, {0.5, 2.0, 4.0}, 5.0},
                      VideoEndCase{"NoClickPlaysToTheEnd", true, 2, {}, 5.0},
                      VideoEndCase{"ClicksWithinTheDelayAreIgnored", true, 3, {0.5, 2.9, 3.3}, 3.3},
                      VideoEndCase{"NegativeDelayTakesTheFirstClick", true, -1, {0.1}, 0.1}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- the waiting panel and the switch to "Main" ----

TEST(Title, TheStartTapLoadsMainOnceBehindLoadingAndTheGameStarts) {
    TitleRun run;
    engine::Runtime& rt = run.world.runtime();
    rt.scenes().setLoadFrames("Main", 6);  // a scene that takes a while to load
    ASSERT_FALSE(run.waitingShown());
    ASSERT_TRUE(run.untilWaitingShown(6));
    // A first run on a Japanese device.
    const std::string tapToStart = shippedText(LangType::ja, "title_tap_to_start");
    EXPECT_EQ(run.caption(), tapToStart);

    // Within its first second the panel ignores taps.
    run.world.seconds(0.5);
    run.tap();
    run.world.seconds(0.5);
    EXPECT_FALSE(run.title().isNext);
    EXPECT_FALSE(rt.scenes().isLoading("Main"));
    EXPECT_EQ(run.caption(), tapToStart);

    // The first tap after it starts the load; a second tap does nothing more.
    run.world.seconds(0.1);
    run.tap();
    run.world.frames(2);
    EXPECT_TRUE(run.title().isNext);
    EXPECT_EQ(run.caption(), shippedText(LangType::ja, "title_loading"));
    EXPECT_TRUE(rt.scenes().isLoading("Main"));
    std::shared_ptr<engine::AsyncLoad> load = run.title().async;
    run.tap();
    run.world.frames(2);
    EXPECT_EQ(run.title().async, load);
    // Still loading: the title stays on screen meanwhile.
    EXPECT_NE(rt.scenes().findLoaded("Title"), nullptr);
    EXPECT_EQ(rt.scenes().findLoaded("Main"), nullptr);

    engine::LogCapture log;
    for (int i = 0; i < 60 && !run.world.started(); ++i) run.world.frames(1);
    ASSERT_TRUE(run.world.started());
    EXPECT_EQ(rt.scenes().findLoaded("Title"), nullptr);
    EXPECT_EQ(TitleMgr::Instance(), nullptr);
    // "Main" started the game as it does on its own: "UI" alongside, the save restored.
    EXPECT_EQ(log.count("UIシーンが存在しないため、追加します。"), 1);
    EXPECT_EQ(log.countContaining("SLOT0 LOADED!!! </color> "), 1);
    EXPECT_EQ(GameMgr::Instance()->gameStartCheckCounter.value(), 2);

    run.world.seconds(3);
    EXPECT_EQ(run.loads, (std::vector<std::string>{"Title", "Main", "UI"}));
    EXPECT_FALSE(rt.scenes().isLoading("Main"));  // no second load left waiting
}

// The language the player chose, in its own face.
TEST(Title, TheOpeningMadeAheadPaintsTheFramesOfTheOpeningMadeWhenAsked) {
    const auto frames = [](const std::shared_ptr<engine::VideoClip>& clip) {
        std::vector<std::vector<uint8_t>> painted;
        for (int64_t frame : {int64_t{0}, int64_t{75}}) {
            engine::Texture target("frame", clip->width, clip->height);
            clip->paint(frame, target);
            painted.push_back(target.pixels());
        }
        return painted;
    };
    const std::vector<std::vector<uint8_t>> asked = frames(makeOpeningClip());
    makeOpeningAhead(nullptr);
    EXPECT_EQ(frames(makeOpeningClip()), asked);
    // One of another size does not take the one made ahead for the default size.
    const OpeningClipShape small{270, 480};
    const std::vector<std::vector<uint8_t>> smallAsked = frames(makeOpeningClip(small));
    makeOpeningAhead(nullptr);
    EXPECT_EQ(frames(makeOpeningClip(small)), smallAsked);
    EXPECT_EQ(frames(makeOpeningClip()), asked);
}

TEST(Title, TheCaptionsSpeakTheStoredLanguage) {
    for (LangType lang : {LangType::ja, LangType::en, LangType::zhtw, LangType::ko}) {
        TitleRun run({}, lang);
        ASSERT_TRUE(run.untilWaitingShown(6));
        EXPECT_EQ(run.caption(), shippedText(lang, "title_tap_to_start"));
        const std::string face = run.world.runtime().ui().textLanguage;
        run.world.seconds(1.1);
        run.tap();
        run.world.frames(2);
        EXPECT_EQ(run.caption(), shippedText(lang, "title_loading"));
        EXPECT_EQ(face, lang == LangType::ja     ? "ja"
                        : lang == LangType::en   ? "en"
                        : lang == LangType::zhtw ? "zhtw"
                                                 : "ko");
    }
}

// ---- the first run ----

nlohmann::json storedPreferences(const std::filesystem::path& dir) {
    std::ifstream in(dir / engine::Preferences::fileName);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(FirstRun, WritesTheDefaultDocumentsOnceAndNeverOverwritesThem) {
    GameWorld world;
    engine::LogCapture log;
    world.runtime().scenes().loadScene("Title");
    world.frames(1);
    EXPECT_EQ(log.count("Preferences initialised with the first-run documents"), 1);

    // Saved at once, as the exact documents, each in the shape of its player record.
    nlohmann::json stored = storedPreferences(world.dataDir());
    ASSERT_TRUE(stored.is_object()) << "prefs.json is missing or damaged";
    EXPECT_EQ(stored.value("my_zodiac", ""), R"({"items":[]})");
    EXPECT_EQ(stored.value("my_plnt", ""), R"({"items":[{"id":"normal", "lv":1}]})");
    EXPECT_EQ(stored.value("my_item", ""),
              R"({"items":[{"type":0, "num":"0"}, {"type":1, "num":"0"}]})");
    EXPECT_TRUE(nlohmann::json::parse(stored.value("my_zodiac", ""))["items"].empty());
    MyPlnt plnt = nlohmann::json::parse(stored.value("my_plnt", ""))["items"][0].get<MyPlnt>();
    EXPECT_EQ(plnt.id, "normal");
    EXPECT_EQ(plnt.lv, 1);
    nlohmann::json items = nlohmann::json::parse(stored.value("my_item", ""))["items"];
    ASSERT_EQ(items.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        MyItem item = MyItemJson::read(items[i]);
        EXPECT_EQ(static_cast<int>(item.type), i);
        EXPECT_EQ(item.num, 0);
    }

    // Scenes loaded later in the same launch write nothing.
    world.runtime().scenes().loadScene("Main");
    world.frames(5);
    EXPECT_EQ(log.count("Preferences initialised with the first-run documents"), 1);

    // Between launches the documents change (another part of the device, a player's edit).
    world.restart();
    {
        std::string error;
        auto prefs = engine::Preferences::open(world.dataDir(), error);
        ASSERT_TRUE(prefs) << error;
        prefs->setString("my_plnt", R"({"items":[{"id":"normal", "lv":7}]})");
        prefs->deleteKey("my_item");
        ASSERT_TRUE(prefs->save());
    }
    log.clear();
    world.start();
    ASSERT_TRUE(world.started());
    stored = storedPreferences(world.dataDir());
    EXPECT_EQ(stored.value("my_plnt", ""), R"({"items":[{"id":"normal", "lv":7}]})");
    EXPECT_FALSE(stored.contains("my_item"));
    EXPECT_EQ(log.count("Preferences initialised with the first-run documents"), 0);
}

}  // namespace
}  // namespace lumenhall
