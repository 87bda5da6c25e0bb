#pragma once
// The device's clipboard, for text the player carries to another app or device (the save
// transfer code). The runtime starts with one of its own that only this process sees, as a
// headless run has no device; a platform replaces it with the system's (SdlClipboard).

#include <memory>
#include <string>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the device would not take the text.
    virtual bool setText(const std::string& text) = 0;
    // What the clipboard holds as text; empty when it holds none.
    virtual std::string text() const = 0;
};

// A clipboard inside the process.
class MemoryClipboard : public Clipboard {
public:
    bool setText(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::string text() const override { return text_; }

private:
    std::string text_;
};

}  // namespace engine
