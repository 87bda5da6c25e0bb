#pragma once
// Background music and sound effects with saved volumes. The volumes live
// here and are saved in the settings file; playback comes with the audio.

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class AudioMgr : public SingletonBehaviour<AudioMgr> {
public:
    float bgmVol = 0.2f;  // 0..1
    float sfxVol = 0.4f;  // 0..1
    int crntBgmId = -1;   // the music asked for last; -1 before any

    void playBGM(int bgmId, bool force) {
        if (!force && bgmId == crntBgmId) return;
        crntBgmId = bgmId;
    }
};

}  // namespace lumenhall
