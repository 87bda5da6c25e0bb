#pragma once
// Ready-made log widgets for development tools: each call builds a complete
// widget (rectangles, labels, plates, the controller wired to them) below a UI
// parent (a canvas or any object with a RectTransform) and returns its controller.
// The widget is centred on the parent; move it through its RectTransform. It
// takes no touches.

namespace engine {
class Object;
}

namespace lumenhall {

class LogPnlCtrl;
class LogTextImpl;

// The full panel, logwidget::kWidth wide: the newest line on its own plate, the
// four older lines next to it, each on a plate of its own. With `bottomToTop` the newest line
// is at the bottom and the log grows upwards; otherwise it is at the top and the
// log grows downwards. Plates are listed nearest the newest line first.
LogPnlCtrl& buildLogPnl(engine::Object& parent, bool bottomToTop = true);

// The light widget: the newest line at the bottom, the four older ones above it
// over one dim backing.
LogTextImpl& buildLogText(engine::Object& parent);

namespace logwidget {
inline constexpr float kWidth = 1000;    // canvas units
inline constexpr float kRowHeight = 40;  // one line
inline constexpr float kFontSize = 28;
inline constexpr float kPanelGap = 4;  // between the newest line and the older ones
}  // namespace logwidget

}  // namespace lumenhall
