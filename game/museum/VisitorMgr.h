#pragma once
// Fills the museum with visitors up to its capacity and turns what they do into money:
// each visitor's payment tick pays one visitor's money, a tapped heart pays a bonus, and
// every payout floats over the visitor as a money popup. When too many popups went up in
// the last 2 seconds, or the paying visitor shows a heart, the money waits in noShowCount
// and goes out with the next payout: none is lost.
//
// Amounts are 64-bit here: one payment can be near the int limit far past the last
// constellation, and the held-back sum and a heart's bonus are multiples of it.

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/core/SingletonBehaviour.h"
#include "game/museum/VisitorObjPool.h"
#include "game/museum/VisitorPopupObjPool.h"

namespace lumenhall {

class VisitorObjCtrl;
class VisitorPopupObjCtrl;

class VisitorMgr : public SingletonBehaviour<VisitorMgr> {
public:
    static constexpr int kPoolExtraCount = 10;     // copies made beyond the capacity, each pool
    static constexpr float kFirstSpawnMinSec = 2;  // the first spawn check, after load ...
    static constexpr float kFirstSpawnMaxSec = 5;
    static constexpr float kSpawnCheckSec = 5;  // ... then one every 5 s
    static constexpr int kRareModelOneIn = 10;  // model 1 for one visitor in ten
    static constexpr float kPopupHeight = 2;    // world y of a money popup
    static constexpr float kPopupCountSec = 2;  // a popup counts against the limit this long
    static constexpr int kHeartSfx = 0;         // the sound of a tapped heart

    // Scene settings.
    engine::Ref<VisitorObjPool> visitorPool;
    engine::Ref<VisitorPopupObjPool> popupPool;

    int32_t visitorNowCount = 0;  // visitors in the museum (entered, not left)
    int32_t moneyPopupCount = 0;  // money popups shown in the last 2 seconds
    int64_t noShowCount = 0;      // money earned and not yet paid out

    // At start: the museum full to capacity, then one more visitor per 5-second check
    // while the capacity is above the count.
    void OnLoad();
    // Lets one more visitor in (model 1 one time in ten).
    void showVisitor();
    // Creation hooks of the two pools.
    void OnVisitorCreate(VisitorObjCtrl* visitor);
    void OnPopupCreate(VisitorPopupObjCtrl* popup);
    // Floats `num` over the visitor, 2 m up.
    void showMoneyPopup(VisitorObjCtrl& visitor, int64_t num);

private:
    void onSpawnCheck();
    void onVisitorPayment(VisitorObjCtrl& visitor);
    void onHeartPayment(VisitorObjCtrl& visitor);
    int64_t oneVisitorMoney() const;
};

}  // namespace lumenhall
