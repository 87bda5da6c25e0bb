#include "game/ui/ExhibitMenuCell.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Label.h"
#include "game/ui/ExhibitMenuItemData.h"

namespace lumenhall {

void ExhibitMenuCell::UpdateContent(const ExhibitMenuItemData& item) {
    if (engine::Label* name = nameText.get()) name->setText(item.Message);
}

void ExhibitMenuCell::UpdatePosition(float position) {
    currentPosition = position;
    if (engine::Animator* a = animator.get()) a->sample("scroll", position);
}

}  // namespace lumenhall
