/*
 * Builds the currency bar as a tree of UI objects and wires it to its controller. Both halves come
 * from one helper, which places an icon, an amount and a gain line and hands back the two labels.
 * The builder then passes those labels, the bar's rectangle and the hidden position to the
 * controller, and registers the controller with the view manager. Only the icons get their text
 * here; the amounts and gains are left to be filled in through the controller's pointers.
 */
#include "game/scenes/CurrencyBarBuilder.h"

#include "game/scenes/UiLook.h"
#include "game/ui/CurrencyPnlCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using namespace uilook;

constexpr float kAmountSize = 50;
constexpr float kGainSize = 32;
constexpr Vec2 kBarSize{1040, 132};
// Shown centred at the top (anchored x 0); one screen width to the left is off it.
constexpr float kHidePosX = -1080;

// The sprite ids of the generated icons: a currency's is its item type.
constexpr int kMoneySprId = 0;
constexpr int kShardSprId = 1;

// Wrapping is off so that a long number stays on its one line and does not break into the line
// below.
engine::Label& line(Object& o, float size, Color color, bool bold = false) {
    engine::Label& text = label(o, size, color, engine::TextAlignH::Left, bold);
    text.wrap = false;
    return text;
}

// Plain pointers to labels that belong to the scene objects; nothing here owns or frees them.
struct CurrencyLabels {
    engine::Label* amount;
    engine::Label* gain;
};

CurrencyLabels currencyHalf(Object& plate, const char* name, float anchorX, int sprId,
                            Color amountColor) {
    Object& half = child(plate, name);
    auto& rect = half.addComponent<engine::RectTransform>();
    // Each half spans half the plate by its anchors: 0 gives 0 to 0.5, and 0.5 gives 0.5 to 1.
    // With a zero size delta the half follows the plate's size.
    rect.setAnchors({anchorX, 0}, {anchorX + 0.5f, 1});
    rect.setSizeDelta({0, 0});
    Object& icon = child(half, "Icon");
    placed(icon, {0, 0.5f}, {0, 0.5f}, {22, 0}, {88, 88});
    // The icon is drawn as text, a label holding nothing but a sprite tag.
    label(icon, 80, kText, engine::TextAlignH::Center).setText(spriteTag(sprId));
    Object& amount = child(half, "Amount");
    // The icon ends at 22 + 88 = 110, so text starting at 122 clears it by 12; a larger icon means
    // moving both text lines.
    placed(amount, {0, 0.5f}, {0, 0.5f}, {122, 16}, {380, 62});
    Object& gain = child(half, "Gain");
    placed(gain, {0, 0.5f}, {0, 0.5f}, {122, -30}, {380, 40});
    return {&line(amount, kAmountSize, amountColor, true), &line(gain, kGainSize, kSoftText)};
}

}  // namespace

void buildCurrencyBar(Object& parent, ViewMgr& view) {
    Object& bar = child(parent, "CurrencyPnl");
    engine::RectTransform& barRect =
        placed(bar, {0.5f, 1}, {0.5f, 1}, {0, -28 - kSafeTop}, kBarSize);
    Object& plate = plateOn(bar);

    CurrencyLabels money = currencyHalf(plate, "Money", 0, kMoneySprId, kGold);
    CurrencyLabels shard = currencyHalf(plate, "Shard", 0.5f, kShardSprId, kShardBlue);
    Object& divider = child(plate, "Divider");
    placed(divider, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2, 92});
    fill(divider, kRim, false);

    auto& ctrl = bar.addComponent<CurrencyPnlCtrl>();
    ctrl.thisRT = &barRect;
    // The bar is centred and 1040 wide, so it reaches 520 to each side; moved by -1080 its right
    // edge lies at -560, past the left edge of a 1080-wide screen at -540.
    ctrl.hidePosX = kHidePosX;
    ctrl.moneyText = money.amount;
    ctrl.moneyGainText = money.gain;
    ctrl.shardText = shard.amount;
    ctrl.shardGainText = shard.gain;
    view.currencyPnl = &ctrl;
}

}  // namespace lumenhall
