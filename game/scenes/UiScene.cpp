// The "UI" scene: the interface managers. "Main" loads it alongside itself.

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/debug/DebugMgr.h"
#include "game/scenes/DebugUiBuilder.h"
#include "game/scenes/EntityTemplates.h"
#include "game/scenes/ExhibitMenuBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainMenuBuilder.h"
#include "game/scenes/MuseumMenuBuilder.h"
#include "game/scenes/PlntMenuBuilder.h"
#include "game/scenes/SettingPnlBuilder.h"
#include "game/scenes/UiPanels.h"
#include "game/scenes/ZodiacMenuBuilder.h"
#include "game/ui/CommonMenuPnlCtrl.h"
#include "game/ui/EntityMgr.h"
#include "game/ui/SettingPnlCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {

void buildUiScene(engine::Scene& scene, const GameEnvironment& /*env*/) {
    engine::Object& managers = scene.createObject("UiManagers");
    ViewMgr& view = scene.createObject("ViewMgr", &managers).addComponent<ViewMgr>();
    EntityMgr& entity = scene.createObject("EntityMgr", &managers).addComponent<EntityMgr>();
    DebugMgr& debug = scene.createObject("DebugMgr", &managers).addComponent<DebugMgr>();

    // The popups' screen root and the effects' parent; the camera is found when first needed.
    auto& popupRoot = scene.createObject("PopupRoot").addComponent<engine::Canvas>();
    entity.MainPopupRoot = &popupRoot.rectTransform();
    entity.VFX = &scene.createObject("VFX");
    entity.popupUITemplates = {popupTextUITemplate(), screenShardPopupTemplate()};
    entity.bubbleUITemplates = {bubbleUITemplate()};
    entity.fxTemplates = {fxTemplate()};

    // The panels, drawn over the popups.
    UiPanels panels = buildUiPanels(scene, view);
    buildMainMenu(*panels.topUiLayer, view);
    // Over the menus on the top UI's layer; the common menu's settings button opens it.
    SettingPnlCtrl& settings = buildSettingPnl(*panels.topUiLayer, view);
    if (auto* common = dynamic_cast<CommonMenuPnlCtrl*>(view.commonMenuPnl.get()))
        common->settingPnl = &settings.object();
    buildPlntMenu(*panels.menuLayer, view);
    buildZodiacMenu(*panels.menuLayer, view);
    buildMuseumMenu(*panels.menuLayer, view);
    buildExhibitMenu(*panels.menuLayer, view);
    buildDebugUi(panels.root->object(), debug);  // over everything else
    view.allUiRoots = {&popupRoot, panels.root};
}

}  // namespace lumenhall
