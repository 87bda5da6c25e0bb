#include "game/core/AppInitMgr.h"

#include "engine/core/Log.h"
#include "engine/save/Preferences.h"

namespace lumenhall {

void AppInitMgr::AppInitialize(engine::Preferences& prefs) {
    if (prefs.hasKey(kZodiacKey)) return;
    prefs.setString(kZodiacKey, kZodiacDocument);
    prefs.setString(kPlntKey, kPlntDocument);
    prefs.setString(kItemKey, kItemDocument);
    // A failed save has logged its error and stays in memory for the next save; only a
    // written store is reported as initialised.
    if (prefs.save()) engine::Log::info("Preferences initialised with the first-run documents");
}

}  // namespace lumenhall
