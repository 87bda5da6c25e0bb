/*
 * Builds a small economy world by hand and drives it at a fixed frame time. The constructor opens
 * the store, registers a scene whose builder creates the managers, loads it and steps one frame;
 * load() then has to run before the tables and the wallet are used.
 */
#include "tests/game/EconomyScene.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/economy/UtilityMgr.h"
#include "game/scenes/UiPanels.h"

namespace lumenhall::testing {

EconomyScene::EconomyScene(const std::filesystem::path& dataDir, const MasterData* master,
                           const std::string& systemLanguage) {
    std::string error;
    store_ = engine::SaveStore::open(dataDir, error);
    if (!store_) throw std::runtime_error("test data directory: " + error);
    runtime_ = std::make_unique<engine::Runtime>(1);
    // Set before the scene is loaded, so that the managers find the language in place when they
    // are created.
    runtime_->app().systemLanguage = systemLanguage;
    runtime_->scenes().registerScene("Economy", [this, master](engine::Scene& scene) {
        engine::Object& managers = scene.createObject("Managers");
        save_ = &scene.createObject("SaveMgr", &managers).addComponent<SaveMgr>();
        save_->store = store_.get();
        mst_ = &scene.createObject("MstMgr", &managers).addComponent<MstMgr>();
        if (master) mst_->setMasterData(*master);
        scene.createObject("UtilityMgr", &managers).addComponent<UtilityMgr>();
        data_ = &scene.createObject("DataMgr", &managers).addComponent<DataMgr>();
        view_ = &scene.createObject("ViewMgr", &managers).addComponent<ViewMgr>();
        buildUiPanels(scene, *view_);
    });
    runtime_->scenes().loadScene("Economy");
    runtime_->step(kFrame);
}

EconomyScene::~EconomyScene() {
    // SaveMgr holds a plain pointer to the store, so the runtime and its managers must go first.
    runtime_.reset();
}

void EconomyScene::load() {
    mst_->OnLoad();
    data_->OnLoad();
}

void EconomyScene::frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->step(kFrame);
}

}  // namespace lumenhall::testing
