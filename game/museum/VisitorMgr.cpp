#include "game/museum/VisitorMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/util/BigInt.h"
#include "game/audio/AudioMgr.h"
#include "game/economy/DataMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/museum/VisitorObjCtrl.h"
#include "game/museum/VisitorPopupObjCtrl.h"

namespace lumenhall {
namespace {

int capacity() {
    const MuseumMgr* museum = MuseumMgr::Instance();
    return museum ? museum->CalcMaxVisitorCount() : 0;
}

}  // namespace

void VisitorMgr::OnLoad() {
    VisitorObjPool* visitors = visitorPool.get();
    VisitorPopupObjPool* popups = popupPool.get();
    if (!visitors || !popups) {
        engine::Log::error("VisitorMgr: the scene gave no visitor or popup pool; no visitors come");
        return;
    }
    const int n = capacity();
    visitors->Prepare(n + kPoolExtraCount);
    popups->Prepare(n + kPoolExtraCount);
    for (int i = 0; i < n; ++i) showVisitor();

    const float firstCheck =
        engine::randomOf(runtime()).range(kFirstSpawnMinSec, kFirstSpawnMaxSec);
    engine::timer(firstCheck, kSpawnCheckSec)
        .subscribe([this](const int64_t&) { onSpawnCheck(); })
        .addTo(*this);
}

void VisitorMgr::onSpawnCheck() {
    if (visitorNowCount < capacity()) showVisitor();
}

void VisitorMgr::showVisitor() {
    VisitorObjPool* visitors = visitorPool.get();
    if (!visitors) return;
    const int model = engine::randomOf(runtime()).range(0, kRareModelOneIn) == 0 ? 1 : 0;
    visitors->Pick()->EnterMuseum(model);
}

void VisitorMgr::OnVisitorCreate(VisitorObjCtrl* visitor) {
    visitor->object().setActive(false);
    visitor->AddOnEnterMuseum([this](VisitorObjCtrl&) { ++visitorNowCount; });
    visitor->AddOnExitMuseum([this](VisitorObjCtrl& v) {
        --visitorNowCount;
        // Switched off before it goes back: a visitor left walking would go on paying while
        // the pool could hand it out again.
        v.onExitMuseum(v);
        if (VisitorObjPool* visitors = visitorPool.get()) visitors->Return(&v);
    });
    visitor->AddOnGetAutoMoney([this](VisitorObjCtrl& v) { onVisitorPayment(v); });
    visitor->AddOnTapHeart([this](VisitorObjCtrl& v) { onHeartPayment(v); });
}

void VisitorMgr::OnPopupCreate(VisitorPopupObjCtrl* popup) {
    popup->object().setActive(false);
    popup->AddFinishPopupAction([this](VisitorPopupObjCtrl& holder) {
        holder.object().setActive(false);
        if (VisitorPopupObjPool* popups = popupPool.get()) popups->Return(&holder);
    });
}

int64_t VisitorMgr::oneVisitorMoney() const {
    const MuseumMgr* museum = MuseumMgr::Instance();
    return museum ? museum->CalcOneVisitorMoney() : 0;
}

void VisitorMgr::onVisitorPayment(VisitorObjCtrl& visitor) {
    noShowCount += oneVisitorMoney();
    const DataMgr* settings = DataMgr::Instance();
    const int popupLimit = settings ? settings->visitorMoneyPopupMaxCount : 0;
    if (moneyPopupCount >= popupLimit || visitor.IsHeart()) return;
    const int64_t paid = noShowCount;
    noShowCount = 0;
    if (DataMgr* data = DataMgr::Instance()) data->addMoney(engine::BigInt(paid));
    showMoneyPopup(visitor, paid);
    // The heart has a sound of its own; a plain payment chimes (thinned out when many pay).
    if (AudioMgr* audio = AudioMgr::Instance()) audio->requestPayChime();
}

void VisitorMgr::onHeartPayment(VisitorObjCtrl& visitor) {
    noShowCount += oneVisitorMoney();
    const DataMgr* settings = DataMgr::Instance();
    const int64_t percent = settings ? settings->visitorHeartUpPercentage : 100;
    // Whole-number arithmetic: the same truncated result as dividing the product by 100,
    // exact however large the held-back sum.
    const int64_t paid = noShowCount * percent / 100;
    noShowCount = 0;
    if (DataMgr* data = DataMgr::Instance()) data->addMoney(engine::BigInt(paid));
    showMoneyPopup(visitor, paid);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->requestSfx(kHeartSfx, false);
}

void VisitorMgr::showMoneyPopup(VisitorObjCtrl& visitor, int64_t num) {
    VisitorPopupObjCtrl* holder = popupPool ? popupPool->Pick() : nullptr;
    if (!holder) return;
    const engine::Vec3 p = visitor.transform().position();
    holder->object().setActive(true);
    holder->ShowMoneyPopup({p.x, kPopupHeight, p.z}, num);
    ++moneyPopupCount;
    // Not bound to the manager: a binding for every popup would pile up as long as the museum
    // is open. The manager is looked up when the time is up; one that is gone counts nothing.
    engine::timer(kPopupCountSec).subscribe([self = engine::Ref<VisitorMgr>(this)](const int64_t&) {
        if (VisitorMgr* mgr = self.get()) --mgr->moneyPopupCount;
    });
}

}  // namespace lumenhall
