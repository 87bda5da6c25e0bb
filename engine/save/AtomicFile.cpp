#include "engine/save/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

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

bool readAll(const fs::path& path, std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = lastErrno();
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

// Writes a whole file and forces it to the disk, so a later rename publishes complete bytes.
// `mode` is O_TRUNC to replace a scratch file or O_EXCL to never touch an existing one.
bool writeDurably(const fs::path& path, std::string_view bytes, std::string& error,
                  int mode = O_TRUNC) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | mode | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path.filename().string() + ": " + lastErrno();
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot write " + path.filename().string() + ": " + lastErrno();
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = "cannot flush " + path.filename().string() + ": " + lastErrno();
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + path.filename().string() + ": " + lastErrno();
        return false;
    }
    return true;
}

// A rename is only durable once the directory entry itself reaches the disk.
bool syncDirectory(const fs::path& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        error = "cannot flush the directory " + dir.string() + ": " + lastErrno();
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Gives `from` a second name without copying; falls back to a copy where the file system has
// no hard links. Never replaces an existing `to`.
bool linkOrCopy(const fs::path& from, const fs::path& to, std::string& error) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::string bytes;
    if (!readAll(from, bytes, error)) return false;
    return writeDurably(to, bytes, error, O_EXCL);
}

bool parseObject(const std::string& bytes, nlohmann::json& out, std::string& why) {
    try {
        nlohmann::json parsed = nlohmann::json::parse(bytes);
        if (!parsed.is_object()) {
            why = "the document is not a JSON object";
            return false;
        }
        out = std::move(parsed);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        why = e.what();
        return false;
    }
}

}  // namespace

AtomicFile::AtomicFile(fs::path dir, std::string_view name) : dir_(std::move(dir)), name_(name) {
    checkName(name);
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
    fs::path probe = dir / ".write-probe";
    std::string why;
    if (!writeDurably(probe, "", why)) {
        error = "the data directory " + dir.string() + " is not writable: " + why;
        return false;
    }
    ::unlink(probe.c_str());
    return true;
}

bool AtomicFile::exists() const {
    std::error_code ec;
    return fs::exists(path(), ec);
}

bool AtomicFile::write(std::string_view bytes, std::string& error) const {
    fs::path temp = tempPath();
    if (!writeDurably(temp, bytes, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    std::string backupError;
    if (!keepBackupOfCurrent(backupError)) {
        // The new version still goes in; only the fallback copy is older than it should be.
        Log::error("cannot keep a backup of " + name_ + ": " + backupError);
    }
    if (::rename(temp.c_str(), path().c_str()) != 0) {
        error = "cannot replace " + name_ + ": " + lastErrno();
        ::unlink(temp.c_str());
        return false;
    }
    std::string syncError;
    if (!syncDirectory(dir_, syncError)) Log::error(syncError);
    return true;
}

// The backup always holds the version just before the current one: a stale backup left from
// a file deleted behind our back is dropped rather than kept as a "last good copy".
bool AtomicFile::keepBackupOfCurrent(std::string& error) const {
    if (!exists()) {
        ::unlink(backupPath().c_str());
        return true;
    }
    fs::path temp = backupTempPath();
    ::unlink(temp.c_str());
    if (!linkOrCopy(path(), temp, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), backupPath().c_str()) != 0) {
        error = lastErrno();
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

fs::path AtomicFile::keepAside(const fs::path& damaged) const {
    std::error_code ec;
    fs::path aside;
    for (int n = 1; aside.empty() || fs::exists(aside, ec); ++n) {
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
    fs::path temp = tempPath();
    std::string error;
    if (!writeDurably(temp, goodBytes, error)) {
        Log::error(who + ": cannot write the recovered " + name_ + " back: " + error);
        ::unlink(temp.c_str());
        return;
    }
    if (::rename(temp.c_str(), path().c_str()) != 0) {
        Log::error(who + ": cannot write the recovered " + name_ + " back: " + lastErrno());
        ::unlink(temp.c_str());
        return;
    }
    if (!syncDirectory(dir_, error)) Log::error(error);
}

bool AtomicFile::readObject(nlohmann::json& out, std::string_view owner) const {
    const std::string who(owner);
    std::string bytes, error, why;
    if (!exists()) return false;
    if (!readAll(path(), bytes, error)) {
        Log::error(who + ": cannot read " + name_ + ": " + error);
        return false;
    }
    if (parseObject(bytes, out, why)) return true;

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
    std::error_code ec;
    if (fs::exists(backup, ec) && readAll(backup, backupBytes, error)) {
        if (parseObject(backupBytes, out, backupWhy)) {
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
