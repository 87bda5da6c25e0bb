/*
 * Connects the settings panel's controls to the managers that hold the settings. A choice is
 * handed to its manager first, then refresh redraws the buttons and texts from the stored state,
 * not from the click. An import takes two steps: importCode decodes the clipboard and parks the
 * result in pending_, then confirmImport writes it or cancelImport drops it. The managers are
 * looked up on each use and may be null, so the handlers test for that.
 */
#include "game/ui/SettingPnlCtrl.h"

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/util/BigInt.h"
#include "game/audio/AudioMgr.h"
#include "game/core/GameMgr.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/save/SaveMgr.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

// The subscription is tied to `owner`, because the actions passed in capture the panel and must
// not outlive it. A button that is not set is skipped.
void onClick(const engine::Ref<engine::Button>& btn, engine::Component& owner,
             std::function<void()> action) {
    if (engine::Button* b = btn.get()) {
        b->onClick.subscribe([action = std::move(action)](engine::Unit) { action(); }).addTo(owner);
    }
}

std::string text(std::string_view id) {
    const MstMgr* mst = MstMgr::Instance();
    return mst ? mst->GetText(id) : MstMgr::NO_KEY_TEXT;
}

void tell(const std::string& textId) {
    if (ViewMgr* view = ViewMgr::Instance()) view->showMsgFromId(textId);
}

}  // namespace

void SettingPnlCtrl::awake() {
    // The index is cast straight to the enum, so the order of the buttons must match the order of
    // LangType, and below that of NotationType. It is captured by value, giving each button its
    // own number.
    for (int i = 0; i < 4; ++i) {
        onClick(langBtns[static_cast<std::size_t>(i)], *this,
                [this, i] { chooseLang(static_cast<LangType>(i)); });
    }
    for (int i = 0; i < 3; ++i) {
        onClick(notationBtns[static_cast<std::size_t>(i)], *this,
                [this, i] { chooseNotation(static_cast<NotationType>(i)); });
    }
    onClick(reminderBtn, *this, [this] { switchReminder(); });
    onClick(exportBtn, *this, [this] { exportCode(); });
    onClick(importBtn, *this, [this] { importCode(); });
    onClick(replaceBtn, *this, [this] { confirmImport(); });
    onClick(cancelBtn, *this, [this] { cancelImport(); });
    onClick(closeBtn, *this, [this] { closePnl(); });
    onClick(outsideBtn, *this, [this] { closePnl(); });
}

void SettingPnlCtrl::start() {
    redrawOnTextsChanged(*this, [this] { refresh(); });
}

void SettingPnlCtrl::setPnl() {
    bindSliders();
    refresh();
    PnlBase::setPnl();
}

void SettingPnlCtrl::initPnl() {
    cancelImport();
    PnlBase::initPnl();
}

void SettingPnlCtrl::bindSliders() {
    AudioMgr* audio = AudioMgr::Instance();
    if (!audio) return;
    // The flag is set only once an AudioMgr was found, so a panel opened without one tries to bind
    // again next time. The sliders' values are set on every opening.
    if (!slidersBound_) {
        slidersBound_ = true;
        audio->bindSliders(bgmSlider.get(), sfxSlider.get());
    }
    audio->setSliders();
}

void SettingPnlCtrl::refresh() {
    const MstMgr* mst = MstMgr::Instance();
    const LangType lang = mst ? mst->crntLang() : LangType::ja;
    const auto light = [this](const engine::Ref<engine::Button>& btn, bool chosen) {
        // Calling an empty std::function throws, so a panel without markChosen leaves the buttons'
        // look alone.
        if (engine::Button* b = btn.get(); b && markChosen) markChosen(*b, chosen);
    };
    for (std::size_t i = 0; i < langBtns.size(); ++i)
        light(langBtns[i], static_cast<int>(i) == static_cast<int>(lang));

    const NotationType notation = UtilityMgr::numberStyle().notation;
    const char* names[] = {"notation_letters", "notation_sci", "notation_native"};
    // Dereferenced without a test, which relies on kExampleAmount being plain digits.
    const engine::BigInt example = *engine::BigInt::parse(kExampleAmount);
    for (std::size_t i = 0; i < notationTexts.size(); ++i) {
        const auto each = static_cast<NotationType>(i);
        light(notationBtns[i], each == notation);
        if (engine::Label* label = notationTexts[i].get()) {
            // Each label shows the example in its own notation, not the one in force, so the three
            // forms can be compared before choosing.
            label->setText(text(names[i]) + "\n" +
                           UtilityMgr::ToReadableString(example, engine::NumberCulture::current(),
                                                        {each, lang}));
        }
    }

    SaveMgr* save = SaveMgr::Instance();
    // Without a SaveMgr the reminder is shown as on.
    const bool reminder = save ? save->loadReminderSetting() : true;
    light(reminderBtn, reminder);
    if (engine::Label* label = reminderText.get())
        label->setText(text(reminder ? "setting_on" : "setting_off"));
    if (engine::Label* label = versionText.get())
        label->setText(mst ? mst->GetTextFormat("setting_version", {version}) : version);
}

void SettingPnlCtrl::chooseLang(LangType lang) {
    if (MstMgr* mst = MstMgr::Instance()) mst->changeLang(lang);
    refresh();
}

void SettingPnlCtrl::chooseNotation(NotationType notation) {
    if (SaveMgr* save = SaveMgr::Instance()) save->saveNotationSetting(notation);
    // Every amount on the screen is written again in the new form.
    if (ViewMgr* view = ViewMgr::Instance()) view->refreshTexts();
    refresh();
}

void SettingPnlCtrl::switchReminder() {
    if (SaveMgr* save = SaveMgr::Instance())
        save->saveReminderSetting(!save->loadReminderSetting());
    refresh();
}

void SettingPnlCtrl::exportCode() {
    const std::string code = SaveTransfer::encode(SaveTransfer::current());
    const bool copied = engine::appOf(runtime()).clipboard().setText(code);
    // The log gets the length of the code, not the code itself.
    engine::Log::info("Save transfer: a code of " + std::to_string(code.size()) + " characters " +
                      (copied ? "copied" : "not copied") + " to the clipboard");
    tell(copied ? "transfer_exported" : "transfer_copy_failed");
}

// Nothing is saved here. Any result but Ok shows its message and returns before pending_ or the
// confirmation is touched.
void SettingPnlCtrl::importCode() {
    TransferProgress progress;
    const TransferResult result = SaveTransfer::decode(engine::appOf(runtime()).clipboard().text(),
                                                       MstMgr::Instance(), progress);
    switch (result) {
        case TransferResult::NoCode:
            tell("transfer_no_code");
            return;
        case TransferResult::Damaged:
            tell("transfer_bad_code");
            return;
        case TransferResult::Newer:
            tell("transfer_newer_code");
            return;
        case TransferResult::Ok:
            break;
    }
    // These lookups use at(), so they rely on an Ok result carrying entries for Money, Shard and
    // the planet kPlanetId.
    const auto amount = [&](ItemType type) {
        return UtilityMgr::ToReadableString(progress.items.at(type).num);
    };
    const std::string level = std::to_string(progress.plnts.at(DataMgr::kPlanetId).lv);
    if (engine::Label* label = confirmText.get()) {
        const MstMgr* mst = MstMgr::Instance();
        label->setText(
            mst ? mst->GetTextFormat("transfer_confirm",
                                     {amount(ItemType::Money), amount(ItemType::Shard), level})
                : MstMgr::NO_KEY_TEXT);
    }
    // Moved only now, because the amounts and the level above are read from `progress`.
    pending_ = std::move(progress);
    if (engine::Object* pnl = confirmPnl.get()) pnl->setActive(true);
}

void SettingPnlCtrl::confirmImport() {
    if (!pending_) return;
    // Tested before pending_ is taken, so without a SaveMgr the import stays pending.
    SaveMgr* save = SaveMgr::Instance();
    if (!save) return;
    const TransferProgress progress = std::move(*pending_);
    // Moving the value out leaves the optional engaged; the reset is what makes importPending
    // false and a second tap do nothing.
    pending_.reset();
    if (engine::Object* pnl = confirmPnl.get()) pnl->setActive(false);
    SaveTransfer::write(*save, progress);
    engine::Log::info(
        "Save transfer: the progress was replaced by a code; the one before is kept in " +
        SaveTransfer::BACKUP_SAVE_STR);
    // The time away is counted from now: the code's progress is not paid for this device's absence.
    save->saveGoBgAppTime();
    // Comes last, so the reload finds both the imported progress and the new time stamp in the
    // save.
    if (GameMgr* game = GameMgr::Instance()) game->reloadGame("transfer_imported");
}

// Serves the cancel button and the closing of the panel alike; with nothing pending it changes
// nothing.
void SettingPnlCtrl::cancelImport() {
    pending_.reset();
    if (engine::Object* pnl = confirmPnl.get()) pnl->setActive(false);
}

}  // namespace lumenhall
