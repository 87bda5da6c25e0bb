/*
 * Hands out the files of one directory by key. `open` prepares the directory and the title picture
 * and fixes the directory's canonical path; `has` and `read` both go through `locate`, so they
 * apply the same rules to a key. Nothing is cached: each call looks at the disk again, so files
 * may be added or replaced while the service runs.
 */
#include "backend/ContentStore.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "backend/InputRules.h"
#include "backend/TitlePicture.h"
#include "engine/save/AtomicFile.h"

namespace lumenhall::backend {
namespace {

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

ServiceError notFound() {
    return {404, "ContentNotFound", "No content is stored under that key"};
}

}  // namespace

std::unique_ptr<ContentStore> ContentStore::open(const std::filesystem::path& dataDir,
                                                 std::string& error) {
    const std::filesystem::path dir = dataDir / "content";
    if (!engine::AtomicFile::prepareDirectory(dir, error)) return nullptr;
    const engine::AtomicFile picture(dir, kTitlePictureKey);
    if (!picture.exists() && !picture.write(titlePicturePng(), error)) {
        error = "cannot write " + picture.path().string() + ": " + error;
        return nullptr;
    }
    // `canonical` needs an existing directory, so it comes after the preparation. Its form,
    // without dots or links, is what `locate` compares against.
    return std::unique_ptr<ContentStore>(new ContentStore(std::filesystem::canonical(dir)));
}

std::optional<std::filesystem::path> ContentStore::locate(std::string_view key,
                                                          ServiceError& error) const {
    // Must come before the path is joined: an absolute path on the right of `/` would replace
    // `dir_` altogether.
    if (!InputRules::isContentKey(key)) {
        error = {400, "InvalidContentKey",
                 "A content key is one file name of letters, digits, '_', '-' and '.'"};
        return std::nullopt;
    }
    const std::filesystem::path path = dir_ / std::string(key);
    std::error_code ec;
    // symlink_status: a link is not followed, so it cannot lead out of the directory.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    // A missing file, a directory and a link get the same answer.
    if (ec || !std::filesystem::is_regular_file(status) || path.parent_path() != dir_) {
        error = notFound();
        return std::nullopt;
    }
    return path;
}

bool ContentStore::has(std::string_view key, ServiceError& error) const {
    return locate(key, error).has_value();
}

std::optional<std::string> ContentStore::read(std::string_view key, ServiceError& error) const {
    std::optional<std::filesystem::path> path = locate(key, error);
    if (!path) return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    // Asked before reading, so an oversized file is not loaded into memory.
    if (ec || size > InputRules::kMaxContentBytes) {
        error = {500, "ContentUnavailable", "That content cannot be served"};
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set but not its end bit, and is refused
    // here instead of being served as empty.
    if (!in.good() && !in.eof()) {
        error = {500, "ContentUnavailable", "That content cannot be served"};
        return std::nullopt;
    }
    return bytes;
}

// The case of the ending counts: "a.PNG" gives "application/octet-stream".
std::string ContentStore::contentTypeOf(std::string_view key) {
    if (endsWith(key, ".png")) return "image/png";
    if (endsWith(key, ".json")) return "application/json";
    if (endsWith(key, ".txt")) return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace lumenhall::backend
