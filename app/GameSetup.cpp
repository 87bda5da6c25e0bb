#include "app/GameSetup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/ContentBake.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/notification/LocalNotifications.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/ContentCache.h"
#include "engine/util/NumberCulture.h"
#include "game/economy/NumberCultureSetting.h"
#include "game/master/AssetDirectory.h"
#include "game/scenes/GameScenes.h"
#include "platform/content/GeneratedSounds.h"

namespace lumenhall::app {

std::string systemLanguageFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string lang(value);
        lang = lang.substr(0, lang.find_first_of(":.@"));  // first of a LANGUAGE list; no codeset
        if (lang.empty() || lang == "C" || lang == "POSIX") continue;
        for (char& c : lang) {
            if (c == '_') c = '-';
        }
        return lang;
    }
    return "en";
}

namespace {

// Tells where the game keeps its files and whether it found any, so a player
// (or a test) can see that a second run continues the first one. True when it found some.
bool reportSaveData(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        std::string name = entry.path().filename().string();
        bool backup =
            name.find(".prev") != std::string::npos || name.find(".corrupt-") != std::string::npos;
        bool device =
            name == engine::Preferences::fileName || name == engine::LocalNotifications::fileName;
        // A link or a loop planted in the directory is no save: skipped, never followed.
        std::error_code kind;
        const bool regular =
            entry.symlink_status(kind).type() == std::filesystem::file_type::regular;
        if (regular && name[0] != '.' && !backup && !device) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        engine::Log::info("No save data in " + dir.string() + " yet: a new museum opens");
        return false;
    }
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    engine::Log::info("Save data in " + dir.string() + ": " + list);
    return true;
}

}  // namespace

std::unique_ptr<GameSetup> GameSetup::open(const Options& options, std::string& error) {
    std::unique_ptr<GameSetup> setup(new GameSetup());
    setup->lock_ = engine::DirectoryLock::acquire(options.dataDir, error);
    if (!setup->lock_) return nullptr;
    setup->store_ = engine::SaveStore::open(options.dataDir, error);
    if (!setup->store_) return nullptr;
    setup->prefs_ = engine::Preferences::open(options.dataDir, error);
    if (!setup->prefs_) return nullptr;
    setup->foundSaveData_ = reportSaveData(options.dataDir);
    const AssetDirectory assets = findAssetDirectory();
    if (!assets.warning.empty()) engine::Log::warn(assets.warning);
    engine::Log::debug("Master data from " + assets.path.string() + " (" + assets.source + ")");
    // Broken master data stops the start here, with the file and the place in the error.
    setup->master_ = MasterData::load(assets.path / "master", error);
    if (!setup->master_) return nullptr;

    setup->runtime_ = std::make_unique<engine::Runtime>(options.seed);
    engine::Runtime& runtime = *setup->runtime_;
    runtime.app().systemLanguage = systemLanguageFromEnvironment();
    // The wallet is saved every second of play without waiting for the disk; paused or
    // ending (this runs before the game's own pause hooks, which save once more), every
    // save is on the disk before the game goes on.
    engine::SaveStore* store = setup->store_.get();
    store->setDurable(false);
    setup->durableWhilePaused_ =
        runtime.app().paused.connect([store](bool paused) { store->setDurable(paused); });
    // What earlier runs scheduled is still waiting, as on a device.
    runtime.notifications().keepIn(options.dataDir);
    engine::NumberCulture::setCurrent(NumberCultureSetting::resolve(setup->prefs_.get()));
    // What is made by code (pictures, sounds) comes with the build, or is kept in the data
    // directory from one start to the next; a write a killed game left unfinished goes.
    const std::filesystem::path cacheDir = options.dataDir / "cache";
    engine::AtomicFile::removeStaleTemporaries(cacheDir);
    runtime.app().contentCache = std::make_shared<engine::ContentCache>(
        cacheDir, engine::ContentCache::programStamp(), shippedContentDir());
    // The music and effects the scenes ask for by name, made before any scene loads.
    platform::registerSounds(runtime.audio().clips(), runtime.app().contentCache);

    GameEnvironment env;
    env.store = setup->store_.get();
    env.prefs = setup->prefs_.get();
    env.assetDir = assets.path;
    env.master = setup->master_.get();
    registerGameScenes(runtime.scenes(), env);
    return setup;
}

std::unique_ptr<GameSetup> GameSetup::openOrReport(const Options& options) {
    std::string error;
    std::unique_ptr<GameSetup> setup = open(options, error);
    if (!setup) std::fprintf(stderr, "lumenhall: %s\n", error.c_str());
    return setup;
}

void GameSetup::close() {
    if (closed_ || !runtime_) return;
    closed_ = true;
    runtime_->app().setPaused(true);
    runtime_->app().quitting.emit();
}

GameSetup::~GameSetup() {
    close();
}

}  // namespace lumenhall::app
