#pragma once
// The currency bar across the top of the screen: the money half and the shard
// half, each an icon, the amount and its gain per second. It is the view
// manager's currencyPnl and slides off to the left with the top UI.

namespace engine {
class Object;
}

namespace lumenhall {

class ViewMgr;

void buildCurrencyBar(engine::Object& parent, ViewMgr& view);

}  // namespace lumenhall
