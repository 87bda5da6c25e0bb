/*
 * Steps a page index, where any overshoot lands on an end page: from page 1 of 3, +4 gives 0, not
 * 2.
 */
#include "game/ui/ChangePageImpl.h"

#include <algorithm>

namespace lumenhall {

void ChangePageImpl::changeCrntPage(int num) {
    crntPage += num;
    if (crntPage < 0) crntPage = std::max(maxPage - 1, 0);
    if (crntPage >= maxPage) crntPage = 0;
}

}  // namespace lumenhall
