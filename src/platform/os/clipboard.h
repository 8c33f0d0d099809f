// The system clipboard: the debug tools copy identifiers and revisions to it. The desktop writes
// through SDL; tests install a writer of their own to see what was copied.
#pragma once

#include <functional>
#include <string>

namespace platform::os {

using ClipboardWriter = std::function<void(const std::string& text)>;

// Puts `text` on the clipboard with the installed writer (SDL's until another is installed).
void set_clipboard_text(const std::string& text);
// Installs a writer; an empty one restores SDL's.
void set_clipboard_writer(ClipboardWriter writer);

} // namespace platform::os
