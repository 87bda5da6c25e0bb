#pragma once
// First-run set-up, once per launch: writes the default player documents into
// the preference store on the first launch of an installation. Nothing in the
// game reads them back; the player's progress lives in the save files.

#include <string_view>

namespace engine {
class Preferences;
}

namespace lumenhall {

class AppInitMgr {
public:
    static constexpr std::string_view kZodiacKey = "my_zodiac";
    static constexpr std::string_view kPlntKey = "my_plnt";
    static constexpr std::string_view kItemKey = "my_item";

    // The documents, in the shapes of the player records (the items in the wallet record's
    // JSON form): no constellation, planet "normal" at level 1, no money and no shards.
    static constexpr std::string_view kZodiacDocument = R"({"items":[]})";
    static constexpr std::string_view kPlntDocument = R"({"items":[{"id":"normal", "lv":1}]})";
    static constexpr std::string_view kItemDocument =
        R"({"items":[{"type":0, "num":"0"}, {"type":1, "num":"0"}]})";

    // Writes and saves the three documents unless "my_zodiac" is already there.
    static void AppInitialize(engine::Preferences& prefs);
};

}  // namespace lumenhall
