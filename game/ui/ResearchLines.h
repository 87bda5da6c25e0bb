#pragma once
// The research and unravel level lines of the exhibit and constellation menus: the
// localised text ("research_lv", "unravel_lv") with " 0" after it, formatted with the
// planet's shard or money effect at its current level in the grouped whole-number
// form ("N0"). The language decides where the value goes; the line always ends in " 0".

#include "engine/core/Ref.h"

namespace engine {
class Label;
}

namespace lumenhall {

// Each writes its line into `label`; nothing without a wallet.
void writeResearchLvLine(const engine::Ref<engine::Label>& label);
void writeUnravelLvLine(const engine::Ref<engine::Label>& label);

}  // namespace lumenhall
