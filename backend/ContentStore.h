#pragma once
// The title's content files, served under their keys from "<data dir>/content". A key is one
// plain file name (InputRules::isContentKey); the file must be a regular file inside that
// directory (a symbolic link is refused) of at most InputRules::kMaxContentBytes.
//
// At start the store makes the content it ships: "title_tmp.png", the title picture, drawn by
// our own code, when the directory does not have it yet.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/ServiceError.h"

namespace lumenhall::backend {

class ContentStore {
public:
    static constexpr std::string_view kTitlePictureKey = "title_tmp.png";

    static std::unique_ptr<ContentStore> open(const std::filesystem::path& dataDir,
                                              std::string& error);

    // Refused with "InvalidContentKey" or "ContentNotFound".
    bool has(std::string_view key, ServiceError& error) const;
    std::optional<std::string> read(std::string_view key, ServiceError& error) const;

    // "image/png" for ".png" and so on; "application/octet-stream" otherwise.
    static std::string contentTypeOf(std::string_view key);

private:
    explicit ContentStore(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::optional<std::filesystem::path> locate(std::string_view key, ServiceError& error) const;

    std::filesystem::path dir_;
};

}  // namespace lumenhall::backend
