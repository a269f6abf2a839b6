#pragma once
// What the desktop itself offers a program: the clipboard, opening an address or a mail in the
// user's own applications, and the name of the operating system.
#include <string>
#include <string_view>
#include <vector>

namespace engine::desktop {

// Puts `text` on the system clipboard (through SDL's video subsystem); false when there is
// no clipboard to write to.
bool SetClipboardText(std::string_view text);
// The clipboard's text; empty when there is none.
std::string ClipboardText();

// Starts the program `argv[0]` (looked up on PATH) with exactly these arguments, without a
// shell, and does not wait for it. False, with one warning, when it cannot be started.
bool Spawn(const std::vector<std::string>& argv);

// Opens an address (https:, mailto:) with the desktop's handler: `xdg-open <address>`.
bool OpenAddress(const std::string& address);

// The operating system's name and release, e.g. "Linux 6.1.0-18-amd64".
std::string OsVersion();
// The release's major version number (6 for "6.1.0"); 0 when it cannot be read.
int OsMajorVersion();

}  // namespace engine::desktop
