#pragma once
// One fixed label of the interface, filled with its localised text at start-up.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/UITextOption.h"

namespace engine {
class Label;
}

namespace lumenhall {

struct UITextInfo {
    std::string textId;                        // looked up with MstMgr::GetText
    engine::Ref<engine::Label> textLabel;      // receives the text
    std::vector<UITextOption> langOptionList;  // the first one for the current language applies
};

}  // namespace lumenhall
