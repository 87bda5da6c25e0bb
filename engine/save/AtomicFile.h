#pragma once
// One named JSON file in a data directory, written so that a crash never leaves it torn.
//
// A write goes to a new temporary file beside the target (a fresh name each time, created with
// O_EXCL and O_NOFOLLOW, so a link planted in a shared directory is never followed), is flushed
// to the disk, and is renamed over the target; the version it replaces is kept as
// "<name>.prev". A file that does not parse, is not a regular file, or holds what its reader
// cannot use is kept aside as "<name>.corrupt-<n>" (never deleted) and reading falls back to the
// backup. Shared by SaveStore, Preferences and the local notifications so all keep the same
// guarantees.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AtomicFile {
public:
    // Says whether a backup holds what the reader needs (see recoverFromBackup).
    using Fits = std::function<bool(const nlohmann::json&)>;

    // Throws std::invalid_argument when `name` could leave `dir` or clash with the copies kept
    // beside each file (see checkName).
    AtomicFile(std::filesystem::path dir, std::string_view name);

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path backupPath() const { return dir_ / (name_ + ".prev"); }

    // Whether anything is there under the name, a link or a directory included.
    bool exists() const;

    // Replaces the file's contents in one step, on the disk when it returns. On failure the
    // previous version is untouched, `error` says why and false is returned.
    bool write(std::string_view bytes, std::string& error) const;
    // The same without waiting for the disk, for a value rewritten every second: the new file
    // is swapped in for the old one in one step, so a process killed at any moment still leaves
    // the old or the new version whole, and the kernel writes it out when it writes out the
    // rest (sync() makes it durable at once). With `keepReplaced` the version replaced becomes
    // the backup (it is one that reached the disk); otherwise it goes and the backup stays.
    bool writeUnsynced(std::string_view bytes, bool keepReplaced, std::string& error) const;
    // Forces the file and its backup, as last written, to the disk (the directory is the
    // caller's: syncDirectory). A file that is not there is nothing to do.
    bool sync(std::string& error) const;

    // Reads the file as a JSON object into `out`. Returns false when there is nothing to read:
    // no file, or a damaged file with no good backup. A damaged file is kept aside and logged
    // (as `owner`), and a good backup is written back as the file.
    bool readObject(nlohmann::json& out, std::string_view owner) const;

    // For a file that parsed but holds something its reader cannot use (`why`): keeps it aside,
    // and when the backup parses and `fits`, writes the backup back as the file and reads it into
    // `out`. Without a good backup the file stays where it is and false is returned; only the
    // kept copy is sure to outlive the next write.
    bool recoverFromBackup(std::string_view why, nlohmann::json& out, std::string_view owner,
                           const Fits& fits) const;

    // Deletes the file and its backup; kept-aside corrupt copies stay for a maintainer to see.
    bool remove(std::string& error) const;

    // A file name is one plain path component: letters, digits, '_', '-' and '.', not starting
    // with '.', without "..", and not ending in the suffixes the store uses for its own copies.
    // Throws std::invalid_argument naming the problem.
    static void checkName(std::string_view name);

    // Creates `dir` if needed and proves it writable by writing a probe file. Returns false with
    // a one-line `error` when the directory cannot be used.
    static bool prepareDirectory(const std::filesystem::path& dir, std::string& error);

    // Deletes the temporary files ("." names ending in ".tmp") that a process killed during a
    // write left in `dir`. Only for the one process that owns the directory.
    static void removeStaleTemporaries(const std::filesystem::path& dir);

    // Puts `bytes` at `target` in one step (temporary file, flush, rename, directory flush),
    // without a backup: for the store's own files.
    static bool replace(const std::filesystem::path& target, std::string_view bytes,
                        std::string& error);
    // Reads a regular file; a link, a directory or a pipe is refused with `error`.
    static bool readRegular(const std::filesystem::path& path, std::string& bytes,
                            std::string& error);
    // Gives a damaged file a second name "<file>.corrupt-<n>" that nothing overwrites; empty
    // when it cannot (logged).
    static std::filesystem::path keepAside(const std::filesystem::path& damaged);
    static bool syncDirectory(const std::filesystem::path& dir, std::string& error);

    // Crash tests: called after each step of a write has reached the disk ("temporary
    // written", "backup kept", "renamed", and the store's own steps), with the file it is about.
    // A test's child process ends itself there to leave the disk as a crash at that step would.
    static inline std::function<void(std::string_view step, const std::filesystem::path& file)>
        afterStep;
    static void reachedStep(std::string_view step, const std::filesystem::path& file) {
        if (afterStep) afterStep(step, file);
    }

private:
    bool writeVia(std::string_view bytes, bool sync, std::string& error) const;
    bool keepBackupOfCurrent(std::string& error) const;
    void restoreFrom(std::string_view goodBytes, const std::string& who) const;

    std::filesystem::path dir_;
    std::string name_;
    std::filesystem::path path_;  // dir_ / name_, joined once: a write names it several times
};

}  // namespace engine
