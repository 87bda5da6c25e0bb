#include "engine/save/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/util/JsonRead.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxNameLength = 200;  // leaves room for ".corrupt-<n>" under NAME_MAX

std::string lastErrno() {
    return std::system_category().message(errno);
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Makes a rejected name printable in the error text, NUL and control bytes included.
std::string quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A name for a new temporary file beside `stem`, unlike any other process's or write's.
fs::path temporaryName(const fs::path& dir, std::string_view stem) {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return dir / ("." + std::string(stem) + suffix);
}

// Writes every byte to `fd` and, when `sync` asks, forces them to the disk.
bool writeAndFlush(int fd, const fs::path& path, std::string_view bytes, bool sync,
                   std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot write " + path.filename().string() + ": " + lastErrno();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (sync && ::fsync(fd) != 0) {
        error = "cannot flush " + path.filename().string() + ": " + lastErrno();
        return false;
    }
    return true;
}

// Creates a file that did not exist (a link planted under the name is refused, not followed),
// writes the bytes and (with `sync`) forces them to the disk, so a later rename publishes
// complete bytes even after a power cut. Without it they are complete for every process at
// once (a process killed after the rename leaves them whole), and reach the disk later.
bool writeNewFile(const fs::path& path, std::string_view bytes, bool sync, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path.filename().string() + ": " + lastErrno();
        return false;
    }
    bool ok = writeAndFlush(fd, path, bytes, sync, error);
    if (::close(fd) != 0 && ok) {
        error = "cannot close " + path.filename().string() + ": " + lastErrno();
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// Writes the bytes to a new temporary file beside `stem`, under a fresh name; `temp` is its path.
bool writeTemporary(const fs::path& dir, std::string_view stem, std::string_view bytes,
                    fs::path& temp, std::string& error, bool sync = true) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = temporaryName(dir, stem);
        if (writeNewFile(temp, bytes, sync, error)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

bool readAll(const fs::path& path, std::string& bytes, std::string& error) {
    // No link is followed and nothing but a regular file is read: a pipe planted under the name
    // would block the start forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ELOOP ? "it is a symbolic link" : lastErrno();
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        return false;
    }
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = lastErrno();
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool somethingAt(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Gives `from` a second name without copying; falls back to a copy where the file system has
// no hard links. Never replaces an existing `to`, nor follows a link there.
bool linkOrCopy(const fs::path& from, const fs::path& to, std::string& error) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    if (errno == EEXIST) {
        error = to.filename().string() + " exists already";
        return false;
    }
    std::string bytes;
    if (!readAll(from, bytes, error)) return false;
    return writeNewFile(to, bytes, true, error);
}

bool parseObject(const std::string& bytes, nlohmann::json& out, std::string& why) {
    nlohmann::json parsed;
    if (!parseJson(bytes, parsed, why)) return false;
    if (!parsed.is_object()) {
        why = "the document is not a JSON object";
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace

AtomicFile::AtomicFile(fs::path dir, std::string_view name) : dir_(std::move(dir)), name_(name) {
    checkName(name);
    path_ = dir_ / name_;
}

void AtomicFile::checkName(std::string_view name) {
    auto reject = [&](const std::string& why) {
        throw std::invalid_argument("invalid file name " + quoted(name) + ": " + why);
    };
    if (name.empty()) reject("it is empty");
    if (name.size() > maxNameLength) reject("it is longer than 200 characters");
    if (name.front() == '.') reject("it starts with '.'");
    if (name.find("..") != std::string_view::npos) reject("it contains \"..\"");
    for (char c : name) {
        if (!isNameChar(c)) reject("only letters, digits, '_', '-' and '.' are allowed");
    }
    if (name.ends_with(".prev") || name.find(".corrupt-") != std::string_view::npos) {
        reject("\".prev\" and \".corrupt-\" name the copies kept beside each file");
    }
}

bool AtomicFile::syncDirectory(const fs::path& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        error = "cannot flush the directory " + dir.string() + ": " + lastErrno();
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool AtomicFile::prepareDirectory(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the data directory " + dir.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "the data directory " + dir.string() + " is not a directory";
        return false;
    }
    // Permission bits do not tell the whole story (read-only mounts, root); writing does.
    fs::path probe;
    std::string why;
    if (!writeTemporary(dir, "write-probe", "", probe, why)) {
        error = "the data directory " + dir.string() + " is not writable: " + why;
        return false;
    }
    ::unlink(probe.c_str());
    return true;
}

void AtomicFile::removeStaleTemporaries(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 5 || name.front() != '.' || !name.ends_with(".tmp")) continue;
        std::error_code kind;
        if (it->symlink_status(kind).type() != fs::file_type::regular) continue;
        ::unlink(it->path().c_str());
    }
}

bool AtomicFile::replace(const fs::path& target, std::string_view bytes, std::string& error) {
    fs::path temp;
    const fs::path dir = target.parent_path();
    if (!writeTemporary(dir, target.filename().string(), bytes, temp, error)) return false;
    reachedStep("temporary written", target);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + target.filename().string() + ": " + lastErrno();
        ::unlink(temp.c_str());
        return false;
    }
    std::string syncError;
    if (!syncDirectory(dir, syncError)) Log::error(syncError);
    reachedStep("renamed", target);
    return true;
}

bool AtomicFile::readRegular(const fs::path& path, std::string& bytes, std::string& error) {
    return readAll(path, bytes, error);
}

bool AtomicFile::exists() const {
    return somethingAt(path());
}

bool AtomicFile::write(std::string_view bytes, std::string& error) const {
    return writeVia(bytes, true, error);
}

bool AtomicFile::writeVia(std::string_view bytes, bool sync, std::string& error) const {
    fs::path temp;
    if (!writeTemporary(dir_, name_, bytes, temp, error, sync)) return false;
    reachedStep("temporary written", path());
    std::string backupError;
    if (!keepBackupOfCurrent(backupError)) {
        // The new version still goes in; only the fallback copy is older than it should be.
        Log::error("cannot keep a backup of " + name_ + ": " + backupError);
    }
    reachedStep("backup kept", path());
    if (::rename(temp.c_str(), path().c_str()) != 0) {
        error = "cannot replace " + name_ + ": " + lastErrno();
        ::unlink(temp.c_str());
        return false;
    }
    std::string syncError;
    if (sync && !syncDirectory(dir_, syncError)) Log::error(syncError);
    reachedStep("renamed", path());
    return true;
}

// Renaming over a file makes the kernel write the new one out at once (so that a power cut
// after the rename cannot leave an empty file); swapping the two names does not. The file's
// contents then reach the disk with the kernel's own write-out, and a version replaced a second
// later never does.
bool AtomicFile::writeUnsynced(std::string_view bytes, bool keepReplaced,
                               std::string& error) const {
    fs::path temp;
    if (!writeTemporary(dir_, name_, bytes, temp, error, false)) return false;
    reachedStep("temporary written", path());
    // Swapped straight away: the file is there on every save but the first, and the swap
    // itself says when it is not, so no look beforehand costs a call each time.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path().c_str(), RENAME_EXCHANGE) != 0) {
        const int why = errno;
        if (why == ENOENT) {  // the temporary is ours, so the file is what is missing
            if (::rename(temp.c_str(), path().c_str()) != 0) {
                error = "cannot replace " + name_ + ": " + lastErrno();
                ::unlink(temp.c_str());
                return false;
            }
            reachedStep("renamed", path());
            return true;
        }
        ::unlink(temp.c_str());
        // A file system that cannot swap names: the ordinary way, without the waits.
        if (why == EINVAL || why == ENOSYS || why == ENOTSUP) return writeVia(bytes, false, error);
        error = "cannot replace " + name_ + ": " + std::generic_category().message(why);
        return false;
    }
    reachedStep("renamed", path());
    // `temp` now names the version replaced.
    bool kept = false;
    if (keepReplaced) {
        if (!somethingAt(backupPath())) {
            kept = ::rename(temp.c_str(), backupPath().c_str()) == 0;
        } else {
            kept = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, backupPath().c_str(),
                               RENAME_EXCHANGE) == 0;
        }
        if (!kept) Log::error("cannot keep a backup of " + name_ + ": " + lastErrno());
        reachedStep("backup kept", path());
    }
    ::unlink(temp.c_str());  // the version replaced, or the backup before it, or nothing
    return true;
}

bool AtomicFile::sync(std::string& error) const {
    for (const fs::path& file : {path(), backupPath()}) {
        int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) continue;  // deleted since, or no backup yet
            error = "cannot flush " + file.filename().string() + ": " + lastErrno();
            return false;
        }
        const bool ok = ::fsync(fd) == 0;
        if (!ok) error = "cannot flush " + file.filename().string() + ": " + lastErrno();
        ::close(fd);
        if (!ok) return false;
    }
    return true;
}

// The backup always holds the version just before the current one: a stale backup left from
// a file deleted behind our back is dropped rather than kept as a "last good copy".
bool AtomicFile::keepBackupOfCurrent(std::string& error) const {
    if (!exists()) {
        ::unlink(backupPath().c_str());
        return true;
    }
    fs::path temp;
    bool linked = false;
    for (int attempt = 0; attempt < 8 && !linked; ++attempt) {
        temp = temporaryName(dir_, name_ + ".prev");
        linked = linkOrCopy(path(), temp, error);
        if (!linked && !somethingAt(temp)) break;  // not a clash with another name: give up
    }
    if (!linked) return false;
    if (::rename(temp.c_str(), backupPath().c_str()) != 0) {
        error = lastErrno();
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

fs::path AtomicFile::keepAside(const fs::path& damaged) {
    fs::path aside;
    for (int n = 1; aside.empty() || somethingAt(aside); ++n) {
        aside = damaged;
        aside += ".corrupt-" + std::to_string(n);
    }
    std::string error;
    if (!linkOrCopy(damaged, aside, error)) {
        Log::error("cannot keep " + damaged.filename().string() + " aside: " + error);
        return {};
    }
    return aside;
}

// Puts the good copy over the damaged file in one step, leaving the backup as it is.
void AtomicFile::restoreFrom(std::string_view goodBytes, const std::string& who) const {
    std::string error;
    if (!replace(path(), goodBytes, error)) {
        Log::error(who + ": cannot write the recovered " + name_ + " back: " + error);
    }
}

bool AtomicFile::readObject(nlohmann::json& out, std::string_view owner) const {
    const std::string who(owner);
    std::string bytes, error, why;
    struct stat info {};
    if (::lstat(path().c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
        // A link, a directory or a pipe where a save should be: skipped like a damaged file.
        why = S_ISLNK(info.st_mode) ? "it is a symbolic link" : "it is not a regular file";
    } else if (!readAll(path(), bytes, error)) {
        // Not damage but a file this process cannot read: leave it alone.
        Log::error(who + ": cannot read " + name_ + ": " + error);
        return false;
    } else if (parseObject(bytes, out, why)) {
        return true;
    }

    fs::path aside = keepAside(path());
    if (aside.empty()) {
        // Nothing may be lost: leave the damaged file where it is and read as absent.
        Log::error(who + ": " + name_ + " does not parse (" + why + ")");
        return false;
    }
    Log::error(who + ": " + name_ + " does not parse (" + why + "); kept aside as " +
               aside.filename().string());

    std::string backupBytes, backupWhy;
    fs::path backup = backupPath();
    if (somethingAt(backup)) {
        if (readAll(backup, backupBytes, backupWhy) && parseObject(backupBytes, out, backupWhy)) {
            Log::error(who + ": " + name_ + " recovered from its last good copy " +
                       backup.filename().string());
            restoreFrom(backupBytes, who);
            return true;
        }
        fs::path backupAside = keepAside(backup);
        if (!backupAside.empty()) {
            ::unlink(backup.c_str());
            Log::error(who + ": the backup " + backup.filename().string() +
                       " does not parse either (" + backupWhy + "); kept aside as " +
                       backupAside.filename().string());
        }
    }
    ::unlink(path().c_str());
    return false;
}

bool AtomicFile::recoverFromBackup(std::string_view why, nlohmann::json& out,
                                   std::string_view owner, const Fits& fits) const {
    const std::string who(owner);
    fs::path aside = keepAside(path());
    Log::error(who + ": " + name_ + " holds what cannot be used (" + std::string(why) + ")" +
               (aside.empty() ? std::string() : "; kept aside as " + aside.filename().string()));
    std::string backupBytes, backupWhy;
    nlohmann::json backup;
    if (!somethingAt(backupPath()) || !readAll(backupPath(), backupBytes, backupWhy) ||
        !parseObject(backupBytes, backup, backupWhy) || !fits(backup)) {
        return false;
    }
    Log::error(who + ": " + name_ + " recovered from its last good copy " +
               backupPath().filename().string());
    restoreFrom(backupBytes, who);
    out = std::move(backup);
    return true;
}

bool AtomicFile::remove(std::string& error) const {
    // Backup first: a crash in between must not leave a backup that outlives its deleted file.
    for (const fs::path& p : {backupPath(), path()}) {
        if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
            error = "cannot delete " + p.filename().string() + ": " + lastErrno();
            return false;
        }
    }
    std::string syncError;
    if (!syncDirectory(dir_, syncError)) Log::error(syncError);
    return true;
}

}  // namespace engine
