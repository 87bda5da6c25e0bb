#pragma once
// The only part of the game that talks to the save store. It keeps
//  - three rotating slots with the tutorial progress ("save00".."save02"),
//    each stamped with a time stamp written last, so an interrupted save is
//    recognisable (stamp 0) and the newest complete slot is restored;
//  - the settings file "save04": language, background time, volumes, review flag, number
//    notation, comeback reminder;
//  - the whole-value files of the player's wallet, planets and constellations,
//    written by DataMgr through save() and load().

#include <array>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/save/SaveStore.h"
#include "engine/task/Task.h"
#include "game/core/Enums.h"
#include "game/core/SingletonBehaviour.h"
#include "game/save/SaveTypes.h"

namespace lumenhall {

class SaveMgr : public SingletonBehaviour<SaveMgr> {
public:
    static constexpr int kSlotCount = 3;
    std::array<std::string, kSlotCount> saveTags{"save00", "save01", "save02"};
    static constexpr const char* kSettingSaveFile = "save04";  // the language, sound volumes ...
    std::string settingSaveTag = kSettingSaveFile;
    int crntSlot = 0;                  // the slot the next save goes to
    LangType crntLang = LangType::ja;  // set by loadLangSetting and changeLang
    bool nowSaving = false;            // a slot save is running
    bool isReviewed = false;
    engine::TaskHandle cSaveAllData;
    engine::TaskHandle cLoadAllData;
    static inline const engine::DateTime UnixEpoch = engine::DateTime::fromCivil(1970, 1, 1);

    // Where the files live; set by the scene that holds the manager.
    engine::SaveStore* store = nullptr;

    // Restores the newest complete slot; the next save goes to the slot after it.
    void loadLatest();
    // Starts a slot save unless one is running (then the request is dropped).
    bool safeSave();
    int64_t tGetTimeStamp(int slot);
    // Seconds since 1970-01-01 00:00 local time.
    int64_t tGetCrntTime() const;
    void deleteSaveData(int slot);
    void deleteAllSaveData();

    void changeLang(int langIndex);
    void saveLangSetting(LangType lType);
    bool loadLangSetting();
    LangType getLangIndex() const { return crntLang; }
    void saveGoBgAppTime();
    void saveGoBgAppTime(engine::DateTime datetime);
    bool loadGoBgAppTime(engine::DateTime& datetime);
    void saveVolumeSetting();
    void loadVolumeSetting();
    // How amounts are written (Letters when never chosen); loading also applies it.
    void saveNotationSetting(NotationType notation);
    NotationType loadNotationSetting();
    // Whether the comeback reminder is scheduled on leaving the game (on when never chosen).
    void saveReminderSetting(bool isOn);
    bool loadReminderSetting();
    void saveReviewFlag(bool reviewed);
    bool getReviewFlag();

    // The typed family. "Task" members write or read in their first step and end a frame later.
    template <class T>
    engine::Task tSaveData(int slot, std::string tag, T data);
    template <class T>
    bool tLoadData(int slot, const std::string& tag, T& data, const T& defaultValue);
    template <class T>
    void tSaveCommonData(const std::string& fileName, const std::string& tag, const T& data);
    template <class T>
    bool tLoadCommonData(const std::string& fileName, const std::string& tag, T& data,
                         const T& defaultValue);
    template <class T>
    engine::Task tSaveList(int slot, std::string tag, std::vector<T> data);
    template <class T>
    engine::Task tLoadList(int slot, std::string tag, std::vector<T>& data);
    template <class T, std::size_t N>
    engine::Task tSaveArray(int slot, std::string tag, std::array<T, N> data);
    template <class T, std::size_t N>
    engine::Task tLoadArray(int slot, std::string tag, std::array<T, N>& data);
    template <class K, class V>
    engine::Task tSaveDictionary(int slot, std::string tag, std::map<K, V> data);
    template <class K, class V>
    engine::Task tLoadDictionary(int slot, std::string tag, std::map<K, V>& data);
    template <class T>
    void tSaveCommonList(const std::string& fileName, const std::string& tag,
                         const std::vector<T>& data);
    template <class T>
    void tLoadCommonList(const std::string& fileName, const std::string& tag, std::vector<T>& data);

    // Observable values: their current value is what is saved, and loading sets them.
    template <class T>
    engine::Task tSaveRxData(int slot, std::string tag, const engine::ObservableValue<T>& data);
    template <class T>
    engine::Task tLoadRxData(int slot, std::string tag, engine::ObservableValue<T>& data,
                             T defaultValue);
    template <class T>
    void tSaveRxDataToAllSlot(const std::string& tag, const engine::ObservableValue<T>& data);
    template <class T>
    void tSaveReactiveArray(int slot, const std::string& tag,
                            const std::vector<engine::ObservableValue<T>*>& data);
    template <class T>
    bool tLoadReactiveArray(int slot, const std::string& tag,
                            const std::vector<engine::ObservableValue<T>*>& data,
                            const T& defaultValue);
    template <class T>
    bool tLoadReactiveArray(int slot, const std::string& tag,
                            const std::vector<engine::ObservableValue<T>*>& data,
                            const std::vector<T>& defaultValues);

    // Runs `saves` as one change: every file they save (a purchase's wallet, planet and
    // constellations) reaches the disk together, so a crash keeps all of them or none.
    void saveTogether(const std::function<void()>& saves);

    // A whole value under the empty key of `fileName`.
    template <class T>
    void save(const std::string& fileName, const T& data);
    template <class T>
    bool load(const std::string& fileName, T& output);
    // As load(), also refusing (like a damaged file) a value that `problem` finds fault with.
    template <class T>
    bool load(const std::string& fileName, T& output,
              const std::type_identity_t<engine::SaveStore::Problem<T>>& problem);

    // Debug: the value of `tag` in every slot, written to the log.
    template <class T = int>
    void referRxSaveData(const std::string& tag);

private:
    engine::Task loadAllData(int slot);
    engine::Task saveAllData(int slot);
    // The slot's file name; none (and "wrong slot:" logged) for a slot outside 0..2.
    const std::string* slotFile(int slot) const;
    engine::SaveStore& requireStore() const;
    std::string elapsedSince(double startRealTime) const;
};

// ---- typed family -------------------------------------------------------

template <class T>
engine::Task SaveMgr::tSaveData(int slot, std::string tag, T data) {
    if (const std::string* file = slotFile(slot)) requireStore().save(*file, tag, data);
    co_await engine::nextFrame();
}

template <class T>
bool SaveMgr::tLoadData(int slot, const std::string& tag, T& data, const T& defaultValue) {
    const std::string* file = slotFile(slot);
    if (file) return tLoadCommonData(*file, tag, data, defaultValue);
    data = defaultValue;
    return false;
}

template <class T>
void SaveMgr::tSaveCommonData(const std::string& fileName, const std::string& tag, const T& data) {
    requireStore().save(fileName, tag, data);
}

template <class T>
bool SaveMgr::tLoadCommonData(const std::string& fileName, const std::string& tag, T& data,
                              const T& defaultValue) {
    if (requireStore().load(fileName, tag, data)) return true;
    data = defaultValue;
    return false;
}

template <class T>
engine::Task SaveMgr::tSaveList(int slot, std::string tag, std::vector<T> data) {
    if (const std::string* file = slotFile(slot)) tSaveCommonList(*file, tag, data);
    co_await engine::nextFrame();
}

template <class T>
engine::Task SaveMgr::tLoadList(int slot, std::string tag, std::vector<T>& data) {
    if (const std::string* file = slotFile(slot)) tLoadCommonList(*file, tag, data);
    co_await engine::nextFrame();
}

template <class T, std::size_t N>
engine::Task SaveMgr::tSaveArray(int slot, std::string tag, std::array<T, N> data) {
    if (const std::string* file = slotFile(slot)) {
        requireStore().save(*file, tag, std::vector<T>(data.begin(), data.end()));
    }
    co_await engine::nextFrame();
}

template <class T, std::size_t N>
engine::Task SaveMgr::tLoadArray(int slot, std::string tag, std::array<T, N>& data) {
    std::vector<T> stored;
    const std::string* file = slotFile(slot);
    if (file && requireStore().load(*file, tag, stored)) {
        // Elements beyond the array are dropped rather than written past its end.
        for (std::size_t i = 0; i < stored.size() && i < N; ++i) data[i] = stored[i];
    }
    co_await engine::nextFrame();
}

template <class K, class V>
engine::Task SaveMgr::tSaveDictionary(int slot, std::string tag, std::map<K, V> data) {
    if (const std::string* file = slotFile(slot)) requireStore().save(*file, tag, data);
    co_await engine::nextFrame();
}

template <class K, class V>
engine::Task SaveMgr::tLoadDictionary(int slot, std::string tag, std::map<K, V>& data) {
    std::map<K, V> stored;
    const std::string* file = slotFile(slot);
    if (file && requireStore().load(*file, tag, stored)) {
        for (auto& [key, value] : stored) data[key] = value;
    }
    co_await engine::nextFrame();
}

template <class T>
void SaveMgr::tSaveCommonList(const std::string& fileName, const std::string& tag,
                              const std::vector<T>& data) {
    requireStore().save(fileName, tag, data);
}

template <class T>
void SaveMgr::tLoadCommonList(const std::string& fileName, const std::string& tag,
                              std::vector<T>& data) {
    data.clear();
    std::vector<T> stored;
    if (requireStore().load(fileName, tag, stored)) data = std::move(stored);
}

template <class T>
engine::Task SaveMgr::tSaveRxData(int slot, std::string tag,
                                  const engine::ObservableValue<T>& data) {
    if (const std::string* file = slotFile(slot)) requireStore().save(*file, tag, data.value());
    co_await engine::nextFrame();
}

template <class T>
engine::Task SaveMgr::tLoadRxData(int slot, std::string tag, engine::ObservableValue<T>& data,
                                  T defaultValue) {
    T value{};
    tLoadData(slot, tag, value, defaultValue);
    data.setValue(value);
    co_await engine::nextFrame();
}

template <class T>
void SaveMgr::tSaveRxDataToAllSlot(const std::string& tag, const engine::ObservableValue<T>& data) {
    for (const std::string& file : saveTags) requireStore().save(file, tag, data.value());
}

template <class T>
void SaveMgr::tSaveReactiveArray(int slot, const std::string& tag,
                                 const std::vector<engine::ObservableValue<T>*>& data) {
    std::vector<T> values;
    for (const auto* item : data) values.push_back(item->value());
    if (const std::string* file = slotFile(slot)) requireStore().save(*file, tag, values);
}

template <class T>
bool SaveMgr::tLoadReactiveArray(int slot, const std::string& tag,
                                 const std::vector<engine::ObservableValue<T>*>& data,
                                 const T& defaultValue) {
    return tLoadReactiveArray(slot, tag, data, std::vector<T>(data.size(), defaultValue));
}

template <class T>
bool SaveMgr::tLoadReactiveArray(int slot, const std::string& tag,
                                 const std::vector<engine::ObservableValue<T>*>& data,
                                 const std::vector<T>& defaultValues) {
    std::vector<T> stored;
    const std::string* file = slotFile(slot);
    if (!file) return false;
    if (!requireStore().load(*file, tag, stored)) {
        engine::Log::info(tag + " data not exists.");
        for (std::size_t i = 0; i < data.size() && i < defaultValues.size(); ++i)
            data[i]->setValue(defaultValues[i]);
        return false;
    }
    for (std::size_t i = 0; i < data.size() && i < stored.size(); ++i) data[i]->setValue(stored[i]);
    return true;
}

template <class T>
void SaveMgr::save(const std::string& fileName, const T& data) {
    requireStore().save(fileName, "", data);
}

template <class T>
bool SaveMgr::load(const std::string& fileName, T& output) {
    return load(fileName, output, engine::SaveStore::Problem<T>());
}

template <class T>
bool SaveMgr::load(const std::string& fileName, T& output,
                   const std::type_identity_t<engine::SaveStore::Problem<T>>& problem) {
    if (requireStore().load(fileName, "", output, problem)) return true;
    output = T{};
    return false;
}

template <class T>
void SaveMgr::referRxSaveData(const std::string& tag) {
    std::string text = tag + "\n";
    for (int slot = 0; slot < kSlotCount; ++slot) {
        T value{};
        bool found = requireStore().load(saveTags[static_cast<std::size_t>(slot)], tag, value);
        text += "slot" + std::to_string(slot) + " : " +
                (found ? nlohmann::json(value).dump() : std::string("not exist.")) + "\n";
    }
    engine::Log::info(text);
}

}  // namespace lumenhall
