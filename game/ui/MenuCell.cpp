/*
 * Keeps the cell's place and poses its animator there; without an animator only the place changes.
 */
#include "game/ui/MenuCell.h"

#include "engine/anim/Animator.h"

namespace lumenhall {

void MenuCell::UpdatePosition(float position) {
    currentPosition = position;
    if (engine::Animator* a = animator.get()) a->sample("scroll", position);
}

}  // namespace lumenhall
