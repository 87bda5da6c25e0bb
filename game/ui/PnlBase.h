#pragma once
// Base of every panel of the interface. A panel is opened and closed only
// through setPnl(isOn) or closePnl(); both dispatch to the two overridable
// steps, so a panel that slides, refreshes or switches a camera does so however
// it is opened or closed.
//
// A class that overrides setPnl() alone hides setPnl(isOn) from callers that
// name the class itself: add `using PnlBase::setPnl;` next to the override.

#include "engine/core/Component.h"

namespace lumenhall {

class PnlBase : public engine::Component {
public:
    // Close step. Default: deactivates the panel's object.
    virtual void initPnl();
    // Open step. Default: activates the panel's object.
    virtual void setPnl();
    // setPnl() when `isOn`, else initPnl().
    virtual void setPnl(bool isOn);
    // initPnl().
    virtual void closePnl();

    // Whether the panel's object is itself active (its parents may not be).
    bool IsActive() const;
};

}  // namespace lumenhall
