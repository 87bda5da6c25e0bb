#pragma once
// What the device tells the game and what the game asks of the device:
// pause/resume and quit notifications, frame rate, screen sleep, system language.

#include <memory>
#include <string>

#include "engine/core/Clipboard.h"
#include "engine/core/Signal.h"

namespace engine {

class ContentCache;

enum class SleepTimeout { SystemSetting, NeverSleep };

class Application {
public:
    // true when the app goes to the background, false when it comes back.
    Signal<bool> paused;
    // Raised once, just before the process ends.
    Signal<> quitting;

    int targetFrameRate = -1;  // frames per second; -1 is the platform default
    SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
    // The device's language as an ISO 639-1 code with an optional region ("ja", "zh-TW").
    std::string systemLanguage = "en";
    // Where the app keeps what it makes by code (pictures, sounds) from one start to the
    // next; none: everything is made anew.
    std::shared_ptr<const ContentCache> contentCache;

    bool isPaused() const { return paused_; }
    // Platform side: reports a change of the pause state (repeats are ignored).
    void setPaused(bool value) {
        if (value == paused_) return;
        paused_ = value;
        paused.emit(value);
    }

    // The device's clipboard: one of the process's own until a platform sets the system's.
    Clipboard& clipboard() { return *clipboard_; }
    void setClipboard(std::unique_ptr<Clipboard> clipboard) {
        clipboard_ = clipboard ? std::move(clipboard) : std::make_unique<MemoryClipboard>();
    }

    // Game side: ask the runtime to end the process after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    std::unique_ptr<Clipboard> clipboard_ = std::make_unique<MemoryClipboard>();
    bool paused_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
