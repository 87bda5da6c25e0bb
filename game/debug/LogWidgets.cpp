#include "game/debug/LogWidgets.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/debug/LogPnlCtrl.h"
#include "game/debug/LogTextImpl.h"

namespace lumenhall {
namespace {

using namespace logwidget;

constexpr float kTextInset = 12;  // left and right of every label
constexpr int kOldRows = 4;
constexpr engine::Color kNewLineColor{1, 1, 1, 1};
constexpr engine::Color kOldLineColor{0.78f, 0.8f, 0.86f, 1};
constexpr engine::Color kNewPlateColor{0.05f, 0.07f, 0.16f, 0.78f};
constexpr engine::Color kOldPlateColor{0.05f, 0.07f, 0.16f, 0.5f};
constexpr engine::Color kBackingColor{0, 0, 0, 0.35f};

engine::Object& child(engine::Object& parent, const char* name) {
    return parent.scene().createObject(name, &parent);
}

// A full-width band of `height` along the parent's top (atTop) or bottom edge,
// `offset` units in from that edge.
engine::RectTransform& band(engine::Object& on, bool atTop, float height, float offset = 0) {
    auto& rect = on.addComponent<engine::RectTransform>();
    const float edge = atTop ? 1.0f : 0.0f;
    rect.setAnchors({0, edge}, {1, edge});
    rect.setPivot({0.5f, edge});
    rect.setSizeDelta({0, height});
    rect.setAnchoredPosition({0, atTop ? -offset : offset});
    return rect;
}

engine::Image& plate(engine::Object& on, engine::Color color) {
    auto& image = on.addComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::Label& logLabel(engine::Object& parent, const char* name, engine::Color color,
                        engine::TextAlignV alignV) {
    engine::Object& o = child(parent, name);
    o.addComponent<engine::RectTransform>().stretch(kTextInset, 0, kTextInset, 0);
    auto& label = o.addComponent<engine::Label>("", kFontSize);
    label.color = color;
    label.alignH = engine::TextAlignH::Left;
    label.alignV = alignV;
    label.wrap = false;  // one history entry, one row
    return label;
}

void buildPanel(engine::Object& root, bool bottomToTop) {
    root.addComponent<engine::RectTransform>(
        engine::Vec2{kWidth, (1 + kOldRows) * kRowHeight + kPanelGap});
    auto& ctrl = root.addComponent<LogPnlCtrl>();
    ctrl.BottomToTop = bottomToTop;

    // The older lines sit on the far side of the newest line from where the log grows.
    engine::Object& oldPnl = child(root, "OldLogPnl");
    ctrl.oldLogPnl = &band(oldPnl, bottomToTop, kOldRows * kRowHeight);
    for (int j = 0; j < kOldRows; ++j) {
        // Plate 0 is the row next to the newest line.
        engine::Object& bg = child(oldPnl, ("OldLogBg" + std::to_string(j)).c_str());
        band(bg, !bottomToTop, kRowHeight, static_cast<float>(j) * kRowHeight);
        plate(bg, kOldPlateColor);
        bg.setActive(false);
        ctrl.oldLogBgImgs.emplace_back(&bg);
    }
    // Rows hug the side of the newest line, where the first older lines appear.
    ctrl.oldLogText = &logLabel(oldPnl, "OldLogText", kOldLineColor,
                                bottomToTop ? engine::TextAlignV::Bottom : engine::TextAlignV::Top);

    engine::Object& newPnl = child(root, "NewLogPnl");
    ctrl.newLogPnl = &band(newPnl, !bottomToTop, kRowHeight);
    plate(newPnl, kNewPlateColor);
    ctrl.newLogText = &logLabel(newPnl, "NewLogText", kNewLineColor, engine::TextAlignV::Middle);
    newPnl.setActive(false);  // shown with the first line
}

void buildText(engine::Object& root) {
    root.addComponent<engine::RectTransform>(engine::Vec2{kWidth, (1 + kOldRows) * kRowHeight});
    plate(root, kBackingColor);
    auto& ctrl = root.addComponent<LogTextImpl>();

    // Five rows tall: the older lines' text ends with a break, so its last row is
    // the empty one under which the newest line shows.
    engine::Object& old = child(root, "OldLogText");
    auto& oldRect = band(old, false, (1 + kOldRows) * kRowHeight);
    oldRect.setSizeDelta({-2 * kTextInset, (1 + kOldRows) * kRowHeight});
    oldRect.setAnchoredPosition(ctrl.originalPos);
    auto& oldLabel = old.addComponent<engine::Label>("", kFontSize);
    oldLabel.color = kOldLineColor;
    oldLabel.wrap = false;
    ctrl.oldLogText = &oldLabel;

    engine::Object& newest = child(root, "NewLogText");
    band(newest, false, kRowHeight).setSizeDelta({-2 * kTextInset, kRowHeight});
    auto& newLabel = newest.addComponent<engine::Label>("", kFontSize);
    newLabel.color = kNewLineColor;
    newLabel.alignV = engine::TextAlignV::Middle;
    newLabel.wrap = false;
    ctrl.newLogText = &newLabel;
}

}  // namespace

LogPnlCtrl& buildLogPnl(engine::Object& parent, bool bottomToTop) {
    engine::Object& root = engine::instantiate(
        parent.runtime(),
        {"LogPnl", [bottomToTop](engine::Object& o) { buildPanel(o, bottomToTop); }}, &parent);
    return *root.getComponent<LogPnlCtrl>();
}

LogTextImpl& buildLogText(engine::Object& parent) {
    engine::Object& root = engine::instantiate(parent.runtime(), {"LogText", buildText}, &parent);
    return *root.getComponent<LogTextImpl>();
}

}  // namespace lumenhall
