/*
 * Builds the settings panel as a tree of objects and hands the parts that change or react to its
 * SettingPnlCtrl. Rows are laid out from the top of the plate with a running y, each block adding
 * its height and gap before the next is placed, while the close button is measured from the
 * bottom. Captions that depend on the language alone go to the view manager's list with a text id;
 * labels with changing content are stored in the controller instead. No click handler is attached
 * here, and the panel is returned inactive.
 */
#include "game/scenes/SettingPnlBuilder.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/scenes/UiLook.h"
#include "game/ui/BtnAnim.h"
#include "game/ui/SettingPnlCtrl.h"
#include "game/ui/ViewMgr.h"

#ifndef LUMENHALL_VERSION
// Used when the build defines no version of its own; the panel's controller receives it as a
// string.
#define LUMENHALL_VERSION "0"
#endif

namespace lumenhall {
namespace {

using engine::Object;
using engine::Vec2;
using namespace uilook;

constexpr Vec2 kFrameSize{980, 1540};
// Width left between the two rims. Positions on the plate are counted within it, so a change to
// the frame or the rim moves the rows along.
constexpr float kInner = kFrameSize.x - 2 * kRimWidth;
constexpr float kPad = 40;
constexpr float kCaptionSize = 40;
constexpr float kOptionSize = 36;

// The two sit on different objects: the button on the outer one, the label on a caption inside its
// face.
struct Built {
    engine::Button* button;
    engine::Label* text;
};

// A button of the kit at the top-left position `pos` (from the top-left of `parent`).
Built button(Object& parent, const char* name, Vec2 pos, Vec2 size, float textSize,
             Kit look = Kit::Secondary) {
    Object& btn = child(parent, name);
    fromTopLeft(btn, pos, size);
    Object& face = buttonFaceOn(btn, look);
    Object& caption = child(face, "Caption");
    stretched(caption, 8);
    engine::Label& text = label(caption, textSize, kText, engine::TextAlignH::Center, true);
    // Lets a long translation shrink to 60% of the size, 36 down to 21.6.
    text.minFontSize = textSize * 0.6f;
    return {&btn.addComponent<engine::Button>(), &text};
}

// The option in force wears the primary face, the others the secondary one.
void markChosen(engine::Button& btn, bool chosen) {
    const Kit rest = chosen ? Kit::Primary : Kit::Secondary;
    const Kit pressed = chosen ? Kit::PrimaryPressed : Kit::SecondaryPressed;
    if (auto* face = btn.object().getComponent<engine::Image>()) face->sprite = kitSprite(rest);
    if (auto* anim = btn.object().getComponent<BtnAnim>()) {
        anim->restSpr = kitSprite(rest);
        anim->pressedSpr = kitSprite(pressed);
    }
}

engine::Label& caption(Object& parent, const char* name, Vec2 pos, Vec2 size, float textSize,
                       engine::Color color = kText) {
    Object& o = child(parent, name);
    fromTopLeft(o, pos, size);
    engine::Label& text = label(o, textSize, color, engine::TextAlignH::Left);
    text.minFontSize = textSize * 0.6f;
    return text;
}

// A bar the finger drags: the kit's groove, its gold fill up to the value and a knob.
engine::Slider& slider(Object& parent, const char* name, Vec2 pos, Vec2 size) {
    Object& o = child(parent, name);
    fromTopLeft(o, pos, size);
    // The whole height takes the finger, not only the groove.
    fill(o, engine::Color{0, 0, 0, 0}, true);
    Object& track = child(o, "Track");
    auto& trackRect = track.addComponent<engine::RectTransform>();
    // Leaves a groove 24 high whatever the slider's height: at 60, 18 is taken off above and
    // below.
    trackRect.stretch(0, size.y / 2 - 12, 0, size.y / 2 - 12);
    kitImage(track, Kit::BarBack, false);
    Object& fillArea = child(track, "FillArea");
    stretched(fillArea);
    Object& fillBar = child(fillArea, "Fill");
    auto& fillRect = stretched(fillBar);
    kitImage(fillBar, Kit::BarFill, false);
    Object& handle = child(o, "Handle");
    // A square as high as the slider, centred on its anchor, so at the left end half of the knob
    // lies outside the bar.
    auto& handleRect = placed(handle, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size.y, size.y});
    kitImage(handle, Kit::Primary, false);
    auto& s = o.addComponent<engine::Slider>();
    s.fillRect = &fillRect;
    s.handleRect = &handleRect;
    return s;
}

// Records which text id belongs to the label and writes no string itself. A label registered here
// should not also be given text by the controller.
void fixed(ViewMgr& view, engine::Label& text, const char* textId) {
    view.uITextInfos.push_back({textId, &text, {}});
}

}  // namespace

SettingPnlCtrl& buildSettingPnl(Object& layer, ViewMgr& view) {
    Object& pnl = child(layer, "SettingPnl");
    stretched(pnl);
    auto& ctrl = pnl.addComponent<SettingPnlCtrl>();
    ctrl.version = LUMENHALL_VERSION;

    // A tap on the dimmed screen beside the plate closes the panel.
    Object& dim = child(pnl, "Dim");
    stretched(dim);
    fill(dim, kDim, true);
    ctrl.outsideBtn = &dim.addComponent<engine::Button>();

    // Gives the controller the means to restyle an option without knowing the kit's sprites.
    // Nothing is marked here, so the options start with the secondary face.
    ctrl.markChosen = markChosen;
    Object& frame = child(pnl, "Frame");
    placed(frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, kFrameSize);
    Object& plate = kitPlateOn(frame, Kit::Panel);

    // Distance from the top of the plate to the next row. Changing one step moves the rows below
    // it, but not the close button.
    float y = kPad;
    Object& title = child(plate, "Title");
    fromTopLeft(title, {0, y}, {kInner, 90});
    engine::Label& titleText = label(title, 60, kGold, engine::TextAlignH::Center, true);
    fixed(view, titleText, "setting_title");
    y += 120;

    const float captionW = 300;
    // What remains after both pads, the caption column and a gap of 20, so the bar ends kPad short
    // of the inner edge.
    const float barW = kInner - 2 * kPad - captionW - 20;
    const std::pair<const char*, engine::Ref<engine::Slider>*> volumes[] = {
        {"setting_bgm", &ctrl.bgmSlider}, {"setting_sfx", &ctrl.sfxSlider}};
    // Each entry points at the controller field that its slider fills. The name test compares
    // pointers, not text, which works because textId is bound to the array's own element.
    for (const auto& [textId, field] : volumes) {
        fixed(view, caption(plate, textId, {kPad, y}, {captionW, 80}, kCaptionSize), textId);
        *field = &slider(plate, textId == volumes[0].first ? "bgmSlider" : "sfxSlider",
                         {kPad + captionW + 20, y + 10}, {barW, 60});
        y += 100;
    }
    y += 10;

    fixed(view, caption(plate, "LangCaption", {kPad, y}, {kInner - 2 * kPad, 60}, kCaptionSize),
          "setting_lang");
    y += 70;
    const char* langIds[] = {"lang_ja", "lang_en", "lang_zhtw", "lang_ko"};
    // Four buttons and three gaps of 16 fill the row between the pads exactly.
    const float langW = (kInner - 2 * kPad - 3 * 16) / 4;
    // The position in langIds is also the index in langBtns, so lang_zhtw is langBtns[2];
    // reordering the ids reorders what the controller sees. Each id serves as both object name and
    // text id.
    for (std::size_t i = 0; i < 4; ++i) {
        Built b = button(plate, langIds[i], {kPad + static_cast<float>(i) * (langW + 16), y},
                         {langW, 100}, kOptionSize);
        fixed(view, *b.text, langIds[i]);
        ctrl.langBtns[i] = b.button;
    }
    y += 130;

    fixed(view, caption(plate, "NotationCaption", {kPad, y}, {kInner - 2 * kPad, 60}, kCaptionSize),
          "setting_notation");
    y += 70;
    const float notationW = (kInner - 2 * kPad - 2 * 16) / 3;
    // Index 0 is letters, 1 scientific and 2 native, the same in notationBtns and notationTexts.
    // These labels are not registered as fixed; the controller gets them instead.
    for (std::size_t i = 0; i < 3; ++i) {
        Built b = button(plate,
                         i == 0   ? "lettersBtn"
                         : i == 1 ? "scientificBtn"
                                  : "nativeBtn",
                         {kPad + static_cast<float>(i) * (notationW + 16), y}, {notationW, 140},
                         kOptionSize);
        b.text->lineSpacing = 10;
        ctrl.notationBtns[i] = b.button;
        ctrl.notationTexts[i] = b.text;
    }
    y += 170;

    const float switchW = 220;
    // Three pads are taken off: one at the left, one between caption and switch, one at the right.
    // The offset of 10 centres the 80 high caption on the 100 high button.
    fixed(view,
          caption(plate, "ReminderCaption", {kPad, y + 10}, {kInner - 3 * kPad - switchW, 80},
                  kCaptionSize),
          "setting_reminder");
    Built reminder =
        button(plate, "reminderBtn", {kInner - kPad - switchW, y}, {switchW, 100}, kOptionSize);
    ctrl.reminderBtn = reminder.button;
    // Kept by the controller and not registered as fixed, unlike the caption beside it.
    ctrl.reminderText = reminder.text;
    y += 130;

    fixed(view, caption(plate, "TransferCaption", {kPad, y}, {kInner - 2 * kPad, 60}, kCaptionSize),
          "setting_transfer");
    y += 70;
    const float transferW = (kInner - 2 * kPad - 20) / 2;
    Built exportBtn = button(plate, "exportBtn", {kPad, y}, {transferW, 100}, kOptionSize);
    fixed(view, *exportBtn.text, "transfer_export");
    ctrl.exportBtn = exportBtn.button;
    Built importBtn =
        button(plate, "importBtn", {kPad + transferW + 20, y}, {transferW, 100}, kOptionSize);
    fixed(view, *importBtn.text, "transfer_import");
    ctrl.importBtn = importBtn.button;
    y += 130;

    // y is 1140 here, so this label ends at 1190, while the close button starts at 1390 less two
    // rims. A new row has to fit into that space.
    Object& version = child(plate, "versionText");
    fromTopLeft(version, {0, y}, {kInner, 50});
    ctrl.versionText = &label(version, 30, kSoftText, engine::TextAlignH::Center);

    // Starting 150 above the plate's lower edge with a height of 110 leaves 40 below the button.
    Built close = button(plate, "closeBtn",
                         {(kInner - 380) / 2, kFrameSize.y - 2 * kRimWidth - 150}, {380, 110}, 44);
    fixed(view, *close.text, "setting_close");
    ctrl.closeBtn = close.button;

    // Asks before a code replaces the progress; over the whole plate, so nothing else answers.
    Object& confirm = child(plate, "ConfirmPnl");
    stretched(confirm);
    fill(confirm, kDim, true);
    Object& box = child(confirm, "Box");
    placed(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 620});
    Object& boxPlate = kitPlateOn(box, Kit::Panel);
    Object& question = child(boxPlate, "confirmText");
    stretched(question, 40).stretch(40, 180, 40, 40);
    engine::Label& questionText = label(question, 38, kText, engine::TextAlignH::Center);
    questionText.lineSpacing = 20;
    ctrl.confirmText = &questionText;
    const float answerW = 360;
    Built replace =
        button(boxPlate, "replaceBtn", {40, 620 - 2 * kRimWidth - 150}, {answerW, 110}, 40);
    fixed(view, *replace.text, "transfer_replace");
    ctrl.replaceBtn = replace.button;
    // Mirrors the replace button, 40 from the right edge. The gap between the two is 80 less two
    // rims, so wider answers would soon overlap.
    Built cancel =
        button(boxPlate, "cancelBtn",
               {880 - 2 * kRimWidth - 40 - answerW, 620 - 2 * kRimWidth - 150}, {answerW, 110}, 40);
    fixed(view, *cancel.text, "transfer_cancel");
    ctrl.cancelBtn = cancel.button;
    // Switched off on its own, so that activating the panel does not bring up the question with
    // it.
    confirm.setActive(false);
    ctrl.confirmPnl = &confirm;

    pnl.setActive(false);
    return ctrl;
}

}  // namespace lumenhall
