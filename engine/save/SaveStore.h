#pragma once
// The save serializer: named files in the data directory, each holding tagged typed values.
//
// The game addresses a value by file and tag ("save00", "timeStamp"); the empty tag "" holds a
// whole value ("myItem" keeps the wallet map there). Each value is saved with its type name
// (SaveType<T>), and a load as another type reads as absent with an error logged.
//
// Writes reach the disk before save() returns, each replacing its file atomically (AtomicFile);
// reads come from a per-file cache, since the game asks for the same file many times a frame.
// One store owns its directory: files changed behind its back are not noticed.

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
    // The directory is created if needed. Returns null with a one-line `error` when it cannot be
    // created or written.
    static std::unique_ptr<SaveStore> open(const std::filesystem::path& dir, std::string& error);

    // Throws std::invalid_argument for an unsafe file name or a query other than "?tag=".
    static SaveAddress parseAddress(std::string_view address);

    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    const std::filesystem::path& directory() const { return dir_; }

    // Every operation taking a file name throws std::invalid_argument for a name that could
    // leave the directory (see AtomicFile::checkName).
    bool exists(std::string_view file);
    bool exists(std::string_view file, std::string_view tag);

    // Stores `value` under `tag`, replacing what was there, and writes the file at once.
    // Returns false, with the error logged and the previous contents kept, when it cannot.
    template <class T>
    bool save(std::string_view file, std::string_view tag, const T& value);

    // The value under `tag`; absent when there is none, and absent with an error logged when it
    // was saved as another type or cannot be read as T.
    template <class T>
    std::optional<T> load(std::string_view file, std::string_view tag);

    // As above; `out` is left untouched when nothing is loaded.
    template <class T>
    bool load(std::string_view file, std::string_view tag, T& out);

    // Deletes the file with every value in it. Deleting a missing file succeeds.
    bool deleteFile(std::string_view file);

private:
    explicit SaveStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

    const nlohmann::json* document(std::string_view file);
    const nlohmann::json* findValue(std::string_view file, std::string_view tag,
                                    const std::string& typeName);
    bool writeEntry(std::string_view file, std::string_view tag, const std::string& typeName,
                    nlohmann::json value);
    static bool refuseNonFinite(std::string_view file, std::string_view tag);
    static void reportUnreadable(std::string_view file, std::string_view tag,
                                 const std::string& typeName, const char* why);

    std::filesystem::path dir_;
    // Absent files are cached too, so asking again does not touch the disk.
    std::map<std::string, std::optional<nlohmann::json>, std::less<>> cache_;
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
std::optional<T> SaveStore::load(std::string_view file, std::string_view tag) {
    const std::string typeName = SaveType<T>::name();
    const nlohmann::json* value = findValue(file, tag, typeName);
    if (value == nullptr) return std::nullopt;
    try {
        return value->get<T>();
    } catch (const std::exception& e) {
        // JSON errors, and those a type's own reader raises for a value it rejects.
        reportUnreadable(file, tag, typeName, e.what());
        return std::nullopt;
    }
}

template <class T>
bool SaveStore::load(std::string_view file, std::string_view tag, T& out) {
    std::optional<T> loaded = load<T>(file, tag);
    if (!loaded) return false;
    out = std::move(*loaded);
    return true;
}

}  // namespace engine
