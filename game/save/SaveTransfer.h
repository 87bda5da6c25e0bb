#pragma once
// The player's whole progress as one line of text, to carry it to another device: the
// wallet, the planets, the constellations and the tutorial step.
//
//   LUMENHALL:1:<the progress as JSON, in base64>:<CRC-32 of that JSON, 8 hex digits>
//
// The name tells a code of this game from any other text, the number is the format's
// version, and the CRC catches a code cut short or mistyped. A code is read whole and
// checked (the format, the CRC, every record against the master data) before anything
// is touched; it is not a secret and proves nothing about where it came from.

#include <map>
#include <string>
#include <string_view>

#include "game/core/Enums.h"
#include "game/economy/MyItem.h"
#include "game/economy/MyPlnt.h"
#include "game/economy/MyZodiac.h"
#include "game/economy/OrderedMap.h"

namespace lumenhall {

class MstMgr;
class SaveMgr;

struct TransferProgress {
    std::map<ItemType, MyItem> items;
    std::map<std::string, MyPlnt> plnts;
    OrderedMap<std::string, MyZodiac> zodiacs;
    int tutorialFlag = 0;
    int tutorialBackFlag = 0;
};

enum class TransferResult {
    Ok,
    NoCode,   // nothing that looks like one of this game's codes
    Damaged,  // this game's, but cut short, changed or not a progress this game can hold
    Newer,    // made by a newer version of the game
};

class SaveTransfer {
public:
    static constexpr std::string_view kMagic = "LUMENHALL";
    static constexpr int kVersion = 1;
    // Where the progress replaced by an import is kept, as a code of its own.
    static inline const std::string BACKUP_SAVE_STR = "transferBackup";

    static std::string encode(const TransferProgress& progress);
    // Reads `code` (surrounding blanks allowed) into `out`; `mst`, when given, must know every
    // planet and constellation, and each planet's level must be within its range. `out` is
    // written only when the result is Ok.
    static TransferResult decode(std::string_view code, const MstMgr* mst, TransferProgress& out);

    // What the running game holds now (DataMgr, MuseumMgr).
    static TransferProgress current();
    // Keeps the current progress under BACKUP_SAVE_STR, then writes `progress` over the wallet,
    // the planets, the constellations and every slot, all in one change. The running game
    // still shows the old progress: the caller loads the scenes again.
    static void write(SaveMgr& save, const TransferProgress& progress);

    static std::uint32_t crc32(std::string_view bytes);
};

}  // namespace lumenhall
