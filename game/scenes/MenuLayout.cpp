/*
 * Builds the object trees of the menus and hands back pointers to the parts a controller must fill
 * in, leaving most changing texts empty. The small builders (areaTitle, captionButton, textAt) are
 * shared by the list header, the list cells and the level page. Labels with a fixed caption are
 * pushed with their text id into the ViewMgr's uITextInfos. Offsets given to textAt and
 * fromTopLeft run down from the top left, while those given to placed run up from the anchor.
 */
#include "game/scenes/MenuLayout.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiGroup.h"
#include "game/ui/BtnAnim.h"
#include "game/ui/BtnBase.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall::menulayout {
namespace {

using namespace uilook;

using engine::Color;
using engine::Object;
using engine::Vec2;

// The level page's columns, from the plate's left.
constexpr float kNowX = 640;  // centre of the "now" column
// Both column centres are fixed plate positions that do not follow frameSize. With kColumnWidth
// 220 the "now" column covers 530 to 750 and this one 760 to 980, so a narrower plate would cut it
// off.
constexpr float kNextX = 870;
constexpr float kColumnWidth = 220;
// levelPage sets its rows at 262 and 372, so the first ends at 358 and 14 units stay free before
// the second. A taller row needs those tops moved as well.
constexpr float kRowHeight = 96;

// One line of the level page. nowColor tints only the current value; the next value is kNextGreen
// in either row.
struct EffectRow {
    const char* name;
    int sprId;  // the generated icon of its currency
    const char* captionId;
    Color nowColor;
    float top;
};

// Column positions are kept in plate coordinates, but the labels are children of the band, so each
// x has the band's own left edge (x0 = 28) taken off. The "now" label, for example, starts at 640
// - 110 - 28 = 502 inside the band, which is 530 on the plate and lines up with its heading in
// levelPage.
void effectRow(Object& plate, Vec2 frameSize, const EffectRow& row, engine::Label*& now,
               engine::Label*& next, ViewMgr& view) {
    Object& band = child(plate, row.name);
    fromTopLeft(band, {kPad - 12, row.top}, {frameSize.x - 2 * kPad + 18, kRowHeight});
    kitImage(band, Kit::Cell, false);
    const float x0 = kPad - 12;
    textAt(band, "Icon", {12, 0}, {72, kRowHeight}, 62, kText, engine::TextAlignH::Center)
        .setText(spriteTag(row.sprId));
    // The width is what remains before the "now" column: 640 - 110 - 40 - 90 = 400. Starting at
    // 96, it ends at 496, 6 short of that column's 502, so longer captions wrap instead of running
    // into the number.
    engine::Label& caption =
        textAt(band, "Caption", {96, 0}, {kNowX - kColumnWidth / 2 - kPad - 90, kRowHeight}, 36,
               kSoftText, engine::TextAlignH::Left);
    caption.wrap = true;
    now = &textAt(band, "Now", {kNowX - kColumnWidth / 2 - x0, 0}, {kColumnWidth, kRowHeight}, 50,
                  row.nowColor, engine::TextAlignH::Center, true);
    // Centred on the midpoint of the two columns, (640 + 870) / 2 = 755. At 40 wide it reaches 15
    // units into either column box, which shows only if a value nearly fills its box.
    textAt(band, "Arrow", {(kNowX + kNextX) / 2 - 20 - x0, 0}, {40, kRowHeight}, 44, kSoftText,
           engine::TextAlignH::Center)
        .setText(">");
    next = &textAt(band, "Next", {kNextX - kColumnWidth / 2 - x0, 0}, {kColumnWidth, kRowHeight},
                   50, kNextGreen, engine::TextAlignH::Center, true);
    view.uITextInfos.push_back({row.captionId, &caption, {}});
}

// The image sits on the button object itself because the controller needs it to change sprites;
// both captions go on a child inset by the rim. The cost label gets no text id, as its content is
// left to the controller.
UpgradeBtnCtrl& upgradeButton(Object& plate, ViewMgr& view) {
    constexpr Vec2 kSize{620, 196};
    Object& btnObj = child(plate, "upgradeBtn");
    placed(btnObj, {0.5f, 0}, {0.5f, 0}, {0, 44}, kSize);
    // The controller swaps this face between the primary and the disabled one.
    engine::Image& faceImg = kitImage(btnObj, Kit::Primary, true);
    Object& face = child(btnObj, "Face");
    stretched(face, kRimWidth);

    Object& caption = child(face, "upgradeLabel");
    placed(caption, {0.5f, 1}, {0.5f, 1}, {0, -14}, {kSize.x - 40, 76});
    engine::Label& upgradeLabel = label(caption, 48, kText, engine::TextAlignH::Center, true);
    upgradeLabel.wrap = false;
    Object& cost = child(face, "costText");
    placed(cost, {0.5f, 0}, {0.5f, 0}, {0, 16}, {kSize.x - 40, 84});
    engine::Label& costText = label(cost, 54, kMoneyColor, engine::TextAlignH::Center, true);
    costText.wrap = false;

    auto& btn = btnObj.addComponent<UpgradeBtnCtrl>();
    btnObj.addComponent<BtnAnim>();
    btn.upgradeLabel = &upgradeLabel;
    btn.costText = &costText;
    btn.upgradeBtn = &faceImg;
    btn.enableSpr = kitSprite(Kit::Primary);
    btn.disableSpr = kitSprite(Kit::Disabled);
    view.uITextInfos.push_back({"ui_upgrade", &upgradeLabel, {}});
    return btn;
}

}  // namespace

// Returns the outer object for the controller and the frame's content area for the widgets. The
// panel is still active here; the menu templates close it once it is filled.
MenuPanel menuPanel(Object& menuLayer, const char* name, Vec2 frameSize, float frameBottom) {
    Object& pnl = child(menuLayer, name);
    stretched(pnl);
    // The shade lifts the panel off the busy hall without hiding what is above it.
    Object& shade = child(pnl, "Backdrop");
    stretched(shade);
    kitImage(shade, Kit::MenuBackdrop, false);
    Object& frame = child(pnl, "Frame");
    placed(frame, {0.5f, 0}, {0.5f, 0}, {0, frameBottom}, frameSize);
    return {&pnl, &plateOn(frame)};
}

engine::Label& areaTitle(Object& plate, float width) {
    return textAt(plate, "areaLabel", {kPad, 26}, {width, 84}, 54, kGold, engine::TextAlignH::Left,
                  true);
}

// The face is a child of the button object, while placement and BtnBase stay on the outer one. The
// caption starts without text and on a single line, so the caller must set or register its text.
BtnBase& captionButton(Object& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 pos,
                       Vec2 size, Kit face, float captionSize, engine::Label*& caption) {
    Object& btnObj = child(parent, name);
    placed(btnObj, anchor, pivot, pos, size);
    Object& inner = buttonFaceOn(btnObj, face);
    Object& text = child(inner, "Caption");
    stretched(text);
    caption = &label(text, captionSize, kText, engine::TextAlignH::Center, true);
    caption->wrap = false;
    return btnObj.addComponent<BtnBase>();
}

// Keys run from 0 at one end of the list to 1 at the other, with 0.5 the middle. Track names are
// paths below the animated cell: "Body" must match the child made in listCell, and the empty path
// is the cell itself, whose UiGroup takes the alpha.
std::shared_ptr<engine::AnimationClip> cellScrollClip() {
    using engine::AnimatedProperty;
    using engine::key1;
    using engine::key3;
    auto clip = std::make_shared<engine::AnimationClip>("scroll", 1, false);
    clip->track("Body", AnimatedProperty::LocalScale,
                {{0, key3(engine::Vec3::one() * 0.7f)},
                 {0.5f, key3(engine::Vec3::one())},
                 {1, key3(engine::Vec3::one() * 0.7f)}});
    clip->track(
        "", AnimatedProperty::GroupAlpha,
        {{0, key1(0)}, {0.2f, key1(0.55f)}, {0.5f, key1(1)}, {0.8f, key1(0.55f)}, {1, key1(0)}});
    clip->track("Body", AnimatedProperty::Active,
                {{0, key1(0)}, {0.03f, key1(1)}, {0.97f, key1(1)}, {1, key1(0)}});
    // Active is an on/off value, so it jumps between keys instead of blending. This acts on the
    // track added last, so it must directly follow the Active track.
    clip->tracks.back().step = true;
    return clip;
}

// The index only makes the object name. Every cell starts at the content's centre, and its place
// along the list is not set here. The button sits on Body, so it goes away with Body when the clip
// switches that off.
CellParts listCell(Object& content, int index, Vec2 size,
                   const std::shared_ptr<engine::AnimationClip>& scroll) {
    const std::string name = "Cell" + std::to_string(index);
    Object& cellObj = content.scene().createObject(name, &content);
    placed(cellObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    cellObj.addComponent<engine::UiGroup>();
    Object& body = child(cellObj, "Body");
    stretched(body);
    Object& inner = kitPlateOn(body, Kit::Cell);
    Object& nameObj = child(inner, "nameText");
    placed(nameObj, {0.5f, 0}, {0.5f, 0}, {0, 8}, {size.x - 16, 60});
    engine::Label& nameText = label(nameObj, 32, kText, engine::TextAlignH::Center, true);
    nameText.wrap = false;
    nameText.minFontSize = 20;  // a long name (카시오페이아자리) shrinks inside the cell
    auto& animator = cellObj.addComponent<engine::Animator>();
    animator.addState({"scroll", scroll, 0, ""});
    return {&cellObj, &inner, &animator, &nameText, &body.addComponent<BtnBase>()};
}

Object& listStrip(Object& plate, const ListShape& shape, Object*& content) {
    Object& strip = child(plate, "scrollView");
    // The extra 20 in height leaves 10 above and 10 below the centred cells before the clip cuts
    // them.
    fromTopLeft(strip, {0, shape.top}, {shape.plateWidth - 2 * kRimWidth, shape.cellSize.y + 20});
    fill(strip, {0, 0, 0, 0}, true);  // takes the drags between the cells too
    strip.addComponent<engine::RectClip>();
    content = &child(strip, "Content");
    stretched(*content);
    return strip;
}

ListMenuHeader listMenuHeaderParts(Object& plate, const char* areaId, Vec2 switchSize,
                                   float switchCaptionSize, ViewMgr& view) {
    ListMenuHeader header{};
    header.areaLabel = &areaTitle(plate, 600);
    view.uITextInfos.push_back({areaId, header.areaLabel, {}});
    header.switchBtn =
        &captionButton(plate, "switchScrollBtn", {1, 1}, {1, 1}, {-kPad, -26}, switchSize,
                       Kit::Secondary, switchCaptionSize, header.switchText);
    // captionButton makes its captions bold; this one is set back to the regular weight.
    header.switchText->bold = false;
    return header;
}

// The width is split into equal halves aligned outwards: with 800, the boxes cover 40 to 440 and
// 440 to 840.
LevelLines levelLineParts(Object& plate, float top, float width) {
    return {&textAt(plate, "researchLvText", {kPad, top}, {width / 2, 44}, 30, kSoftText,
                    engine::TextAlignH::Left),
            &textAt(plate, "unravelLvText", {kPad + width / 2, top}, {width / 2, 44}, 30, kSoftText,
                    engine::TextAlignH::Right)};
}

LevelPage levelPage(Object& plate, Vec2 frameSize, const LevelPageTexts& texts, ViewMgr& view) {
    LevelPage page{};
    page.areaLabel = &areaTitle(plate, 560);
    engine::Label& lvCaption = textAt(plate, "LvCaption", {frameSize.x - kPad - 420, 34}, {200, 76},
                                      40, kSoftText, engine::TextAlignH::Right);
    page.lvText = &textAt(plate, texts.lvTextName, {frameSize.x - kPad - 210, 20}, {210, 96}, 76,
                          kText, engine::TextAlignH::Left, true);
    view.uITextInfos.push_back({texts.areaId, page.areaLabel, {}});
    view.uITextInfos.push_back({"ui_level", &lvCaption, {}});

    // The bar from the last special level to the next; the player reads it, never drags it.
    engine::RectTransform* fillRect = nullptr;
    // Sets fillRect and page.lvBarText through reference parameters, so it has to run before the
    // slider takes fillRect.
    Object& bar = levelBar(plate, texts.lvBarName, {kPad, 124}, {frameSize.x - 2 * kPad, 46},
                           fillRect, page.lvBarText);
    auto& slider = bar.addComponent<engine::Slider>();
    slider.interactable = false;
    slider.setWholeNumbers(true);
    slider.fillRect = fillRect;
    page.lvBar = &slider;

    page.boostLabel = &textAt(plate, "boostLabel", {kPad, 190}, {460, 64}, 42, kGold,
                              engine::TextAlignH::Left, true);
    engine::Label& nowHead = textAt(plate, "NowHead", {kNowX - kColumnWidth / 2, 190},
                                    {kColumnWidth, 64}, 34, kSoftText, engine::TextAlignH::Center);
    engine::Label& nextHead = textAt(plate, "NextHead", {kNextX - kColumnWidth / 2, 190},
                                     {kColumnWidth, 64}, 34, kSoftText, engine::TextAlignH::Center);
    view.uITextInfos.push_back({texts.boostId, page.boostLabel, {}});
    view.uITextInfos.push_back({"ui_now", &nowHead, {}});
    view.uITextInfos.push_back({"ui_next", &nextHead, {}});
    effectRow(plate, frameSize, {"MoneyRow", 0, texts.moneyCaptionId, kMoneyColor, 262},
              page.moneyNow, page.moneyNext, view);
    effectRow(plate, frameSize, {"ShardRow", 1, texts.shardCaptionId, kShardColor, 372},
              page.shardNow, page.shardNext, view);
    page.upgradeBtn = &upgradeButton(plate, view);
    return page;
}

}  // namespace lumenhall::menulayout
