#pragma once
// Random (version 4) UUIDs in their text form, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower
// case. The bits come from the operating system's random source, never from the runtime's
// seeded Random: a seeded id would be the same on every installation.

#include <string>
#include <string_view>

namespace engine {

std::string randomUuid();

// True for the text form above (any version), upper or lower case.
bool isUuid(std::string_view text);

}  // namespace engine
