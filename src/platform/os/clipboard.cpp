#include "platform/os/clipboard.h"

#include "platform/engine/log.h"

#include <SDL.h>

namespace platform::os {
namespace {

ClipboardWriter& writer() {
    static ClipboardWriter installed;
    return installed;
}

} // namespace

void set_clipboard_text(const std::string& text) {
    if (writer()) {
        writer()(text);
        return;
    }
    // Without a video system (a headless run before any window) SDL has no clipboard.
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log_error("os", std::string("the clipboard cannot be written: ") + SDL_GetError());
    }
}

void set_clipboard_writer(ClipboardWriter installed) {
    writer() = std::move(installed);
}

} // namespace platform::os
