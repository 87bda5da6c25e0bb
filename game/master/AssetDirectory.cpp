/*
 * Picks the directory a run reads its data from: the installed one, then the one named by the
 * environment, then the compiled-in one. The first two are taken only if they hold master/; the
 * last is returned unchecked, together with any warning set on the way.
 */
#include "game/master/AssetDirectory.h"

#include <cstdlib>
#include <system_error>

namespace lumenhall {
namespace {

bool holdsMasterData(const std::filesystem::path& dir) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as holding nothing instead of
    // throwing.
    return !dir.empty() && std::filesystem::is_directory(dir / "master", ec);
}

}  // namespace

AssetDirectory findAssetDirectory(const std::filesystem::path& binary, std::string_view environment,
                                  const std::filesystem::path& built) {
    AssetDirectory found;
    if (!binary.empty()) {
        // Normalising works on the text alone: /opt/x/bin/lumenhall gives /opt/x/share/lumenhall.
        std::filesystem::path installed =
            (binary.parent_path() / ".." / "share" / "lumenhall").lexically_normal();
        if (holdsMasterData(installed)) return {installed, "beside the binary", {}};
    }
    if (!environment.empty()) {
        std::filesystem::path named(environment);
        if (holdsMasterData(named)) return {named, "$LUMENHALL_ASSETS", {}};
        found.warning = "$LUMENHALL_ASSETS (" + named.string() + ") holds no master/ directory";
    }
    found.path = built;
    found.source = "the build tree";
    return found;
}

AssetDirectory findAssetDirectory() {
    std::error_code ec;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) binary.clear();
    const char* environment = std::getenv("LUMENHALL_ASSETS");
    return findAssetDirectory(binary, environment ? environment : "", LUMENHALL_ASSET_DIR);
}

}  // namespace lumenhall
