/*
 * Saves and restores the tutorial flags and the player's settings through the store that
 * requireStore returns. Slots are used in rotation: loadLatest compares time stamps, starts
 * loadAllData on the newest and points crntSlot past it, while safeSave starts saveAllData on
 * crntSlot and moves it on. nowSaving keeps slot saves from overlapping. Settings bypass the slots
 * and go straight to the file named by settingSaveTag; some are also applied to the running game
 * when loaded or changed.
 */
#include "game/save/SaveMgr.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/RuntimeParts.h"
#include "game/audio/AudioMgr.h"
#include "game/core/GameMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/museum/MuseumMgr.h"

namespace lumenhall {

engine::SaveStore& SaveMgr::requireStore() const {
    if (!store)
        throw std::logic_error("SaveMgr has no save store: the scene must set SaveMgr::store");
    return *store;
}

std::string SaveMgr::elapsedSince(double startRealTime) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", engine::realtimeNowOf(runtime()) - startRealTime);
    return buf;
}

int64_t SaveMgr::tGetCrntTime() const {
    engine::DateTime now = engine::clockOf(runtime()).now();
    // Both times are in milliseconds, so the division drops the fraction: 1999 ms after the epoch
    // counts as 1.
    return (now.milliseconds() - UnixEpoch.milliseconds()) / 1000;
}

int64_t SaveMgr::tGetTimeStamp(int slot) {
    const std::string* file = slotFile(slot);
    // A wrong slot reads as 0, the same stamp an unfinished save carries.
    if (!file) return 0;
    int64_t stamp = 0;
    requireStore().load(*file, "timeStamp", stamp);
    return stamp;
}

const std::string* SaveMgr::slotFile(int slot) const {
    // The pointer refers into saveTags, so it is valid only as long as this manager.
    if (slot >= 0 && slot < kSlotCount) return &saveTags[static_cast<std::size_t>(slot)];
    engine::Log::info("wrong slot:" + std::to_string(slot));
    return nullptr;
}

void SaveMgr::loadLatest() {
    int best = 0;
    int64_t newest = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        int64_t t = tGetTimeStamp(slot);
        // Stamps 50, 80, 0 choose slot 1, and the next save goes to slot 2. The comparison is
        // strict, so equal stamps keep the lower slot, and a stamp of 0 is never chosen over slot
        // 0. With no complete save at all, slot 0 is still loaded and its missing values take
        // their defaults.
        if (newest < t) {
            newest = t;
            best = slot;
        }
    }
    cLoadAllData = startTask(loadAllData(best));
    // Saving to the slot after the restored one leaves the restored data intact until the rotation
    // comes round again.
    crntSlot = best + 1 >= kSlotCount ? 0 : best + 1;
}

engine::Task SaveMgr::loadAllData(int slot) {
    double started = engine::realtimeNowOf(runtime());
    MuseumMgr* museum = MuseumMgr::Instance();
    int flag = 0, backFlag = 0;
    // The flags are read into locals first, so the log below has values even when there is no
    // museum manager.
    tLoadData(slot, "crntTutorialFlag", flag, 0);
    tLoadData(slot, "crntTutorialBackFlag", backFlag, 0);
    if (museum) {
        museum->crntTutorialFlag = flag;
        museum->crntTutorialBackFlag = backFlag;
    }
    engine::Log::info("MuseumMgr.Instance.crntTutorialFlag:" + std::to_string(flag));
    loadLangSetting();
    loadNotationSetting();
    engine::Log::info("<color=blue>SLOT" + std::to_string(slot) + " LOADED!!! </color> " +
                      elapsedSince(started));
    // The game manager is told only on a later frame, after the flags, language and notation have
    // been set.
    co_await engine::nextFrame();
    if (GameMgr* game = GameMgr::Instance()) game->completePrepare();
}

bool SaveMgr::safeSave() {
    if (nowSaving) return false;
    // The task gets its slot by value, so moving crntSlot on the next line does not redirect the
    // running save. After slot 2 the rotation returns to slot 0.
    cSaveAllData = startTask(saveAllData(crntSlot));
    crntSlot = crntSlot + 1 >= kSlotCount ? 0 : crntSlot + 1;
    return true;
}

engine::Task SaveMgr::saveAllData(int slot) {
    nowSaving = true;
    // However the task ends (finished, stopped, its manager destroyed), saving is over.
    struct SavingFlag {
        // A reference to the member, so the destructor clears the manager's own flag and later
        // calls to safeSave are accepted again.
        bool& flag;
        ~SavingFlag() { flag = false; }
    } saving{nowSaving};
    double started = engine::realtimeNowOf(runtime());
    const std::string& file = saveTags[static_cast<std::size_t>(slot)];
    // The slot still carries the stamp of its previous save. Without this zero, a save stopped
    // between the two flags would leave old and new values mixed under a stamp that looks
    // complete.
    requireStore().save(file, "timeStamp", int64_t{0});
    // The tutorial flags are read when each is written: the museum may be gone by then.
    auto flag = [](int MuseumMgr::*field) {
        MuseumMgr* museum = MuseumMgr::Instance();
        return museum ? museum->*field : 0;
    };
    co_await tSaveData(slot, "crntTutorialFlag", flag(&MuseumMgr::crntTutorialFlag));
    co_await tSaveData(slot, "crntTutorialBackFlag", flag(&MuseumMgr::crntTutorialBackFlag));
    requireStore().save(file, "timeStamp", tGetCrntTime());
    engine::Log::info("<color=red>SLOT" + std::to_string(slot) + " SAVED!!! </color> " +
                      elapsedSince(started));
}

void SaveMgr::saveTogether(const std::function<void()>& saves) {
    // The change is opened before the callback runs and committed only if it returns normally; an
    // exception from it skips the commit.
    engine::SaveStore::Change change(requireStore());
    saves();
    change.commit();
}

void SaveMgr::deleteSaveData(int slot) {
    const std::string* file = slotFile(slot);
    if (!file) return;
    engine::Log::info("delete slot:" + std::to_string(slot));
    requireStore().deleteFile(*file);
}

void SaveMgr::deleteAllSaveData() {
    for (int slot = 0; slot < kSlotCount; ++slot) deleteSaveData(slot);
    // The settings go too, so language, volumes, notation and reminder read as their defaults the
    // next time they are loaded.
    requireStore().deleteFile(settingSaveTag);
}

void SaveMgr::changeLang(int langIndex) {
    crntLang = UtilityMgr::IntToEnum<LangType>(langIndex);  // as given, no range check
    saveLangSetting(crntLang);
}

void SaveMgr::saveLangSetting(LangType lType) {
    tSaveCommonData(settingSaveTag, "crntLang", lType);
}

bool SaveMgr::loadLangSetting() {
    // False means the player has yet to choose a language, whether nothing was stored or the value
    // was out of range; crntLang is Japanese in both cases. loadAllData ignores the result and
    // needs only crntLang to be usable.
    if (!tLoadCommonData(settingSaveTag, "crntLang", crntLang, LangType::ja)) return false;
    const int stored = static_cast<int>(crntLang);
    if (stored >= static_cast<int>(LangType::ja) && stored <= static_cast<int>(LangType::ko))
        return true;
    // Every text would read "NO TEXT": the language is chosen again as on a first start.
    engine::Log::error("SaveMgr: the stored language " + std::to_string(stored) +
                       " is none of the game's; it is chosen again");
    crntLang = LangType::ja;
    return false;
}

void SaveMgr::saveGoBgAppTime() {
    saveGoBgAppTime(engine::clockOf(runtime()).now());
}

void SaveMgr::saveGoBgAppTime(engine::DateTime datetime) {
    tSaveCommonData(settingSaveTag, "goBgAppTime", datetime);
}

bool SaveMgr::loadGoBgAppTime(engine::DateTime& datetime) {
    // With nothing stored, the caller gets the present moment and false, so time away measured
    // from it comes out near zero.
    return tLoadCommonData(settingSaveTag, "goBgAppTime", datetime,
                           engine::clockOf(runtime()).now());
}

void SaveMgr::saveVolumeSetting() {
    AudioMgr* audio = AudioMgr::Instance();
    if (!audio) return;
    tSaveCommonData(settingSaveTag, "bgmVol", audio->bgmVol);
    tSaveCommonData(settingSaveTag, "sfxVol", audio->sfxVol);
}

void SaveMgr::loadVolumeSetting() {
    AudioMgr* audio = AudioMgr::Instance();
    if (!audio) return;
    // The loaded values go directly into the audio manager's fields, so it must exist before this
    // is called.
    tLoadCommonData(settingSaveTag, "bgmVol", audio->bgmVol, 0.2f);
    tLoadCommonData(settingSaveTag, "sfxVol", audio->sfxVol, 0.4f);
}

void SaveMgr::saveNotationSetting(NotationType notation) {
    tSaveCommonData(settingSaveTag, "notation", notation);
    // Applied at once, so a new choice does not wait for the next load.
    UtilityMgr::setNotation(notation);
}

NotationType SaveMgr::loadNotationSetting() {
    NotationType notation = NotationType::Letters;
    tLoadCommonData(settingSaveTag, "notation", notation, NotationType::Letters);
    // A value this version does not know (a newer game's) reads as the default.
    if (notation != NotationType::Scientific && notation != NotationType::Native)
        notation = NotationType::Letters;
    UtilityMgr::setNotation(notation);
    return notation;
}

void SaveMgr::saveReminderSetting(bool isOn) {
    tSaveCommonData(settingSaveTag, "reminder", isOn);
}

bool SaveMgr::loadReminderSetting() {
    bool isOn = true;
    tLoadCommonData(settingSaveTag, "reminder", isOn, true);
    return isOn;
}

void SaveMgr::saveReviewFlag(bool reviewed) {
    isReviewed = reviewed;
    tSaveCommonData(settingSaveTag, "isReviewed", isReviewed);
}

bool SaveMgr::getReviewFlag() {
    // The store is read on each call and overwrites the member, false standing for a flag never
    // saved.
    tLoadCommonData(settingSaveTag, "isReviewed", isReviewed, false);
    return isReviewed;
}

}  // namespace lumenhall
