#pragma once
// Where a run finds its master data. An installed game keeps it in ../share/lumenhall beside
// its binary (bin/lumenhall, share/lumenhall/master/); a binary run from the build tree finds
// it in the source tree it was built from. $LUMENHALL_ASSETS names another directory for a
// binary with no installed data beside it. A candidate counts when it holds master/.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumenhall {

struct AssetDirectory {
    std::filesystem::path path;  // holds master/; the compiled-in directory when none does
    std::string source;          // "beside the binary", "$LUMENHALL_ASSETS" or "the build tree"
    std::string warning;         // a $LUMENHALL_ASSETS that was set but held no master data
};

// First of: <binary's directory>/../share/lumenhall, `environment` ($LUMENHALL_ASSETS, empty
// when unset), `built` (the compiled-in source tree's assets/).
AssetDirectory findAssetDirectory(const std::filesystem::path& binary, std::string_view environment,
                                  const std::filesystem::path& built);

// The same for this process: its own binary, its environment, LUMENHALL_ASSET_DIR.
AssetDirectory findAssetDirectory();

}  // namespace lumenhall
