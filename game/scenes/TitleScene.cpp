// The "Title" scene the application opens on: the opening video over the whole
// screen (a click skips it after two seconds), then the waiting panel over its
// last frame, where a tap anywhere starts the game.

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/save/SaveStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiGroup.h"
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
#include "game/scenes/UiLook.h"
#include "game/ui/PulseAlpha.h"

namespace lumenhall {
namespace {

// Tuning of the title scene.
constexpr bool kVideoSkippable = true;
constexpr float kVideoSkipSeconds = 2;
constexpr float kLogoFadeSec = 1.8f;
constexpr const char* kGameName = "LUMENHALL";

// The title comes before the museum's managers, so its two captions are looked up here: in
// the stored language, or on a first run in the one the device would give.
struct TitleTexts {
    std::string tapToStart = "Tap to start";
    std::string loading = "Loading...";
    std::string tapToSkip = "Tap to skip";
};

TitleTexts titleTexts(engine::Scene& scene, const GameEnvironment& env) {
    TitleTexts texts;
    LangType lang = MstMgr::firstRunLang(engine::appOf(scene.runtime()).systemLanguage);
    LangType stored = LangType::ja;
    const int count = static_cast<int>(EnumNames<LangType>::values.size());
    if (env.store && env.store->load(SaveMgr::kSettingSaveFile, "crntLang", stored) &&
        static_cast<int>(stored) >= 0 && static_cast<int>(stored) < count) {
        lang = stored;
    }
    for (const auto& [name, value] : EnumNames<LangType>::values) {
        if (value == lang) engine::uiOf(scene.runtime()).textLanguage = std::string(name);
    }
    if (!env.master) return texts;
    for (const TextMstAsset& table : env.master->textMstAssets) {
        if (table.langType != lang) continue;
        for (const TextMst& record : table.items) {
            if (record.id == "title_tap_to_start") texts.tapToStart = record.text;
            if (record.id == "title_loading") texts.loading = record.text;
            if (record.id == "title_tap_to_skip") texts.tapToSkip = record.text;
        }
    }
    return texts;
}

engine::Object& fullScreen(engine::Scene& scene, const char* name, engine::Object& parent) {
    engine::Object& object = scene.createObject(name, &parent);
    object.addComponent<engine::RectTransform>().stretch();
    return object;
}

engine::Label& caption(engine::Object& on, const std::string& text, float size) {
    auto& label = on.addComponent<engine::Label>(text, size);
    label.alignH = engine::TextAlignH::Center;
    label.alignV = engine::TextAlignV::Middle;
    label.wrap = false;
    label.color = engine::Color{1.0f, 0.95f, 0.85f};
    return label;
}

// A UI group that pulses (PulseAlpha) on `o`.
PulseAlpha& pulsing(engine::Object& o, float delaySec) {
    auto& group = o.addComponent<engine::UiGroup>();
    group.blocksRaycasts = false;
    auto& pulse = o.addComponent<PulseAlpha>();
    pulse.group = &group;
    pulse.delaySec = delaySec;
    return pulse;
}

VideoPnlCtl& buildVideoPnl(engine::Scene& scene, engine::Object& canvas, const TitleTexts& texts) {
    engine::Object& panel = fullScreen(scene, "VideoPnl", canvas);
    std::shared_ptr<engine::VideoClip> clip =
        makeOpeningClip({}, engine::appOf(scene.runtime()).contentCache.get());
    auto frame = std::make_shared<engine::Texture>("opening", clip->width, clip->height);

    auto& player = panel.addComponent<engine::VideoPlayer>();
    player.clip = clip;
    player.targetTexture = frame;
    player.playOnAwake = true;
    // The whole screen shows the frame and takes the skip click.
    panel.addComponent<engine::Image>().texture = frame;
    auto& button = panel.addComponent<engine::Button>();

    // Once a tap can skip, a quiet cue at the bottom says so.
    engine::Object* skipCue = nullptr;
    if (kVideoSkippable) {
        engine::Object& cue = scene.createObject("SkipCue", &panel);
        cue.addComponent<engine::RectTransform>(engine::Vec2{700, 80})
            .setAnchoredPosition({0, -820});
        caption(cue, texts.tapToSkip, 38);
        skipCue = &cue;
        PulseAlpha& pulse = pulsing(cue, kVideoSkipSeconds);
        pulse.low = 0.35f;
        pulse.high = 0.8f;
    }

    auto& ctl = panel.addComponent<VideoPnlCtl>();
    ctl.isEnableSkip = kVideoSkippable;
    ctl.skipCue = skipCue;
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
    uilook::kitImage(plate, uilook::Kit::Secondary, false);
    pulsing(plate, 0).low = 0.55f;

    engine::Object& captionObj = scene.createObject("StartText", &plate);
    captionObj.addComponent<engine::RectTransform>().stretch();
    auto& text = caption(captionObj, texts.tapToStart, 60);

    auto& ctl = panel.addComponent<WaitingPnlCtl>();
    ctl.startBtn = &button;
    ctl.startText = &text;
    ctl.loadingText = texts.loading;
    // Hidden until the video ends; its one-second delay counts from when it is shown.
    panel.setActive(false);
    return ctl;
}

// The game's name set in type over both panels, on a soft glow, fading in with the video.
void buildLogo(engine::Scene& scene, engine::Object& canvas) {
    engine::Object& logo = scene.createObject("Logo", &canvas);
    logo.addComponent<engine::RectTransform>(engine::Vec2{1080, 420}).setAnchoredPosition({0, 190});
    auto& group = logo.addComponent<engine::UiGroup>();
    group.blocksRaycasts = false;
    group.alpha = 0;
    engine::Object& glow = scene.createObject("Glow", &logo);
    glow.addComponent<engine::RectTransform>().stretch(-40, 0, -40, 0);
    uilook::kitImage(glow, uilook::Kit::Glow, false).color = {0.45f, 0.6f, 1.0f, 0.55f};
    engine::Object& name = scene.createObject("Name", &logo);
    name.addComponent<engine::RectTransform>(engine::Vec2{1040, 200});
    engine::Label& text = caption(name, kGameName, 124);
    text.color = {1.0f, 0.95f, 0.80f, 1};
    engine::Object& rule = scene.createObject("Rule", &logo);
    rule.addComponent<engine::RectTransform>(engine::Vec2{620, 4}).setAnchoredPosition({0, -110});
    uilook::fill(rule, uilook::kGold.withAlpha(0.8f), false);
    engine::Ref<engine::UiGroup> target(&group);
    engine::tweensOf(scene.runtime())
        .fromTo(
            [target](float a) {
                if (engine::UiGroup* g = target.get()) g->alpha = a;
            },
            0.0f, 1.0f, kLogoFadeSec)
        .setTarget(group);
}

}  // namespace

void buildTitleScene(engine::Scene& scene, const GameEnvironment& env) {
    auto& title = scene.createObject("TitleMgr").addComponent<TitleMgr>();
    engine::Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    const TitleTexts texts = titleTexts(scene, env);
    title.videoPnl = &buildVideoPnl(scene, canvas, texts);
    title.waitingPnl = &buildWaitingPnl(scene, canvas, texts);
    buildLogo(scene, canvas);  // last: over both panels
}

}  // namespace lumenhall
