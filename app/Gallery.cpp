#include "app/Gallery.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/Enums.h"
#include "game/core/GameMgr.h"
#include "game/core/TitleMgr.h"
#include "game/core/VideoPnlCtl.h"
#include "game/core/WaitingPnlCtl.h"
#include "game/museum/VisitorObjCtrl.h"
#include "game/save/SaveMgr.h"
#include "game/scenes/MainWorldArt.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/MainMenuPnlCtrl.h"
#include "game/ui/PnlBase.h"
#include "game/ui/ViewMgr.h"
#include "platform/Windowed.h"

namespace lumenhall::app {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kFps = 30;
constexpr double kReadyTimeoutSec = 60;  // of game time, for a step waiting on the game

// One screen of the gallery: once `ready` holds (the game has come that far), `act` runs,
// and `waitSec` of game time later the frame is written as `name` (no name: nothing is
// written, the step only moves the game on).
struct Shot {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
    double waitSec = 0;
    bool clearDialogs = false;  // a dialog the tutorial puts up meanwhile is set aside first
};

ViewMgr* view() {
    return ViewMgr::Instance();
}

bool gameRunning() {
    GameMgr* game = GameMgr::Instance();
    return game && game->isRunning() && view();
}

void clickButton(const engine::Ref<engine::Button>& button) {
    if (engine::Button* b = button.get()) b->click();
}

void closeMenuAndDialog() {
    ViewMgr* v = view();
    if (!v) return;
    if (DialogPnlCtrl* dialog = v->dialogPnl.get();
        dialog && dialog->object().activeSelf() && dialog->okBtn) {
        clickButton(dialog->okBtn);
    }
    v->setMenuUI(MenuType::None);
}

// A dialog the tutorial put up is set aside without its OK (which would open a menu).
void dismissDialog() {
    ViewMgr* v = view();
    if (DialogPnlCtrl* dialog = v ? v->dialogPnl.get() : nullptr) dialog->object().setActive(false);
}

void openMenu(MenuType menu) {
    closeMenuAndDialog();
    if (ViewMgr* v = view()) v->setMenuUI(menu);
}

// Every visitor in the hall shows a heart: whoever walks into the view then carries one.
void heartsForAll(engine::Runtime& runtime) {
    engine::Scene* scene = runtime.scenes().activeScene();
    if (!scene) return;
    for (const auto& object : scene->objects()) {
        auto* visitor = object->getComponent<VisitorObjCtrl>();
        if (visitor && object->activeInHierarchy() && !visitor->IsHeart()) visitor->showHeart();
    }
}

// Every visitor in the hall pays now: the popups of a busy moment, over floor, planet and sky.
// (As many as the popup limit lets through show theirs; the rest is held back as in play.)
void everyonePays(engine::Runtime& runtime) {
    engine::Scene* scene = runtime.scenes().activeScene();
    if (!scene) return;
    for (const auto& object : scene->objects()) {
        auto* visitor = object->getComponent<VisitorObjCtrl>();
        if (!visitor || !object->activeInHierarchy()) continue;
        if (visitor->IsHeart()) visitor->hideHeart();  // a heart holds its visitor's money
        visitor->getAutoMoneyAction.raise(*visitor);
    }
}

std::vector<Shot> shots(engine::Runtime& runtime) {
    auto title = [] { return TitleMgr::Instance() && TitleMgr::Instance()->videoPnl; };
    auto waiting = [] {
        TitleMgr* t = TitleMgr::Instance();
        return t && t->waitingPnl && t->waitingPnl->object().activeInHierarchy();
    };
    auto show = [] {
        closeMenuAndDialog();
        dismissDialog();
        if (SkyMgr* sky = SkyMgr::Instance()) sky->changeStarStateTo(0, ZodiacStateType::Appear);
        if (ViewMgr* v = view()) v->showTopUI(false);
    };
    std::vector<Shot> list;
    list.push_back({"title", title, nullptr, 3.0});
    list.push_back({"", title, [] { clickButton(TitleMgr::Instance()->videoPnl->videoBtn); }, 0});
    list.push_back({"tap-to-start", waiting, nullptr, 1.5});
    list.push_back(
        {"loading", waiting, [] { clickButton(TitleMgr::Instance()->waitingPnl->startBtn); }, 0.2});
    list.push_back({"museum-5s", gameRunning, nullptr, 5});
    list.push_back({"museum-60s", gameRunning, nullptr, 55});
    list.push_back({"main-menu-group", gameRunning,
                    [] {
                        if (auto* menu = dynamic_cast<MainMenuPnlCtrl*>(view()->mainMenuPnl.get()))
                            menu->showSubMenu();
                    },
                    0.8});
    list.push_back({"planet-menu", gameRunning, [] { openMenu(MenuType::Plnt); }, 1.0});
    list.push_back({"museum-menu", gameRunning, [] { openMenu(MenuType::Museum); }, 1.0});
    list.push_back({"exhibit-menu", gameRunning, [] { openMenu(MenuType::Exhibit); }, 1.0});
    list.push_back({"constellation-menu", gameRunning, [] { openMenu(MenuType::Zodiac); }, 1.0});
    list.push_back({"settings", gameRunning,
                    [] {
                        closeMenuAndDialog();
                        if (GameMgr* game = GameMgr::Instance()) game->showSettingPnl();
                    },
                    0.8});
    list.push_back({"", gameRunning,
                    [] {
                        GameMgr* game = GameMgr::Instance();
                        PnlBase* pnl = game && game->settingPnl
                                           ? game->settingPnl->getComponent<PnlBase>()
                                           : nullptr;
                        if (pnl) pnl->closePnl();
                    },
                    0});
    list.push_back({"dialog", gameRunning,
                    [] {
                        closeMenuAndDialog();
                        view()->showDialogFromId("zodiac_project_cond", nullptr);
                    },
                    0.8});
    list.push_back({"offline-dialog", gameRunning,
                    [&runtime] {
                        closeMenuAndDialog();
                        // Away for two hours: the app goes to the background, the time it
                        // left is set back, and coming back pays (and tells) the reward.
                        runtime.app().setPaused(true);
                        if (SaveMgr* save = SaveMgr::Instance())
                            save->saveGoBgAppTime(runtime.clock().now().addSeconds(-7200));
                        runtime.app().setPaused(false);
                    },
                    0.8});
    list.push_back({"show-1-beam", gameRunning, show, 1.5, true});
    list.push_back({"show-2-drawing", gameRunning, nullptr, 5.0, true});
    list.push_back({"show-3-complete", gameRunning, nullptr, 3.8, true});
    list.push_back({"", gameRunning, nullptr, 6.5});  // the show ends, the top UI comes back
    list.push_back({"meteor", gameRunning,
                    [] {
                        dismissDialog();
                        closeMenuAndDialog();
                        if (SkyMgr* sky = SkyMgr::Instance()) sky->createMeteor();
                    },
                    0.7, true});
    list.push_back({"heart", gameRunning,
                    [&runtime] {
                        dismissDialog();
                        closeMenuAndDialog();
                        heartsForAll(runtime);
                    },
                    1.2, true});
    list.push_back({"money-popups", gameRunning,
                    [&runtime] {
                        dismissDialog();
                        closeMenuAndDialog();
                        everyonePays(runtime);
                    },
                    0.4, true});
    // A meteor, and the shards it brings where it came down.
    list.push_back({"meteor-shards", gameRunning,
                    [] {
                        dismissDialog();
                        closeMenuAndDialog();
                        if (SkyMgr* sky = SkyMgr::Instance()) sky->createMeteor();
                    },
                    SkyMgr::kMeteorPaySec + 0.3, true});
    return list;
}

// Steps through the shots, drawing only the frames it writes.
class Director {
public:
    Director(engine::Runtime& runtime, fs::path dir) : runtime_(runtime), dir_(std::move(dir)) {
        shots_ = shots(runtime);
    }

    int written() const { return written_; }
    bool failed() const { return failed_; }

    platform::FrameDirection frame(bool drawn, const platform::FrameCapture& capture) {
        platform::FrameDirection answer;
        answer.drawNext = false;
        const double now = runtime_.time().unscaledTime;
        while (index_ < shots_.size()) {
            Shot& shot = shots_[index_];
            if (!started_) {
                if (shot.ready && !shot.ready()) {
                    if (now - waitingSince_ > kReadyTimeoutSec) return fail(shot, "never came");
                    return answer;
                }
                if (shot.act) shot.act();
                started_ = true;
                startedAt_ = now;
            }
            const double due = startedAt_ + shot.waitSec;
            if (now + 1e-6 < due) {
                answer.drawNext = now + 1.5 / kFps >= due;
                if (answer.drawNext && shot.clearDialogs) dismissDialog();
                // A frame that runs ahead of the clock must not catch a picture half made.
                if (answer.drawNext) awaitPlanetSurface();
                return answer;
            }
            if (!shot.name.empty()) {
                if (!drawn) {
                    answer.drawNext = true;  // this one was only stepped: write the next
                    awaitPlanetSurface();
                    return answer;
                }
                char number[8];
                std::snprintf(number, sizeof number, "%02d-", ++written_);
                fs::path path = dir_ / (number + shot.name + ".png");
                std::string error;
                if (!capture(path.string(), error)) return fail(shot, error);
                engine::Log::info("Gallery: " + path.string());
            }
            ++index_;
            started_ = false;
            waitingSince_ = now;
            drawn = false;  // a following shot due at once waits for a frame of its own
        }
        answer.done = true;
        return answer;
    }

private:
    platform::FrameDirection fail(const Shot& shot, const std::string& why) {
        std::fprintf(stderr, "lumenhall: gallery picture \"%s\": %s\n", shot.name.c_str(),
                     why.c_str());
        failed_ = true;
        return {false, true};
    }

    engine::Runtime& runtime_;
    fs::path dir_;
    std::vector<Shot> shots_;
    std::size_t index_ = 0;
    bool started_ = false;
    double startedAt_ = 0;
    double waitingSince_ = 0;
    int written_ = 0;
    bool failed_ = false;
};

int languageIndex(const std::string& language) {
    if (language == "en") return static_cast<int>(LangType::en);
    if (language == "zhtw") return static_cast<int>(LangType::zhtw);
    if (language == "ko") return static_cast<int>(LangType::ko);
    return static_cast<int>(LangType::ja);
}

}  // namespace

int runGallery(const Options& given) {
    Options options = given;
    if (options.language.empty()) options.language = "ja";
    const fs::path dir = *options.gallery;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
        std::fprintf(stderr, "lumenhall: --gallery %s is not a directory that can be made\n",
                     dir.string().c_str());
        return platform::kExitBadInput;
    }
    // A fresh museum of its own: the player's saves are never touched.
    fs::path scratch;
    if (!options.dataDirGiven) {
        scratch = fs::temp_directory_path() /
                  ("lumenhall-gallery-" + std::to_string(static_cast<long>(::getpid())));
        fs::remove_all(scratch, ec);
        options.dataDir = scratch;
    }
    int code = platform::kExitOk;
    {
        std::unique_ptr<GameSetup> setup = GameSetup::openOrReport(options);
        if (!setup) return platform::kExitBadInput;
        engine::Runtime& runtime = setup->runtime();
        // The language the game reads at its first run, as if the player had picked it.
        setup->store().save(SaveMgr::kSettingSaveFile, "crntLang",
                            static_cast<LangType>(languageIndex(options.language)));
        runtime.scenes().loadScene("Title");
        // The interface takes a second to load, as on a phone, so the loading cover is seen.
        runtime.scenes().setLoadFrames("UI", static_cast<int>(kFps));

        Director director(runtime, dir);
        platform::WindowedOptions w;
        w.windowWidth = kWidth;
        w.windowHeight = kHeight;
        w.language = options.language;
        w.fixedStep = 1.0 / kFps;
        w.unpaced = true;
        w.director = [&](bool drawn, const platform::FrameCapture& capture) {
            return director.frame(drawn, capture);
        };
        code = platform::runWindowed(w, runtime);
        setup->close();
        if (code == platform::kExitOk && director.failed()) code = platform::kExitBadInput;
        if (code == platform::kExitOk)
            std::printf("gallery: %d pictures in %s\n", director.written(), dir.string().c_str());
    }
    if (!scratch.empty()) fs::remove_all(scratch, ec);
    return code;
}

}  // namespace lumenhall::app
