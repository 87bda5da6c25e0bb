#pragma once
// What the game makes by code (icons, the planet's surface, the sky's stars, the opening's sky,
// the sounds), made once when the game is built: `lumenhall --bake-content DIR` writes them into
// DIR, stamped with this binary's build, and a start of the same binary reads them from there
// (see shippedContentDir) instead of making them, even on a first start with an empty data
// directory.

#include <filesystem>
#include <string>

namespace lumenhall::app {

// Makes everything into `dir` (skipping what is there already, whole and of this build).
// False with `error` when it could not be kept.
bool bakeContent(const std::filesystem::path& dir, std::string& error);

// Where this binary's shipped content is: share/lumenhall/content beside an installed binary,
// content/ beside one in the build tree; empty when neither exists.
std::filesystem::path shippedContentDir();

}  // namespace lumenhall::app
