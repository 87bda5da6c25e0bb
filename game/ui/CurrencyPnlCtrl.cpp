/*
 * Writes the currency texts and slides the bar. Amounts go through writeAmount, which compares
 * them with the label's own text to decide on a swell, while gains are wrapped by perSecond and
 * written plainly. Money and shards each have their own swell tween, so one can beat while the
 * other is still moving.
 */
#include "game/ui/CurrencyPnlCtrl.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "game/master/MstMgr.h"

namespace lumenhall {
namespace {

void write(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->setText(text);
}

std::string perSecond(const std::string& gain) {
    const MstMgr* mst = MstMgr::Instance();
    // Without the master data manager the bare gain is shown, with no unit text.
    return mst ? mst->GetTextFormat("unit_sec", {gain}) : gain;
}

}  // namespace

void CurrencyPnlCtrl::setPnl(bool isOn) {
    slide_.to(thisRT.get(), isOn ? 0 : hidePosX);
}

void CurrencyPnlCtrl::writeAmount(const engine::Ref<engine::Label>& label,
                                  const std::string& text, engine::Tween& swell) {
    engine::Label* l = label.get();
    if (!l) return;
    // Compared before setText, since afterwards the two would always match. Filling an empty label
    // does not count as a change.
    const bool changed = !l->text().empty() && l->text() != text;
    l->setText(text);
    // The new text is already in place here; only the restart of a running swell is skipped.
    if (!changed || swell.isActive()) return;
    // Up and back on half a sine, from the label's left edge (its pivot).
    engine::Ref<engine::Label> target(l);
    swell = engine::tweensOf(runtime())
                .to([] { return 0.0f; },
                    [target](float phase) {
                        if (engine::Label* shown = target.get()) {
                            // The phase runs evenly from 0 to 1, so the scale is 1 at both ends
                            // and peaks at 1.12 when the phase is 0.5.
                            const float s = 1 + kSwell * std::sin(engine::kPi * phase);
                            shown->transform().setLocalScale({s, s, 1});
                        }
                    },
                    1.0f, kSwellSeconds)
                .setEase(engine::Ease::Linear)
                .onComplete([target] {
                    // The sine of pi is not exactly zero in floats, so the rest scale is written
                    // outright at the end.
                    if (engine::Label* shown = target.get())
                        shown->transform().setLocalScale({1, 1, 1});
                })
                .setTarget(*l);
}

void CurrencyPnlCtrl::updateMoneyText(const std::string& crnt) {
    writeAmount(moneyText, crnt, moneySwell_);
}

void CurrencyPnlCtrl::updateMoneyGainText(const std::string& gain) {
    write(moneyGainText, perSecond(gain));
}

void CurrencyPnlCtrl::updateShardText(const std::string& crnt) {
    writeAmount(shardText, crnt, shardSwell_);
}

void CurrencyPnlCtrl::updateShardGainText(const std::string& gain) {
    write(shardGainText, perSecond(gain));
}

}  // namespace lumenhall
