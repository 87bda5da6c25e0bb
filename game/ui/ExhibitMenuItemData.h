#pragma once
// One entry of the exhibit list: the caption its cell shows.

#include <string>

namespace lumenhall {

struct ExhibitMenuItemData {
    std::string Message;
};

}  // namespace lumenhall
