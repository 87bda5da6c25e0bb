/*
 * Turns the player's progress into a text code that can be carried to another installation, and
 * back again. encode writes the progress as JSON and joins a magic word, a version, the Base64
 * text and a checksum with colons; decode undoes these steps in reverse and lets fits judge the
 * values before handing anything out. current gathers the progress from the live managers, and
 * write stores a given progress together with a code of what it replaces. decode and write are
 * separate steps, so a caller can examine a decoded progress before any file changes.
 */
#include "game/save/SaveTransfer.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/save/SaveMgr.h"

namespace lumenhall {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes are packed into 24 bits and cut into four 6-bit indexes. "Hi" packs to
        // 0x486900, giving indexes 18, 6 and 36 and one pad: "SGk=". The casts to unsigned char
        // matter because a negative char would set bits above its own byte.
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

// Strict: whole groups of four, padding only at the end; anything else is none.
std::optional<std::string> fromBase64(std::string_view text) {
    // Empty text is refused as well, since a code always carries a payload.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            // Padding counts only in the third or fourth place of the last group. Anywhere else
            // '=' falls through to value(), which gives -1, and the text is refused.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // data after padding
            v[k] = value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const std::uint32_t n =
            (static_cast<std::uint32_t>(v[0]) << 18) | (static_cast<std::uint32_t>(v[1]) << 12) |
            (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
        out += static_cast<char>((n >> 16) & 0xFF);
        // Each pad stands for one byte that was not there: "SGk=" has one, so two bytes come out.
        if (padding < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

std::string hex8(std::uint32_t value) {
    // Eight digits and the terminator. Leading zeros are kept because decode insists on exactly
    // eight characters.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", value);
    return buf;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // For the last piece end is npos, and substr cuts the oversized length to what remains.
        // Empty pieces are kept, and there is at least one piece even for empty text, so decode
        // may call front().
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A progress this game can hold: both currencies, never negative; known planets at a level
// of their range, "normal" among them; known constellations, each once.
bool fits(const TransferProgress& p, const MstMgr* mst) {
    for (ItemType type : {ItemType::Money, ItemType::Shard}) {
        auto it = p.items.find(type);
        if (it == p.items.end() || it->second.type != type || it->second.num < 0) return false;
    }
    // The loop above found both currencies, so a size of 2 rules out any further item type.
    if (p.items.size() != 2 || !p.plnts.contains(DataMgr::kPlanetId)) return false;
    for (const auto& [id, plnt] : p.plnts) {
        // Each map key must agree with the id inside its entry, or lookups by key and by id would
        // name different planets.
        if (plnt.id != id || plnt.lv < 1) return false;
        // Without master data the known-id and top-level tests are skipped. With it, contains()
        // comes first so that GetPlntData is asked only about planets that exist.
        if (mst && (!mst->plntMstMap.contains(id) || plnt.lv > mst->GetPlntData(id).maxLv))
            return false;
    }
    for (const auto& [id, zodiac] : p.zodiacs) {
        if (zodiac.id != id || (mst && !mst->zodiacMstMap.contains(id))) return false;
    }
    return p.tutorialFlag >= 0 && p.tutorialBackFlag >= 0;
}

}  // namespace

std::uint32_t SaveTransfer::crc32(std::string_view bytes) {
    // Built once, on the first call: entry i is the remainder of the single byte i, which lets the
    // loop below take a whole byte per step.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    // This is the common reflected CRC-32, with the register inverted at start and end;
    // "123456789" gives cbf43926.
    return crc ^ 0xFFFFFFFFu;
}

std::string SaveTransfer::encode(const TransferProgress& progress) {
    const nlohmann::json doc{{"myItem", progress.items},
                             {"MyPlnt", progress.plnts},
                             {"myZodiac", progress.zodiacs},
                             {"crntTutorialFlag", progress.tutorialFlag},
                             {"crntTutorialBackFlag", progress.tutorialBackFlag}};
    const std::string payload = doc.dump();
    // Base64 has no colon, so the code splits back into exactly four parts. The checksum is taken
    // over the JSON, not over its Base64 form.
    return std::string(kMagic) + ":" + std::to_string(kVersion) + ":" + toBase64(payload) + ":" +
           hex8(crc32(payload));
}

TransferResult SaveTransfer::decode(std::string_view code, const MstMgr* mst,
                                    TransferProgress& out) {
    const std::size_t first = code.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return TransferResult::NoCode;
    // Spaces and line ends picked up around a pasted code are dropped; inside the payload they
    // make it Damaged.
    code = code.substr(first, code.find_last_not_of(" \t\r\n") - first + 1);
    const std::vector<std::string_view> parts = split(code, ':');
    if (parts.front() != kMagic) return TransferResult::NoCode;
    if (parts.size() != 4) return TransferResult::Damaged;
    const std::string_view version = parts[1];
    // At most six digits, so std::stoi below can neither overflow nor meet a character it cannot
    // read.
    if (version.empty() || version.size() > 6 ||
        version.find_first_not_of("0123456789") != std::string_view::npos)
        return TransferResult::Damaged;
    // Judged before the payload is touched, since a newer version may lay it out differently.
    if (std::stoi(std::string(version)) > kVersion) return TransferResult::Newer;
    if (std::stoi(std::string(version)) != kVersion) return TransferResult::Damaged;

    const std::optional<std::string> payload = fromBase64(parts[2]);
    // The checksum is compared as lowercase text, so an uppercase one does not match.
    if (!payload || parts[3].size() != 8 || hex8(crc32(*payload)) != parts[3])
        return TransferResult::Damaged;
    // Filled apart from out, which therefore keeps its old contents unless the result is Ok.
    TransferProgress read;
    try {
        // Broken JSON, a missing key or a value of the wrong type all throw here and end as
        // Damaged.
        const nlohmann::json doc = nlohmann::json::parse(*payload);
        doc.at("myItem").get_to(read.items);
        doc.at("MyPlnt").get_to(read.plnts);
        doc.at("myZodiac").get_to(read.zodiacs);
        doc.at("crntTutorialFlag").get_to(read.tutorialFlag);
        doc.at("crntTutorialBackFlag").get_to(read.tutorialBackFlag);
    } catch (const std::exception&) {
        return TransferResult::Damaged;
    }
    if (!fits(read, mst)) return TransferResult::Damaged;
    out = std::move(read);
    return TransferResult::Ok;
}

TransferProgress SaveTransfer::current() {
    TransferProgress p;
    // Where a manager is absent, its part keeps the defaults of TransferProgress.
    if (const DataMgr* data = DataMgr::Instance()) {
        p.items = data->myItemMap;
        p.plnts = data->myPlntMap;
        p.zodiacs = data->myZodiacMap;
    }
    if (const MuseumMgr* museum = MuseumMgr::Instance()) {
        p.tutorialFlag = museum->crntTutorialFlag;
        p.tutorialBackFlag = museum->crntTutorialBackFlag;
    }
    return p;
}

void SaveTransfer::write(SaveMgr& save, const TransferProgress& progress) {
    // Encoded before anything is saved and stored in the same change, so the backup and the new
    // progress reach the disk together. Only files are written here; the live managers keep their
    // present values.
    const std::string backup = encode(current());
    save.saveTogether([&] {
        save.save(BACKUP_SAVE_STR, backup);
        save.save(DataMgr::ITEM_SAVE_STR, progress.items);
        save.save(DataMgr::PLNT_SAVE_STR, progress.plnts);
        save.save(DataMgr::ZODIAC_SAVE_STR, progress.zodiacs);
        const std::int64_t now = save.tGetCrntTime();
        // All three slots get the same flags and stamp, so no older slot can win in loadLatest and
        // bring back the previous tutorial progress.
        for (const std::string& slot : save.saveTags) {
            save.tSaveCommonData(slot, "crntTutorialFlag", progress.tutorialFlag);
            save.tSaveCommonData(slot, "crntTutorialBackFlag", progress.tutorialBackFlag);
            save.tSaveCommonData(slot, "timeStamp", now);
        }
    });
}

}  // namespace lumenhall
