/*
 * Joins a localised text and a planet effect read from DataMgr into one line of a label. Without a
 * DataMgr the label keeps what it showed.
 */
#include "game/ui/ResearchLines.h"

#include <string>
#include <string_view>

#include "engine/ui/Label.h"
#include "engine/util/BigInt.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/master/TextFormat.h"

namespace lumenhall {
namespace {

void writeLine(const engine::Ref<engine::Label>& label, std::string_view textId, int value) {
    engine::Label* target = label.get();
    if (!target) return;
    const MstMgr* mst = MstMgr::Instance();
    // The " 0" goes on before formatting, as part of the pattern. Without an MstMgr the pattern is
    // " 0" alone, with no place for the value.
    const std::string pattern = (mst ? mst->GetText(textId) : std::string()) + " 0";
    target->setText(formatText(pattern, {engine::BigInt(value).format("N0")}));
}

}  // namespace

void writeResearchLvLine(const engine::Ref<engine::Label>& label) {
    if (const DataMgr* data = DataMgr::Instance()) {
        writeLine(label, "research_lv", data->getPlntEffectShard(0));
    }
}

void writeUnravelLvLine(const engine::Ref<engine::Label>& label) {
    if (const DataMgr* data = DataMgr::Instance()) {
        writeLine(label, "unravel_lv", data->getPlntEffectMoney(0));
    }
}

}  // namespace lumenhall
