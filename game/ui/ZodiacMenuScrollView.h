#pragma once
// The constellation list: a row of cells that scrolls sideways, the selected
// item centred. A tap on a cell selects it and scrolls it to the centre over
// 0.35 s; a drag moves the row and, let go, it settles on the nearest item and
// selects that.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"
#include "engine/tween/Tween.h"
#include "game/ui/ZodiacMenuItemData.h"

namespace engine {
class Object;
class RectTransform;
}  // namespace engine

namespace lumenhall {

class ZodiacMenuCell;

class ZodiacMenuScrollView : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float kScrollSec = 0.35f;
    static constexpr float kSettleSec = 0.2f;

    ZodiacMenuScrollView()
        : engine::PointerHandler(engine::kBeginDrag | engine::kDrag | engine::kEndDrag) {}

    // Set by the scene.
    engine::Ref<engine::Object> content;  // parent of the cells
    std::function<ZodiacMenuCell&(engine::Object& content)> makeCell;
    float cellInterval = 300;   // canvas units between cell centres
    float visibleItems = 3.5f;  // items across the view, for the cells' look

    std::function<void(int)> onSelectionChanged;

    void UpdateData(std::vector<ZodiacMenuItemData> items);
    // Writes every cell's content again (its name in the current language).
    void refreshContents();
    void SelectCell(int index);
    int selectedIndex() const { return selectedIndex_; }
    float scrollPosition() const { return scrollPosition_; }  // in items; the centred one
    const std::vector<engine::Ref<ZodiacMenuCell>>& cells() const { return cells_; }

    void onBeginDrag(const engine::PointerEventData& e) override;
    void onDrag(const engine::PointerEventData& e) override;
    void onEndDrag(const engine::PointerEventData& e) override;

private:
    void select(int index);
    void scrollTo(float position, float seconds);
    void setScrollPosition(float position);
    void refresh();
    float pixelsPerUnit() const;

    std::vector<ZodiacMenuItemData> items_;
    std::vector<engine::Ref<ZodiacMenuCell>> cells_;
    int selectedIndex_ = -1;
    float scrollPosition_ = 0;
    engine::Tween scrollTween_;
};

}  // namespace lumenhall
