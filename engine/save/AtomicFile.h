#pragma once
// One named JSON file in a data directory, written so that a crash never leaves it torn.
//
// A write goes to a temporary file beside the target, is flushed to the disk, and is renamed
// over the target; the version it replaces is kept as "<name>.prev". A file that does not parse
// is kept aside as "<name>.corrupt-<n>" (never deleted) and reading falls back to the backup.
// Shared by SaveStore and Preferences so both keep the same guarantees.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AtomicFile {
public:
    // Throws std::invalid_argument when `name` could leave `dir` or clash with the copies kept
    // beside each file (see checkName).
    AtomicFile(std::filesystem::path dir, std::string_view name);

    const std::string& name() const { return name_; }
    std::filesystem::path path() const { return dir_ / name_; }
    std::filesystem::path backupPath() const { return dir_ / (name_ + ".prev"); }

    bool exists() const;

    // Replaces the file's contents in one step. On failure the previous version is untouched,
    // `error` says why and false is returned.
    bool write(std::string_view bytes, std::string& error) const;

    // Reads the file as a JSON object into `out`. Returns false when there is nothing to read:
    // no file, or a corrupt file with no good backup. A corrupt file is kept aside and logged
    // (as `owner`), and a good backup is written back as the file.
    bool readObject(nlohmann::json& out, std::string_view owner) const;

    // Deletes the file and its backup; kept-aside corrupt copies stay for a maintainer to see.
    bool remove(std::string& error) const;

    // A file name is one plain path component: letters, digits, '_', '-' and '.', not starting
    // with '.', without "..", and not ending in the suffixes the store uses for its own copies.
    // Throws std::invalid_argument naming the problem.
    static void checkName(std::string_view name);

    // Creates `dir` if needed and proves it writable by writing a probe file. Returns false with
    // a one-line `error` when the directory cannot be used.
    static bool prepareDirectory(const std::filesystem::path& dir, std::string& error);

private:
    std::filesystem::path tempPath() const { return dir_ / ("." + name_ + ".tmp"); }
    std::filesystem::path backupTempPath() const { return dir_ / ("." + name_ + ".prev.tmp"); }
    bool keepBackupOfCurrent(std::string& error) const;
    std::filesystem::path keepAside(const std::filesystem::path& damaged) const;
    void restoreFrom(std::string_view goodBytes, const std::string& who) const;

    std::filesystem::path dir_;
    std::string name_;
};

}  // namespace engine
