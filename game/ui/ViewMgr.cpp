/*
 * Passes requests for the interface on to the panels and skips a panel that is not wired. Texts
 * named by id are looked up in MstMgr first, then take the same path as finished strings. Amounts
 * come from DataMgr, are added to a short history and go to the currency bar if there is one.
 * OnLoad fills the texts and subscribes to language changes; each change runs refreshTexts, which
 * ends by telling the panels to redraw their own.
 */
#include "game/ui/ViewMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/camera/CameraMgr.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/save/SaveMgr.h"
#include "game/ui/CurrencyPnlCtrl.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/MissionPnlCtrl.h"
#include "game/ui/MsgPnlCtrl.h"
#include "game/ui/PnlBase.h"

namespace lumenhall {
namespace {

// Appends, dropping the oldest texts once the list is twice the kept length,
// so the cost stays constant per text.
void remember(std::vector<std::string>& texts, std::string text) {
    texts.push_back(std::move(text));
    // With 128 kept, the list grows to 256, then loses its oldest 128 and grows again. One erase
    // thus serves 128 appends, and the list may hold up to 255 texts between calls.
    if (texts.size() >= 2 * ViewMgr::kRecentTexts) {
        texts.erase(texts.begin(),
                    texts.end() - static_cast<std::ptrdiff_t>(ViewMgr::kRecentTexts));
    }
}

void setPnl(const engine::Ref<PnlBase>& pnl, bool isOn) {
    if (PnlBase* p = pnl.get()) p->setPnl(isOn);
}

}  // namespace

// Subscribes once, at the time of the call: without a ViewMgr nothing is set up and nothing tries
// again later. A hidden panel misses the redraw, so it has to write its texts itself when it
// opens.
void redrawOnTextsChanged(PnlBase& pnl, std::function<void()> redraw) {
    ViewMgr* view = ViewMgr::Instance();
    if (!view) return;
    view->OnTextsChanged()
        .subscribe([&pnl, redraw = std::move(redraw)](engine::Unit) {
            if (pnl.IsActive()) redraw();
        })
        .addTo(pnl);
}

void ViewMgr::start() {
    // The UI scene's roots are drawn and hit-tested through the main scene's UI camera.
    if (!allUiRoots.empty()) {
        CameraMgr* cameras = CameraMgr::Instance();
        // Without a CameraMgr the roots get a null event camera in place of the one they had.
        engine::Camera* mainUICam = cameras ? cameras->mainUICam.get() : nullptr;
        for (const engine::Ref<engine::Canvas>& root : allUiRoots) {
            if (engine::Canvas* canvas = root.get()) canvas->eventCamera = mainUICam;
        }
    }
    if (engine::Camera* own = uiCam.get()) own->object().destroy();
}

void ViewMgr::OnLoad() {
    updateMoneyText();
    updateShardText();
    fillFixedLabels();
    MstMgr* mst = MstMgr::Instance();
    // Records the language the labels were just filled in; refreshTexts needs it to recognise the
    // texts on screen after a switch.
    if (mst) textsLang_ = mst->crntLang();
    // The flag keeps a second OnLoad from subscribing again, which would run refreshTexts twice
    // for each switch.
    if (mst && !listensToLang_) {
        listensToLang_ = true;
        mst->OnLangChanged().subscribe([this](LangType) { refreshTexts(); }).addTo(*this);
    }
}

void ViewMgr::refreshTexts() {
    updateMoneyText();
    updateShardText();
    fillFixedLabels();
    // The message, the dialog and the goal were handed finished texts: each is written anew
    // from the text it was made of.
    const MstMgr* mst = MstMgr::Instance();
    engine::Label* shown[] = {
        msgPnl ? msgPnl->msgText.get() : nullptr,
        dialogPnl ? dialogPnl->dialogText.get() : nullptr,
        missionPnl ? missionPnl->missionText.get() : nullptr,
    };
    for (engine::Label* label : shown) {
        if (!label || !mst) continue;
        // textsLang_ still names the old language here, the one the label's text is written in.
        // When no translation comes back, the label keeps its text.
        if (auto text = mst->translateShown(label->text(), textsLang_)) label->setText(*text);
    }
    // Moves on only after the loop, since the lookups above need the old value. The push comes
    // last, so panels redraw once the manager's own labels are done.
    if (mst) textsLang_ = mst->crntLang();
    textsChangedSbj.push();
}

void ViewMgr::fillFixedLabels() {
    const MstMgr* mst = MstMgr::Instance();
    const SaveMgr* save = SaveMgr::Instance();
    // The saved language wins, then the master data's current one, then Japanese when neither
    // manager exists.
    const LangType lang = save ? save->crntLang : mst ? mst->crntLang() : LangType::ja;
    for (std::size_t i = 0; i < uITextInfos.size(); ++i) {
        const UITextInfo& info = uITextInfos[i];
        engine::Label* label = info.textLabel.get();
        if (!label) continue;
        // A language's spacing applies over the label's own, never over another language's.
        if (baseCharSpacing_.size() <= i) baseCharSpacing_.resize(i + 1, label->characterSpacing);
        label->characterSpacing = baseCharSpacing_[i];
        label->setText(mst ? mst->GetText(info.textId) : MstMgr::NO_KEY_TEXT);
        for (const UITextOption& option : info.langOptionList) {
            // The first option for the language decides, even when it sets no spacing; later ones
            // for the same language are not read.
            if (option.langType != lang) continue;
            if (option.isSpcialCharSpace) label->characterSpacing = option.spcialCharSpace;
            break;
        }
    }
}

// ---- menus ----

void ViewMgr::setMenuUI(MenuType menuType) {
    setPnl(commonMenuPnl, false);
    crntMenu = menuType;
    // Replaces the slide-out just started, so the common menu ends shown.
    if (menuType == MenuType::None) setPnl(commonMenuPnl, true);
    setPnl(zodiacMenuPnl, menuType == MenuType::Zodiac);
    setPnl(plntMenuPnl, menuType == MenuType::Plnt);
    setPnl(museumMenuPnl, menuType == MenuType::Museum);
    setPnl(exhibitMenuPnl, menuType == MenuType::Exhibit);
}

// ---- messages, dialogs, the goal ----

// Headless runs have no screen: the log tells what the player is told.
void ViewMgr::showMsg(const std::string& str) {
    engine::Log::info("message: " + str);
    if (MsgPnlCtrl* pnl = msgPnl.get()) pnl->setPnl(str, kMsgLifeSec, 0);
}

void ViewMgr::showMsgFromId(const std::string& textId) {
    const MstMgr* mst = MstMgr::Instance();
    showMsg(mst ? mst->GetText(textId) : MstMgr::NO_KEY_TEXT);
}

void ViewMgr::showMsgFromIdFormat(const std::string& textId,
                                  const std::vector<std::string>& param) {
    const MstMgr* mst = MstMgr::Instance();
    showMsg(mst ? mst->GetTextFormat(textId, param) : MstMgr::NO_KEY_TEXT);
}

void ViewMgr::showDialog(const std::string& str, std::function<void()> callback) {
    engine::Log::info("dialog: " + str);
    // Without a dialog panel the callback is dropped and never runs, so nothing essential may
    // depend on it in a headless run.
    if (DialogPnlCtrl* pnl = dialogPnl.get()) pnl->setPnl(str, std::move(callback));
}

void ViewMgr::showDialogFromId(const std::string& textId, std::function<void()> callback) {
    const MstMgr* mst = MstMgr::Instance();
    showDialog(mst ? mst->GetText(textId) : MstMgr::NO_KEY_TEXT, std::move(callback));
}

void ViewMgr::showDialogFromIdFormat(const std::string& textId,
                                     const std::vector<std::string>& param) {
    const MstMgr* mst = MstMgr::Instance();
    showDialog(mst ? mst->GetTextFormat(textId, param) : MstMgr::NO_KEY_TEXT, nullptr);
}

void ViewMgr::showMissionPnl(const std::string& mission) {
    if (MissionPnlCtrl* pnl = missionPnl.get()) pnl->setPnl(mission);
}

void ViewMgr::hideMissionPnl() {
    if (MissionPnlCtrl* pnl = missionPnl.get()) pnl->closePnl();
}

// ---- the currency labels ----

CurrencyPnlCtrl* ViewMgr::currencyBar() const {
    // The cast gives null both for an unset panel and for one of another type, which is why
    // callers test the result.
    return dynamic_cast<CurrencyPnlCtrl*>(currencyPnl.get());
}

void ViewMgr::updateMoneyText() {
    const DataMgr* data = DataMgr::Instance();
    if (!data) return;
    setMoneyLabel(data->getMoneyString(false));
    const std::string gain = data->getMoneyGainString();
    remember(moneyGainTexts, gain);
    if (CurrencyPnlCtrl* bar = currencyBar()) bar->updateMoneyGainText(gain);
}

// Adds to the same history as updateMoneyText, so while the amount counts up its steps push older
// texts out.
void ViewMgr::updateMoneyTextForDisp() {
    if (const DataMgr* data = DataMgr::Instance()) setMoneyLabel(data->getMoneyString(true));
}

void ViewMgr::updateShardText() {
    const DataMgr* data = DataMgr::Instance();
    if (!data) return;
    setShardLabel(data->getShardString(false));
    const std::string gain = data->getShardGainString();
    remember(shardGainTexts, gain);
    if (CurrencyPnlCtrl* bar = currencyBar()) bar->updateShardGainText(gain);
}

void ViewMgr::updateShardTextForDisp() {
    if (const DataMgr* data = DataMgr::Instance()) setShardLabel(data->getShardString(true));
}

void ViewMgr::setMoneyLabel(const std::string& amount) {
    // Remembered before the bar is looked up, so the history also fills when no bar exists.
    remember(moneyTexts, amount);
    if (CurrencyPnlCtrl* bar = currencyBar()) bar->updateMoneyText(amount);
}

void ViewMgr::setShardLabel(const std::string& amount) {
    remember(shardTexts, amount);
    if (CurrencyPnlCtrl* bar = currencyBar()) bar->updateShardText(amount);
}

// ---- the top UI ----

void ViewMgr::showTopUI(bool isOn) {
    setPnl(mainMenuPnl, isOn);
    setPnl(commonMenuPnl, isOn);
    setPnl(currencyPnl, isOn);
}

void ViewMgr::setNonOperationFlag(bool nonOperation) {
    // Returns before the flag is stored, so a value sent while a menu is open is lost, not applied
    // when it closes. Otherwise the slide runs again even for an unchanged value.
    if (MenuIsOpen()) return;
    isNonOperation = nonOperation;
    showTopUI(!nonOperation);
}

}  // namespace lumenhall
