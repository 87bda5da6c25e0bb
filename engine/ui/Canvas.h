#pragma once
// A UI root. A screen-space canvas covers the game view: its own transform is
// set so that its world space is screen pixels (origin bottom-left), and its
// rectangle is the screen divided by the scale factor. With scaleWithScreen the
// factor fits the reference layout (1080 x 1920, portrait) to the screen,
// matching the width (match 0), the height (1) or a log-space blend. A
// world-space canvas is placed by its transform like any 3D object and drawn
// by the cameras whose cullingMask has its layer, after their 3D. Canvases
// below another canvas are part of that root.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Camera;
class RectTransform;
class Runtime;

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
public:
    Canvas();
    explicit Canvas(CanvasMode m);
    ~Canvas() override;

    CanvasMode mode = CanvasMode::ScreenSpace;
    // Screen-space roots draw in increasing sorting order (later roots on top).
    int sortingOrder = 0;
    bool scaleWithScreen = true;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    // World space: the renderer layer the canvas is drawn on.
    int layer = 0;
    // World space: the camera that sees it for pointer hits; none = the main camera.
    Ref<Camera> eventCamera;
    // World space: turned each frame to the rotation of the camera that draws it.
    bool faceCamera = false;

    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const { return scaleFactor_; }
    bool isRoot() const;
    // The root canvas this element belongs to (itself when it is a root).
    static Canvas* rootOf(const Object& object);
    RectTransform& rectTransform();

    // Fits every active screen-space root to the runtime's screen and lays out
    // the rectangles below every root; the event system and the renderer call it
    // before they use the layout.
    static void updateAll(Runtime& runtime);
    // The enabled roots of active objects, in the order they were enabled.
    static std::vector<Canvas*> roots(Runtime& runtime);
    // Fits this root to a screen of w x h pixels.
    void fitToScreen(float w, float h);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    static void layOutChildren(Object& parent, const Rect* parentRect);

    struct LayoutStamp {
        std::uint64_t changes = 0;  // layoutChangesHereOrBelow() of the topmost transform above
        bool operator==(const LayoutStamp&) const = default;
    };
    // Counts every canvas made and gone, in every runtime: whether a canvas is a root changes
    // only with this or with the hierarchy.
    static inline std::uint64_t canvasChanges_ = 0;
    struct RootStamp {
        std::uint64_t hierarchy = 0, canvases = 0;
        bool operator==(const RootStamp&) const = default;
    };
    mutable std::optional<RootStamp> rootKnownAt_;  // when root_ was last worked out
    mutable bool root_ = true;

    // What the scale factor was last fitted to, and the factor (exact: the same inputs give the
    // same result).
    struct ScaleInputs {
        float w = 0, h = 0;
        Vec2 reference;
        float match = 0;
        bool scaleWithScreen = true;
        bool operator==(const ScaleInputs& o) const {
            return w == o.w && h == o.h && reference == o.reference && match == o.match &&
                   scaleWithScreen == o.scaleWithScreen;
        }
    };
    std::optional<ScaleInputs> scaleFor_;
    float fittedScale_ = 1;

    float scaleFactor_ = 1;
    std::optional<LayoutStamp> laidOut_;  // what the rectangles below were last laid out at
};

}  // namespace engine
