#pragma once
// Master data lookup and localised texts.
// (Placeholder until the master data lands: every text is missing.)

#include <string>
#include <vector>

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class MstMgr : public SingletonBehaviour<MstMgr> {
public:
    void OnLoad() {}
    std::string GetText(const std::string& textId) const {
        (void)textId;
        return "NO TEXT";
    }
    std::string GetTextFormat(const std::string& textId,
                              const std::vector<std::string>& params) const {
        (void)params;
        return GetText(textId);
    }
};

}  // namespace lumenhall
