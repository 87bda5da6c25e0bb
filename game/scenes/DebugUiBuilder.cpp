#include "game/scenes/DebugUiBuilder.h"

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/debug/DebugBtnCtrl.h"
#include "game/debug/DebugMgr.h"
#include "game/debug/LogPnlCtrl.h"
#include "game/debug/LogWidgets.h"
#include "game/scenes/UiLook.h"

namespace lumenhall {
namespace {

using engine::Object;
using engine::Vec2;
using namespace uilook;

constexpr Vec2 kSwitchSize{320, 84};
constexpr Vec2 kBtnSize{320, 96};
constexpr float kGap = 12;
constexpr float kMargin = 24;
constexpr float kTopOffset = 380;  // under the currency bar and the goal panel
constexpr float kLogOffset = 460;  // the log panel's centre above the screen's bottom
constexpr int kTestColumns = 3;    // two rows of three: five test actions and a spare
constexpr int kDebugColumns = 2;   // two rows of two: three debug actions and a spare
constexpr float kCaptionSize = 34;

// A plated button of `size` whose top-right corner sits `pos` from the parent's top right.
DebugBtnCtrl& debugBtn(Object& parent, const char* name, Vec2 pos, Vec2 size) {
    Object& o = child(parent, name);
    placed(o, {1, 1}, {1, 1}, pos, size);
    Object& face = buttonFaceOn(o, Kit::Secondary);
    Object& caption = child(face, "Text");
    stretched(caption, 6);
    auto& btn = o.addComponent<DebugBtnCtrl>();
    btn.btnText = &label(caption, kCaptionSize, kText, engine::TextAlignH::Center, true);
    return btn;
}

// A page: rows "topBtns" and "btmBtns" of `columns` buttons each, right-aligned.
Object& page(Object& root, const char* name, int columns) {
    Object& pg = child(root, name);
    stretched(pg);
    const char* rows[] = {"topBtns", "btmBtns"};
    for (int r = 0; r < 2; ++r) {
        Object& row = child(pg, rows[r]);
        stretched(row);
        for (int c = 0; c < columns; ++c) {
            const float x = -kMargin - static_cast<float>(columns - 1 - c) * (kBtnSize.x + kGap);
            const float y =
                -kTopOffset - kSwitchSize.y - kGap - static_cast<float>(r) * (kBtnSize.y + kGap);
            debugBtn(row, ("Btn" + std::to_string(c)).c_str(), {x, y}, kBtnSize);
        }
    }
    return pg;
}

}  // namespace

void buildDebugUi(Object& screenRoot, DebugMgr& debug) {
    Object& root = child(screenRoot, "DebugUI");
    debug.DebugUI = &stretched(root);
    debugBtn(root, "switchBtn", {-kMargin, -kTopOffset}, kSwitchSize);
    page(root, "TestBtns", kTestColumns);
    page(root, "DebugBtns", kDebugColumns);

    Object& logHolder = child(root, "LogPnl");
    placed(logHolder, {0.5f, 0}, {0.5f, 0.5f}, {0, kLogOffset},
           {logwidget::kWidth, 5 * logwidget::kRowHeight + logwidget::kPanelGap});
    debug.logPnl = &buildLogPnl(logHolder);
    debug.resetInspector();
}

}  // namespace lumenhall
