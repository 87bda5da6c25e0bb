// The "Title" scene the application opens on: the opening video over the whole
// screen (a click skips it after two seconds), then the waiting panel over its
// last frame, where a tap anywhere starts the game.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/TitleMgr.h"
#include "game/core/VideoPnlCtl.h"
#include "game/core/WaitingPnlCtl.h"
#include "game/economy/EnumNames.h"
#include "game/master/MasterData.h"
#include "game/master/MstMgr.h"
#include "game/save/SaveMgr.h"
#include "game/save/SaveTypes.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/OpeningClip.h"

namespace lumenhall {
namespace {

// Tuning of the title scene.
constexpr bool kVideoSkippable = true;
constexpr float kVideoSkipSeconds = 2;

// The title comes before the museum's managers, so its two captions are looked up here: in
// the stored language, or on a first run in the one the device would give.
struct TitleTexts {
    std::string tapToStart = "Tap to start";
    std::string loading = "Loading...";
};

TitleTexts titleTexts(engine::Scene& scene, const GameEnvironment& env) {
    TitleTexts texts;
    LangType lang = MstMgr::firstRunLang(scene.runtime().app().systemLanguage);
    LangType stored = LangType::ja;
    const int count = static_cast<int>(EnumNames<LangType>::values.size());
    if (env.store && env.store->load(SaveMgr::kSettingSaveFile, "crntLang", stored) &&
        static_cast<int>(stored) >= 0 && static_cast<int>(stored) < count) {
        lang = stored;
    }
    for (const auto& [name, value] : EnumNames<LangType>::values) {
        if (value == lang) scene.runtime().ui().textLanguage = std::string(name);
    }
    if (!env.master) return texts;
    for (const TextMstAsset& table : env.master->textMstAssets) {
        if (table.langType != lang) continue;
        for (const TextMst& record : table.items) {
            if (record.id == "title_tap_to_start") texts.tapToStart = record.text;
            if (record.id == "title_loading") texts.loading = record.text;
        }
    }
    return texts;
}

engine::Object& fullScreen(engine::Scene& scene, const char* name, engine::Object& parent) {
    engine::Object& object = scene.createObject(name, &parent);
    object.addComponent<engine::RectTransform>().stretch();
    return object;
}

VideoPnlCtl& buildVideoPnl(engine::Scene& scene, engine::Object& canvas) {
    engine::Object& panel = fullScreen(scene, "VideoPnl", canvas);
    std::shared_ptr<engine::VideoClip> clip = makeOpeningClip();
    auto frame = std::make_shared<engine::Texture>("opening", clip->width, clip->height);

    auto& player = panel.addComponent<engine::VideoPlayer>();
    player.clip = clip;
    player.targetTexture = frame;
    player.playOnAwake = true;
    // The whole screen shows the frame and takes the skip click.
    panel.addComponent<engine::Image>().texture = frame;
    auto& button = panel.addComponent<engine::Button>();

    auto& ctl = panel.addComponent<VideoPnlCtl>();
    ctl.isEnableSkip = kVideoSkippable;
    ctl.skipEnableSeconds = kVideoSkipSeconds;
    ctl.videoBtn = &button;
    ctl.videoPlayer = &player;
    return ctl;
}

WaitingPnlCtl& buildWaitingPnl(engine::Scene& scene, engine::Object& canvas,
                               const TitleTexts& texts) {
    engine::Object& panel = fullScreen(scene, "WaitingPnl", canvas);
    // A tap anywhere on the screen is the start button; the caption sits low on a dim plate.
    engine::Object& startBtn = fullScreen(scene, "StartBtn", panel);
    startBtn.addComponent<engine::Image>().color = engine::Color{0, 0, 0, 0};
    auto& button = startBtn.addComponent<engine::Button>();

    engine::Object& plate = scene.createObject("StartPlate", &startBtn);
    plate.addComponent<engine::RectTransform>(engine::Vec2{760, 150})
        .setAnchoredPosition({0, -560});
    plate.addComponent<engine::Image>().color = engine::Color{0.02f, 0.03f, 0.10f, 0.6f};

    engine::Object& caption = scene.createObject("StartText", &plate);
    caption.addComponent<engine::RectTransform>().stretch();
    auto& text = caption.addComponent<engine::Label>(texts.tapToStart, 60);
    text.alignH = engine::TextAlignH::Center;
    text.alignV = engine::TextAlignV::Middle;
    text.color = engine::Color{1.0f, 0.95f, 0.85f};

    auto& ctl = panel.addComponent<WaitingPnlCtl>();
    ctl.startBtn = &button;
    ctl.startText = &text;
    ctl.loadingText = texts.loading;
    // Hidden until the video ends; its one-second delay counts from when it is shown.
    panel.setActive(false);
    return ctl;
}

}  // namespace

void buildTitleScene(engine::Scene& scene, const GameEnvironment& env) {
    auto& title = scene.createObject("TitleMgr").addComponent<TitleMgr>();
    engine::Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    title.videoPnl = &buildVideoPnl(scene, canvas);
    title.waitingPnl = &buildWaitingPnl(scene, canvas, titleTexts(scene, env));
}

}  // namespace lumenhall
