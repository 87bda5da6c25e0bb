#pragma once
// The settings panel, opened by the common menu's settings button through GameMgr and
// closed by its close button or a tap beside it: the music and effect volumes (applied
// while a slider is dragged, saved when it is let go), the language (the texts and the
// face change at once), the number notation, the comeback reminder, the save transfer
// (export the progress to the clipboard as a code; import one, checked first and
// confirmed, the progress it replaces kept as a backup) and the version.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/Enums.h"
#include "game/save/SaveTransfer.h"
#include "game/ui/PnlBase.h"

namespace engine {
class Button;
class Image;
class Label;
class Object;
class Slider;
}  // namespace engine

namespace lumenhall {

class SettingPnlCtrl : public PnlBase {
public:
    using PnlBase::setPnl;

    engine::Ref<engine::Slider> bgmSlider;
    engine::Ref<engine::Slider> sfxSlider;
    std::array<engine::Ref<engine::Button>, 4> langBtns;  // by LangType

    std::array<engine::Ref<engine::Button>, 3> notationBtns;  // by NotationType
    std::array<engine::Ref<engine::Label>, 3> notationTexts;  // the name and an example amount
    engine::Ref<engine::Button> reminderBtn;
    engine::Ref<engine::Label> reminderText;
    engine::Ref<engine::Button> exportBtn;
    engine::Ref<engine::Button> importBtn;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> outsideBtn;  // the dimmed screen around the panel
    engine::Ref<engine::Label> versionText;
    engine::Ref<engine::Object> confirmPnl;  // asks before an import replaces the progress
    engine::Ref<engine::Label> confirmText;
    engine::Ref<engine::Button> replaceBtn;
    engine::Ref<engine::Button> cancelBtn;
    std::string version;  // the game's version, shown as it is
    // Shows a button as the option in force or not (the scene's look).
    std::function<void(engine::Button& btn, bool chosen)> markChosen;

    // The amount the notation buttons show as their example.
    static inline const std::string kExampleAmount = "123456789";

    // Refreshes every control from the settings, then shows the panel.
    void setPnl() override;
    // Drops a pending import and hides the panel.
    void initPnl() override;

    void chooseLang(LangType lang);
    void chooseNotation(NotationType notation);
    void switchReminder();
    // The progress as a code on the clipboard, with a message either way.
    void exportCode();
    // Reads the clipboard's code; a good one is shown for confirmation, any other is told.
    void importCode();
    // Keeps the current progress as a backup, writes the pending code's and loads the game
    // again on it.
    void confirmImport();
    void cancelImport();
    bool importPending() const { return pending_.has_value(); }

    void refresh();

protected:
    // The buttons are bound as soon as the panel exists, though it starts hidden.
    void awake() override;
    void start() override;

private:
    void bindSliders();

    std::optional<TransferProgress> pending_;
    bool slidersBound_ = false;
};

}  // namespace lumenhall
