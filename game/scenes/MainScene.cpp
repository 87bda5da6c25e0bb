// The "Main" scene: the museum's managers, each on its own object under
// "Managers", the sky's constellations, the museum's exhibit pool, the music
// and effect sources, and the loading cover and settings panel GameMgr shows.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/AudioMgr.h"
#include "game/camera/CameraMgr.h"
#include "game/core/GameMgr.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MasterData.h"
#include "game/master/MstMgr.h"
#include "game/master/SprMgr.h"
#include "game/museum/ExhibitMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/museum/VisitorMgr.h"
#include "game/save/SaveMgr.h"
#include "game/scenes/ExhibitTemplate.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainSceneSettings.h"
#include "game/scenes/MainWorld.h"
#include "game/scenes/UiLook.h"
#include "game/scenes/VisitorTemplates.h"
#include "game/scenes/ZodiacBuilder.h"
#include "game/services/NotifMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/sky/ZodiacObjCtrl.h"
#include "game/ui/LoadingPnlCtrl.h"

namespace lumenhall {

namespace {

constexpr int kLoadingSortingOrder = 100;  // over the UI scene's roots

// The cover over everything while the museum loads: the night, the game's name and a bar
// that follows the load.
engine::Object& buildLoadingPnl(engine::Scene& scene) {
    using namespace uilook;
    engine::Object& pnl = scene.createObject("LoadingPnl");
    pnl.addComponent<engine::Canvas>().sortingOrder = kLoadingSortingOrder;
    engine::Object& cover = child(pnl, "Cover");
    stretched(cover);
    fill(cover, kCover, true);  // nothing beneath answers while it loads
    engine::Object& glow = child(pnl, "Glow");
    placed(glow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {1100, 460});
    kitImage(glow, Kit::Glow, false).color = {0.35f, 0.5f, 1.0f, 0.35f};
    engine::Object& name = child(pnl, "Name");
    placed(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {1040, 200});
    engine::Label& text =
        label(name, 116, {1.0f, 0.95f, 0.80f, 1}, engine::TextAlignH::Center, false);
    text.wrap = false;
    text.setText("LUMENHALL");
    engine::Object& bar = child(pnl, "Bar");
    placed(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {640, 30});
    kitImage(bar, Kit::BarBack, false);
    engine::Object& fillObj = child(bar, "Fill");
    stretched(fillObj, 5);
    engine::Image& barFill = kitImage(fillObj, Kit::BarFill, false);
    // A sliced picture cannot be cut: the fill is the plain gold of the kit's fill.
    barFill.sliced = false;
    barFill.outset = 0;
    barFill.sprite = nullptr;
    barFill.color = kGold;
    barFill.fill = engine::ImageFill::Horizontal;
    barFill.fillAmount = 0;
    pnl.addComponent<LoadingPnlCtrl>().barFill = &barFill;
    return pnl;
}

// The field the sky turns over, the container that carries the constellations (one hidden
// object per master record, in table order) and the dome the tutorial shows.
void buildSky(engine::Scene& scene, const GameEnvironment& env, SkyMgr& sky) {
    const MainSceneSettings& tuning = kMainSceneSettings;
    sky.meteorAppearSec = tuning.meteorAppearSec;
    sky.meteorUpPercentage = tuning.meteorUpPercentage;

    engine::Object& field = scene.createObject("Field");
    sky.Field = &field;
    engine::Object& container = scene.createObject("ZodiacContainer", &field);
    sky.ZodiacContainer = &container;
    if (env.master) {
        for (const ZodiacMst& zodiac : env.master->zodiacMstAsset.items) {
            sky.zodiacList.emplace_back(&buildZodiacObj(scene, container, zodiac.id));
        }
    }
    engine::Object& dome = scene.createObject("Skysample_dome", &field);
    dome.setActive(false);
    sky.Skysample_dome = &dome;
}

// Music and effects by the names the process registered its clips under. The
// effect index is what the game asks for: 0 a heart collected, 1 a click and a
// constellation appearing, 2 the end of that appearance, 3 a planet upgraded, 4 a visitor
// paying (AudioMgr::kPayChimeSound).
void buildAudio(engine::Scene& scene, engine::Object& holder, AudioMgr& audio) {
    const engine::ClipRegistry& clips = engine::audioOf(scene.runtime()).clips();
    auto named = [&clips](const char* name) {
        std::shared_ptr<engine::AudioClip> found = clips.find(name);
        if (!found) engine::Log::error(std::string("Audio: no clip named ") + name);
        return found;
    };
    audio.bgms = {named("ambient_loop")};
    audio.sounds = {named("coin"), named("click"), named("meteor_chime"), named("level_up"),
                    named("pay_chime")};
    auto& music = scene.createObject("BgmAS", &holder).addComponent<engine::AudioSource>();
    music.music = true;
    music.setLoop(true);
    audio.bgmAS = &music;
    constexpr int kSfxSources = 4;  // effects that can overlap before the oldest is cut
    for (int i = 0; i < kSfxSources; ++i) {
        engine::Object& source = scene.createObject("SfxAS" + std::to_string(i), &holder);
        audio.soundASs.emplace_back(&source.addComponent<engine::AudioSource>());
    }
}

}  // namespace

void buildMainScene(engine::Scene& scene, const GameEnvironment& env) {
    buildMainSky(scene);  // before the managers: SkyMgr takes the scene's sky when it wakes
    engine::Object& managers = scene.createObject("Managers");
    auto manager = [&](const char* name) -> engine::Object& {
        return scene.createObject(name, &managers);
    };

    GameMgr& game = manager("GameMgr").addComponent<GameMgr>();
    manager("SaveMgr").addComponent<SaveMgr>().store = env.store;
    MstMgr& mst = manager("MstMgr").addComponent<MstMgr>();
    if (env.master) mst.setMasterData(*env.master);
    manager("SprMgr").addComponent<SprMgr>();
    manager("UtilityMgr").addComponent<UtilityMgr>();
    DataMgr& data = manager("DataMgr").addComponent<DataMgr>();
    const MainSceneSettings& tuning = kMainSceneSettings;
    data.visitorPayConficient = tuning.visitorPayConficient;
    data.visitorPayBase = tuning.visitorPayBase;
    data.visitorPaySec = tuning.visitorPaySec;
    data.visitorHeartUpPercentage = tuning.visitorHeartUpPercentage;
    data.visitorHeartRate = tuning.visitorHeartRate;
    data.visitorHeartDisapperSec = tuning.visitorHeartDisapperSec;
    data.visitorHeartMaxCount = tuning.visitorHeartMaxCount;
    data.visitorMoneyPopupMaxCount = tuning.visitorMoneyPopupMaxCount;
    data.museumLv = tuning.museumLv;
    data.museumMoneyBoostLv = tuning.museumMoneyBoostLv;
    data.museumShardBoostLv = tuning.museumShardBoostLv;
    manager("MuseumMgr").addComponent<MuseumMgr>().msgInterval = tuning.msgInterval;
    ExhibitMgr& exhibits = manager("ExhibitMgr").addComponent<ExhibitMgr>();
    auto& exhibitPool = scene.createObject("ExhibitPool").addComponent<SceneObjectPool>();
    exhibitPool.templates = {exhibitTemplate()};
    exhibitPool.preparingCount = tuning.exhibitPreparingCount;
    exhibits.exhibitPool = &exhibitPool;
    buildVisitors(scene, manager("VisitorMgr").addComponent<VisitorMgr>());
    buildSky(scene, env, manager("SkyMgr").addComponent<SkyMgr>());
    manager("CameraMgr").addComponent<CameraMgr>();
    engine::Object& audio = manager("AudioMgr");
    buildAudio(scene, audio, audio.addComponent<AudioMgr>());
    manager("NotifMgr").addComponent<NotifMgr>();
    buildMainWorld(scene, managers);

    // Shown from the first frame until the start sequence has run.
    engine::Object& loading = buildLoadingPnl(scene);
    loading.setActive(false);
    game.loadingPnl = &loading;
    engine::Object& setting = scene.createObject("SettingPnl");
    setting.setActive(false);
    game.settingPnl = &setting;
}

}  // namespace lumenhall
