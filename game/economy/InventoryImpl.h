#pragma once
// A pager over a list of strings: a row of buttons shows one page of it, two buttons turn the
// page (wrapping at both ends) and a label reads "page / pages".

#include <string>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/reactive/Observable.h"

namespace lumenhall {

class InventoryImpl {
public:
    InventoryImpl() = default;
    // The button subscriptions hold `this`: a copied or moved pager would turn the pages of
    // the original.
    InventoryImpl(const InventoryImpl&) = delete;
    InventoryImpl& operator=(const InventoryImpl&) = delete;
    InventoryImpl(InventoryImpl&&) = delete;
    InventoryImpl& operator=(InventoryImpl&&) = delete;

    // One button of the page: shown when it has an entry, hidden otherwise.
    class PageBtn {
    public:
        virtual ~PageBtn() = default;
        virtual void setBtn() = 0;
        virtual void initBtn() = 0;
    };

    engine::Observable<engine::Unit> LBtn;  // clicks of the previous-page button
    engine::Observable<engine::Unit> RBtn;  // clicks of the next-page button
    std::string pageText;                   // the page label's text
    std::vector<PageBtn*> testBtns;
    std::vector<std::string> strList;
    int crntPage = 0;
    int maxPage = 0;

    // Connects the page buttons; the connections are kept in `subscriptions`.
    void Start();

    // At most DispCount entries from page * DispCount on; empty outside the list.
    std::vector<std::string> referAttrList(int page, int DispCount) const;
    void updateMaxPage();
    void changeCrntPage(int num);
    void updateTestBtns();

    std::vector<engine::Subscription> subscriptions;
};

}  // namespace lumenhall
