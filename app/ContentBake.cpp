/*
 * Fills a directory with the generated pictures and sounds, and finds such a directory beside the
 * binary at a later start. One stamped cache is handed to each maker in turn, and whether storing
 * failed is asked once, after the last maker. GameSetup passes the found directory to its own
 * cache.
 */
#include "app/ContentBake.h"

#include <memory>
#include <system_error>

#include "engine/audio/ClipRegistry.h"
#include "engine/save/ContentCache.h"
#include "game/scenes/MainWorldArt.h"
#include "game/scenes/OpeningClip.h"
#include "platform/content/GeneratedIcons.h"
#include "platform/content/GeneratedSounds.h"
#include "platform/content/SkyStars.h"

namespace lumenhall::app {

bool bakeContent(const std::filesystem::path& dir, std::string& error) {
    const std::string stamp = engine::ContentCache::programStamp();
    // Without a stamp the content could not be tied to this binary, so nothing is created on disk.
    if (stamp.empty()) {
        error = "this binary has no build id to stamp the content with";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir.string() + ": " + ec.message();
        return false;
    }
    const auto cache = std::make_shared<const engine::ContentCache>(dir, stamp);
    // Each maker keeps what it made there.
    platform::makeAllIcons(128, cache.get());
    for (std::size_t layer = 0; layer < std::size(platform::kSkyStarLayers); ++layer) {
        platform::skyStarsOf(layer, cache.get());
    }
    makeOpeningClip({}, cache.get());
    keepPlanetSurface(*cache);
    engine::ClipRegistry clips;
    platform::registerSounds(clips, cache);
    // The join has to come before storeFailed() is read, or a sound still being made could fail
    // unnoticed; it also keeps `clips` alive for that work.
    platform::prepareSounds(clips).join();

    if (cache->storeFailed()) {
        error = "could not write everything into " + dir.string();
        return false;
    }
    return true;
}

std::filesystem::path shippedContentDir() {
    std::error_code ec;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path here = binary.parent_path();
    for (const std::filesystem::path& candidate :
         {here / ".." / "share" / "lumenhall" / "content", here / "content"}) {
        // With `ec` passed, a missing candidate counts as false instead of throwing, so the next
        // one is tried.
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace lumenhall::app
