/*
 * Pages through `strList`, with as many entries to a page as there are buttons in `testBtns`. A
 * click moves `crntPage`, wraps it against `maxPage` and redraws buttons and label. Call
 * updateMaxPage after changing either list, since turning a page uses the stored `maxPage`.
 */
#include "game/economy/InventoryImpl.h"

#include <algorithm>

#include "game/master/TextFormat.h"

namespace lumenhall {

void InventoryImpl::Start() {
    subscriptions.push_back(LBtn.subscribe([this](const engine::Unit&) { changeCrntPage(-1); }));
    subscriptions.push_back(RBtn.subscribe([this](const engine::Unit&) { changeCrntPage(1); }));
}

std::vector<std::string> InventoryImpl::referAttrList(int page, int DispCount) const {
    // Widened before multiplying, so a large page number cannot overflow int.
    const long long start = static_cast<long long>(page) * DispCount;
    if (start < 0 || start >= static_cast<long long>(strList.size()) || DispCount <= 0) return {};
    const auto first = strList.begin() + start;
    const auto count =
        std::min<long long>(DispCount, static_cast<long long>(strList.size()) - start);
    return std::vector<std::string>(first, first + count);
}

void InventoryImpl::updateMaxPage() {
    // Without buttons there is only one page to show.
    if (strList.empty() || testBtns.empty()) {
        maxPage = 0;
        return;
    }
    // Subtracting 1 avoids a blank last page: with 4 buttons, 8 entries give 7 / 4 = 1 and 9 give
    // 2, counted from 0.
    maxPage = static_cast<int>((strList.size() - 1) / testBtns.size());
}

void InventoryImpl::changeCrntPage(int num) {
    crntPage += num;
    if (crntPage < 0) {
        crntPage = maxPage;
    } else if (crntPage > maxPage) {
        crntPage = 0;
    }
    updateTestBtns();
}

void InventoryImpl::updateTestBtns() {
    const std::vector<std::string> page =
        referAttrList(crntPage, static_cast<int>(testBtns.size()));
    for (std::size_t i = 0; i < testBtns.size(); ++i) {
        if (i < page.size()) {
            testBtns[i]->setBtn();
        } else {
            testBtns[i]->initBtn();
        }
    }
    pageText = formatText("{0} / {1}", {std::to_string(crntPage + 1), std::to_string(maxPage + 1)});
}

}  // namespace lumenhall
