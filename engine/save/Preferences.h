#pragma once
// The runtime's local preference store: string values by key, kept in one JSON file
// ("prefs.json") in the data directory.
//
// Changes live in memory until save(), which replaces the file atomically; unsaved changes are
// also saved when the store is destroyed, as a player quitting expects. A damaged file is kept
// aside and the last good copy is read instead (AtomicFile).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/save/AtomicFile.h"

namespace engine {

class Preferences {
public:
    static constexpr std::string_view fileName = "prefs.json";

    // Reads "prefs.json" in `dataDir`, creating the directory if needed. Returns null with a
    // one-line `error` when the directory cannot be created or written.
    static std::unique_ptr<Preferences> open(const std::filesystem::path& dataDir,
                                             std::string& error);
    ~Preferences();

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool hasKey(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);

    // Writes every value to the disk. Returns false, with the error logged, when it cannot;
    // the changes stay in memory for the next try.
    bool save();

private:
    explicit Preferences(const std::filesystem::path& dataDir);

    AtomicFile file_;
    std::map<std::string, std::string, std::less<>> values_;
    bool unsaved_ = false;
};

}  // namespace engine
