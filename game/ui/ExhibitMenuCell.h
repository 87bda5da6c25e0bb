#pragma once
// One visible entry of the exhibit list: its caption in the name line.

#include "game/ui/MenuCell.h"

namespace lumenhall {

struct ExhibitMenuItemData;

class ExhibitMenuCell : public MenuCell {
public:
    void UpdateContent(const ExhibitMenuItemData& item);
};

}  // namespace lumenhall
