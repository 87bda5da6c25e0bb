#pragma once
// The master tables as loaded from the master-data directory (assets/master), owned for the
// whole run. MstMgr's maps point into these records, so a MasterData never moves or copies.
//
//   std::string error;
//   auto master = MasterData::load(assetDir / "master", error);
//   if (!master) { /* error: one line naming the file and the place in it */ }
//
// Errors name the file and the place: "<dir>/zodiac.json:12:7: syntax error: ..." when the
// JSON does not parse (line and column), "<dir>/zodiac.json: /items/3/bonusRate: expected an
// integer" when a value is wrong (a JSON pointer), "<dir>/text_ko.json: missing file".

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/master/MstAsset.h"

namespace lumenhall {

class MasterData {
public:
    // Reads zodiac.json, plnt.json, every plnt_sp_lv_<planet>.json and text_<lang>.json for
    // ja, en, zhtw and ko, and checks what the game relies on (unique ids, ascending special
    // levels, the first three constellations, the planet "normal"). Returns null with a
    // one-line `error` at the first problem.
    [[nodiscard]] static std::unique_ptr<MasterData> load(const std::filesystem::path& masterDir,
                                                          std::string& error);

    // The asset directory of this run: the installed one beside the binary, else
    // $LUMENHALL_ASSETS, else the source tree's assets/ the build was made from
    // (findAssetDirectory, which also tells which one it took).
    static std::filesystem::path assetDirectory();

    MasterData(const MasterData&) = delete;
    MasterData& operator=(const MasterData&) = delete;

    ZodiacMstAsset zodiacMstAsset;
    PlntMstAsset plntMstAsset;
    std::vector<PlntSpLvMstAsset> plntSpLvMstAssets;  // by file name
    std::vector<TextMstAsset> textMstAssets;          // ja, en, zhtw, ko

private:
    MasterData() = default;
};

}  // namespace lumenhall
