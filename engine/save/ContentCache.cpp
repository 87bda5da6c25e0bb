/*
 * Keeps byte blocks in stamped, checksummed files and hands them back only when every check
 * passes. A store goes through a temporary file in the same directory and a rename; a load tries
 * the writable directory, then the shipped one, with the same checks on both. The header written
 * by store() and read by loadFrom() must stay in step, field by field and in the machine's own
 * byte order. Failure is an empty optional or false, not an exception for a bad file, so the
 * caller can make the content again.
 */
#include "engine/save/ContentCache.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A file: the magic, the stamp's length and the stamp, the payload's length, its checksum,
// then the payload.
constexpr char kMagic[8] = {'L', 'U', 'M', 'C', 'A', 'C', 'H', '1'};

// FNV-1a over 64-bit words (the tail byte by byte): quick over megabytes, and enough to
// notice a file torn or scribbled on.
uint64_t checksum(std::span<const uint8_t> bytes) {
    // Bytes are taken eight at a time, then singly: 19 bytes make two words and three single
    // steps. Changing any step here makes every file already stored fail its check.
    uint64_t h = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        // Copied rather than cast, since the span may start at an address not aligned for a 64-bit
        // word.
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        // The multiplication carries changes only towards the higher bits; this shift brings them
        // back down into the lower ones.
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

// Names are the game's own ("planet-1536x768"); anything that could leave the directory is
// refused all the same.
bool plainName(std::string_view name) {
    // A leading dot is kept for the temporary files of store(), so no stored name can clash with
    // one. The length limit leaves room for what store() adds around the name.
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return name.find("..") == std::string_view::npos;
}

// Reads exactly `size` bytes, going on after short reads and interrupted calls. The end of the
// file before that counts as failure, so a cut-off file is refused; a size of zero succeeds at
// once.
bool readAll(int fd, uint8_t* to, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, to, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const void* from, std::size_t size) {
    const auto* p = static_cast<const uint8_t*>(from);
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

template <typename T>
bool readValue(int fd, T& value) {
    return readAll(fd, reinterpret_cast<uint8_t*>(&value), sizeof value);
}

// Closes the descriptor on every return path; -1 means there is nothing to close.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Walks the note segments for the GNU build id and appends it to `out` as hex, two digits a byte:
// a 20-byte id gives 40. Both returns are 1, which ends the iteration after the first object, so a
// library's id is not taken when the program has none.
int buildIdOf(dl_phdr_info* info, size_t, void* out) {
    // The first object listed is the program itself.
    auto* stamp = static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
        const uint8_t* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const uint8_t* name = p + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to four bytes: a length of 5 takes up 8.
            const uint8_t* desc = name + ((note->n_namesz + 3) & ~3u);
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0 && desc + note->n_descsz <= end) {
                static const char* hex = "0123456789abcdef";
                for (uint32_t k = 0; k < note->n_descsz; ++k) {
                    *stamp += hex[desc[k] >> 4];
                    *stamp += hex[desc[k] & 15];
                }
                return 1;
            }
            p = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    return 1;
}

}  // namespace

ContentCache::ContentCache(std::filesystem::path dir, std::string stamp,
                           std::filesystem::path shipped)
    : dir_(std::move(dir)), stamp_(std::move(stamp)), shipped_(std::move(shipped)) {}

std::string ContentCache::programStamp() {
    // Worked out on the first call only; the language makes that initialisation safe between
    // threads.
    static const std::string stamp = [] {
        std::string found;
        dl_iterate_phdr(buildIdOf, &found);
        return found;
    }();
    return stamp;
}

std::optional<std::vector<uint8_t>> ContentCache::load(std::string_view name,
                                                       std::optional<std::size_t> size) const {
    if (stamp_.empty() || !plainName(name)) return std::nullopt;
    const std::string file = std::string(name) + ".bin";
    // A file here that fails any check counts as lacking, so a damaged or outdated copy still
    // falls back to the shipped one.
    if (auto kept = loadFrom(dir_ / file, size)) return kept;
    if (!shipped_.empty()) return loadFrom(shipped_ / file, size);
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ContentCache::loadFrom(const std::filesystem::path& path,
                                                           std::optional<std::size_t> size) const {
    Fd file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

    char magic[sizeof kMagic];
    uint32_t stampLength = 0;
    // The stamp's length is compared before a string of that length is made, so a damaged field
    // cannot cause a huge allocation.
    if (!readAll(file.fd, reinterpret_cast<uint8_t*>(magic), sizeof magic) ||
        std::memcmp(magic, kMagic, sizeof magic) != 0 || !readValue(file.fd, stampLength) ||
        stampLength != stamp_.size()) {
        return std::nullopt;
    }
    std::string stamp(stampLength, '\0');
    uint64_t length = 0, sum = 0;
    if (!readAll(file.fd, reinterpret_cast<uint8_t*>(stamp.data()), stampLength) ||
        stamp != stamp_ || !readValue(file.fd, length) || !readValue(file.fd, sum)) {
        return std::nullopt;
    }
    // Magic 8, stamp length 4, the stamp, then 16 for length and checksum: with a 40-character
    // stamp the header is 68 bytes, and a payload of 1000 needs a file of exactly 1068. Checking
    // this first keeps the buffer below within the file's real size.
    const auto header = static_cast<uint64_t>(sizeof magic + 4 + stampLength + 16);
    if (static_cast<uint64_t>(st.st_size) != header + length || (size && length != *size)) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
    if (!readAll(file.fd, bytes.data(), bytes.size()) || checksum(bytes) != sum) {
        return std::nullopt;
    }
    return bytes;
}

bool ContentCache::store(std::string_view name, std::span<const uint8_t> bytes) const {
    if (stamp_.empty() || !plainName(name)) return false;
    // Shared by all caches in the process, while storeFailed_ belongs to this one: a second
    // cache's failure is recorded but not logged.
    static std::atomic<bool> complained = false;
    const auto fail = [&](const std::string& why) {
        storeFailed_ = true;
        if (!complained.exchange(true)) {
            Log::warn("Content cache: " + why + " (the next start makes it again)");
        }
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) return fail("cannot make " + dir_.string() + ": " + ec.message());

    // Process id and counter together keep threads and processes from picking the same temporary
    // name, as in ".planet-1536x768.4242.0.tmp".
    static std::atomic<unsigned> counter = 0;
    std::string temporaryName = ".";
    temporaryName.append(name).append(".").append(std::to_string(::getpid()));
    temporaryName.append(".").append(std::to_string(counter++)).append(".tmp");
    const std::filesystem::path temporary = dir_ / temporaryName;
    Fd file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (file.fd < 0) return fail("cannot write " + temporary.string());
    const auto stampLength = static_cast<uint32_t>(stamp_.size());
    const auto length = static_cast<uint64_t>(bytes.size());
    const uint64_t sum = checksum(bytes);
    const bool written = writeAll(file.fd, kMagic, sizeof kMagic) &&
                         writeAll(file.fd, &stampLength, sizeof stampLength) &&
                         writeAll(file.fd, stamp_.data(), stamp_.size()) &&
                         writeAll(file.fd, &length, sizeof length) &&
                         writeAll(file.fd, &sum, sizeof sum) &&
                         writeAll(file.fd, bytes.data(), bytes.size());
    // close() can report a write error that came late, so it is checked before the rename. The
    // exchange leaves -1 behind, so the destructor does not close the descriptor again.
    if (!written || ::close(std::exchange(file.fd, -1)) != 0) {
        ::unlink(temporary.c_str());
        return fail("cannot write " + temporary.string());
    }
    const std::filesystem::path target = dir_ / (std::string(name) + ".bin");
    // Both names are in one directory, so the rename swaps whole files; a reader that already
    // opened the old one goes on reading it.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return fail("cannot replace " + target.string());
    }
    return true;
}

}  // namespace engine
