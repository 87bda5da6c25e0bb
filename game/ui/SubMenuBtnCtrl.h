#pragma once
// A sub-menu button that can carry a notification badge.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace lumenhall {

class SubMenuBtnCtrl : public engine::Component {
public:
    engine::Ref<engine::Object> badge;

    void showBadge();
    void hideBadge();
};

}  // namespace lumenhall
