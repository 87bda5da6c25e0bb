#pragma once
// Composite formatting of the game's texts: "{0}" is replaced by the first argument, "{1}"
// by the second, and "{{" / "}}" stand for literal braces. A placeholder whose index has no
// argument, or a brace that starts no placeholder, is left as written with an error logged:
// a player sees a slightly wrong text instead of losing the dialog.

#include <string>
#include <string_view>
#include <vector>

namespace lumenhall {

std::string formatText(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace lumenhall
