#pragma once
// What the game makes by code at start (its icons, the planet's surface, its sounds, the
// sky's stars), kept in "cache/" of the data directory so that the next start reads it
// instead of making it again.
//
// Every file carries the stamp of the program that wrote it (its build id), so another build
// of the game makes and keeps its own pictures; a file that is missing, damaged, of the wrong
// size or stamped by another build is simply made again. Nothing here is progress: a write is
// not flushed to the disk (a file torn by a crash fails its checksum and is made again), and a
// cache that cannot be written costs the next start its time, nothing else.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class ContentCache {
public:
    // Files go to `dir` (made when first written); `stamp` tells one program's files from
    // another's. An empty stamp keeps nothing: without it, files of another build could not be
    // told apart. `shipped`, when given, is a directory of files made when the game was built
    // (read only): what `dir` lacks is looked for there.
    ContentCache(std::filesystem::path dir, std::string stamp, std::filesystem::path shipped = {});

    const std::filesystem::path& dir() const { return dir_; }
    const std::string& stamp() const { return stamp_; }

    // The bytes stored under `name` by this program, when they are whole (and `size` long,
    // when it is given): from `dir`, else from the shipped directory.
    std::optional<std::vector<uint8_t>> load(std::string_view name,
                                             std::optional<std::size_t> size = {}) const;
    // Keeps `bytes` under `name`, replacing what was there in one step; false (logged once per
    // process) when it cannot. Safe from any thread for different names.
    bool store(std::string_view name, std::span<const uint8_t> bytes) const;

    // The same for values of a plain type (samples, points): `count` of them when it is given.
    template <typename T>
    std::optional<std::vector<T>> loadArray(std::string_view name,
                                            std::optional<std::size_t> count = {}) const {
        static_assert(std::is_trivially_copyable_v<T>);
        std::optional<std::vector<uint8_t>> bytes =
            load(name, count ? std::optional<std::size_t>(*count * sizeof(T)) : std::nullopt);
        if (!bytes || bytes->size() % sizeof(T) != 0) return std::nullopt;
        std::vector<T> values(bytes->size() / sizeof(T));
        if (!values.empty()) std::memcpy(values.data(), bytes->data(), bytes->size());
        return values;
    }
    template <typename T>
    bool storeArray(std::string_view name, std::span<const T> values) const {
        static_assert(std::is_trivially_copyable_v<T>);
        return store(name, {reinterpret_cast<const uint8_t*>(values.data()), values.size_bytes()});
    }

    // Whether a store of this cache has failed so far.
    bool storeFailed() const { return storeFailed_.load(); }

    // The running program's build id in hex (empty when the linker gave it none).
    static std::string programStamp();

private:
    std::optional<std::vector<uint8_t>> loadFrom(const std::filesystem::path& file,
                                                 std::optional<std::size_t> size) const;

    std::filesystem::path dir_;
    std::string stamp_;
    std::filesystem::path shipped_;
    mutable std::atomic<bool> storeFailed_ = false;
};

}  // namespace engine
