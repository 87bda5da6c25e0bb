#pragma once
// A page counter over maxPage pages: stepping past the last page comes back
// to the first, and stepping before the first goes to the last.

#include "engine/core/Component.h"

namespace lumenhall {

class ChangePageImpl : public engine::Component {
public:
    int crntPage = 0;
    int maxPage = 3;

    // Adds `num` (usually +1 or -1) to the current page.
    void changeCrntPage(int num);
};

}  // namespace lumenhall
