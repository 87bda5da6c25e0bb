#pragma once
// One localised text. It may hold {0}, {1} placeholders and rich-text tags.

#include <string>

namespace lumenhall {

struct TextMst {
    std::string id;
    std::string text;
};

}  // namespace lumenhall
