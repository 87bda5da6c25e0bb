#pragma once
// A runtime with one scene that holds what the economy needs (SaveMgr on a data directory,
// MstMgr with master data, DataMgr, ViewMgr with the interface's panels), loaded the way the start
// sequence loads them. Smaller than the whole game, for the wallet and formula tests.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/save/SaveStore.h"
#include "game/economy/DataMgr.h"
#include "game/master/MasterData.h"
#include "game/master/MstMgr.h"
#include "game/save/SaveMgr.h"
#include "game/ui/ViewMgr.h"
#include "tests/support/GameData.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace lumenhall::testing {

class EconomyScene {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    // `master` null leaves MstMgr without tables (the test sets them).
    EconomyScene(const std::filesystem::path& dataDir, const MasterData* master = &gameMaster(),
                 const std::string& systemLanguage = "en");
    ~EconomyScene();

    // MstMgr.OnLoad, then DataMgr.OnLoad, as the start sequence calls them.
    void load();
    void frames(int count);
    void seconds(double s) { frames(static_cast<int>(s * 30.0 + 0.5)); }

    engine::Runtime& runtime() { return *runtime_; }
    engine::SaveStore& store() { return *store_; }
    SaveMgr& save() { return *save_; }
    MstMgr& mst() { return *mst_; }
    DataMgr& data() { return *data_; }
    ViewMgr& view() { return *view_; }

private:
    std::unique_ptr<engine::SaveStore> store_;  // outlives the runtime, whose shutdown may save
    std::unique_ptr<engine::Runtime> runtime_;
    SaveMgr* save_ = nullptr;
    MstMgr* mst_ = nullptr;
    DataMgr* data_ = nullptr;
    ViewMgr* view_ = nullptr;
};

}  // namespace lumenhall::testing
