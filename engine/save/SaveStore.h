#pragma once
// The save serializer: named files in the data directory, each holding tagged typed values.
//
// The game addresses a value by file and tag ("save00", "timeStamp"); the empty tag "" holds a
// whole value ("myItem" keeps the wallet map there). Each value is saved with its type name
// (SaveType<T>); a load checks it.
//
// Each write replaces its file atomically (AtomicFile), so a process killed at any moment leaves
// every file whole, old or new. A save that changes nothing writes nothing. How soon a write
// reaches the disk itself (through a power cut) depends on the moment: a Change, and every save
// while the store is durable (the default; the game turns it off while it plays), is on the disk
// before it returns; other saves (the wallet every second of play) skip the waiting and are left
// to the kernel's own write-out, and flush() or the next durable moment puts them on the disk.
// Meanwhile a file's backup is its last version that reached the disk. Reads come from a per-file
// cache, since the game asks for the same file many times a frame. Saves made while a Change is
// open are written together when it ends: a journal of the new files goes first, and a start that
// finds it (the process died in between) finishes it, so after a crash at any moment all of them
// are on the disk or none.
//
// A value that is there but cannot be read as its type (a damaged or hand-edited file) is not
// read as absent, which would let the game save its defaults over it: the file is kept aside
// and the last good copy is used, as for a file that does not parse.
//
// One store owns its directory: files changed behind its back are not noticed, and opening it
// finishes an interrupted change and clears temporary files left by a killed writer.

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/save/SaveType.h"

namespace engine {

// The serializer's address form: "save00?tag=timeStamp" names one tagged value of the file
// "save00"; a bare "save00" names the whole file.
struct SaveAddress {
    std::string file;
    std::optional<std::string> tag;  // none for a bare file name
};

class SaveStore {
public:
    // The name of the journal of an unfinished change, beside the files.
    static constexpr std::string_view journalName = ".journal";

    // The directory is created if needed. Returns null with a one-line `error` when it cannot be
    // created or written, or when an interrupted change cannot be finished.
    static std::unique_ptr<SaveStore> open(const std::filesystem::path& dir, std::string& error);

    // Throws std::invalid_argument for an unsafe file name or a query other than "?tag=".
    static SaveAddress parseAddress(std::string_view address);

    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;
    // Puts what is not yet on the disk there.
    ~SaveStore();

    // While durable (the default), every save is on the disk before it returns; becoming
    // durable first flushes the saves made before. The game is durable only while paused and
    // when it ends.
    void setDurable(bool durable);
    bool durable() const { return durable_; }
    // Puts the saves made since the last durable moment on the disk; false (logged) when the
    // disk refuses.
    bool flush();

    // While one lives, save() keeps its values in memory (loads see them); the outermost
    // Change writes them all as one when it is committed or destroyed. A purchase opens one
    // around the wallet, the planet and the constellations it changes.
    class Change {
    public:
        explicit Change(SaveStore& store);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        // Writes what was saved since the outermost Change opened; false (logged, nothing
        // written, the values of before kept) when it cannot. An inner Change commits nothing.
        bool commit();

    private:
        SaveStore* store_;
    };

    const std::filesystem::path& directory() const { return dir_; }

    // Every operation taking a file name throws std::invalid_argument for a name that could
    // leave the directory (see AtomicFile::checkName).
    bool exists(std::string_view file);
    bool exists(std::string_view file, std::string_view tag);

    // Stores `value` under `tag`, replacing what was there, and writes the file at once.
    // Returns false, with the error logged and the previous contents kept, when it cannot.
    template <class T>
    bool save(std::string_view file, std::string_view tag, const T& value);

    // Says what makes a value unusable although it reads as its type (empty: nothing).
    template <class T>
    using Problem = std::function<std::string(const T&)>;

    // The value under `tag`; absent when there is none. A value saved as another type, one that
    // cannot be read as T, or one `problem` finds fault with, is logged, its file kept aside, and
    // the last good copy's value returned where it has one; otherwise absent, or the value
    // itself when only `problem` objected.
    template <class T>
    std::optional<T> load(std::string_view file, std::string_view tag,
                          const Problem<T>& problem = nullptr);

    // As above; `out` is left untouched when nothing is loaded.
    template <class T>
    bool load(std::string_view file, std::string_view tag, T& out,
              const std::type_identity_t<Problem<T>>& problem = nullptr);

    // Deletes the file with every value in it. Deleting a missing file succeeds.
    bool deleteFile(std::string_view file);

private:
    explicit SaveStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // How the value under a tag reads: absent, there (`value` set), or unusable (`why` set).
    enum class Lookup { absent, found, unusable };
    // Reads a value as T from a document; false with `why` when it is there but does not fit.
    template <class T>
    static bool readValue(const nlohmann::json& doc, std::string_view tag,
                          const std::string& typeName, const Problem<T>& problem,
                          std::optional<T>& out, std::string& why);
    static Lookup findValue(const nlohmann::json& doc, std::string_view tag,
                            const std::string& typeName, const nlohmann::json*& value,
                            std::string& why);

    const nlohmann::json* document(std::string_view file);
    // A value of `file` cannot be used: kept aside, and the backup read when it fits.
    const nlohmann::json* recover(std::string_view file, std::string_view tag,
                                  const std::string& why,
                                  const std::function<bool(const nlohmann::json&)>& fits);
    bool writeEntry(std::string_view file, std::string_view tag, const std::string& typeName,
                    nlohmann::json value);
    // Writes the staged files: one directly, several through the journal.
    bool writeStaged(std::string& error, bool synced);
    bool finishInterruptedChange(std::string& error);
    static bool refuseNonFinite(std::string_view file, std::string_view tag);

    struct Staged {
        nlohmann::json doc;
        std::string bytes;
    };

    std::filesystem::path dir_;
    // What is on the disk. Absent files are cached too, so asking again does not touch it.
    std::map<std::string, std::optional<nlohmann::json>, std::less<>> cache_;
    // Files whose damage was kept aside already, until they are written again.
    std::set<std::string, std::less<>> keptAside_;
    // Saves waiting for the open Change to end, by file.
    std::map<std::string, Staged, std::less<>> staged_;
    int openChanges_ = 0;
    bool durable_ = true;
    // Written without waiting for the disk, since the last flush.
    std::set<std::string, std::less<>> unsynced_;
};

template <class T>
bool SaveStore::save(std::string_view file, std::string_view tag, const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        // JSON has no NaN or infinity; it would come back as null and fail to load.
        if (!std::isfinite(value)) return refuseNonFinite(file, tag);
    }
    return writeEntry(file, tag, SaveType<T>::name(), nlohmann::json(value));
}

template <class T>
bool SaveStore::readValue(const nlohmann::json& doc, std::string_view tag,
                          const std::string& typeName, const Problem<T>& problem,
                          std::optional<T>& out, std::string& why) {
    const nlohmann::json* value = nullptr;
    switch (findValue(doc, tag, typeName, value, why)) {
        case Lookup::absent:
            out.reset();
            return true;
        case Lookup::unusable:
            return false;
        case Lookup::found:
            break;
    }
    try {
        out = value->get<T>();
    } catch (const std::exception& e) {
        // JSON errors, and those a type's own reader raises for a value it rejects.
        why = "cannot be read as " + typeName + ": " + e.what();
        return false;
    }
    if (problem) why = problem(*out);
    return !problem || why.empty();
}

template <class T>
std::optional<T> SaveStore::load(std::string_view file, std::string_view tag,
                                 const Problem<T>& problem) {
    const std::string typeName = SaveType<T>::name();
    const nlohmann::json* doc = document(file);
    if (doc == nullptr) return std::nullopt;
    std::optional<T> value;
    std::string why;
    if (readValue(*doc, tag, typeName, problem, value, why)) return value;
    // Set when only `problem` objected: without a better copy, the best there is.
    const std::optional<T> readable = std::move(value);
    auto fits = [&](const nlohmann::json& backup) {
        std::string ignored;
        return readValue(backup, tag, typeName, problem, value, ignored);
    };
    if (recover(file, tag, why, fits) == nullptr) return readable;
    return value;
}

template <class T>
bool SaveStore::load(std::string_view file, std::string_view tag, T& out,
                     const std::type_identity_t<Problem<T>>& problem) {
    std::optional<T> loaded = load<T>(file, tag, problem);
    if (!loaded) return false;
    out = std::move(*loaded);
    return true;
}

}  // namespace engine
