// What the browser offers in place of the desktop: its clipboard (or its share sheet where the
// clipboard cannot be written), opening an address in a new tab, and the browser's name.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/desktop.h"
#include "engine/log.h"

namespace engine::desktop {
namespace {

std::string g_clipboard;  // what this page put on the clipboard (reading it needs a prompt)

// clang-format off
EM_JS(int, JsCopy, (const char* text), {
  var t = UTF8ToString(text);
  var share = function () {
    if (navigator.share) navigator.share({ text: t }).catch(function () {});
  };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(t).catch(share);
    return 1;
  }
  if (navigator.share) {
    share();
    return 1;
  }
  return 0;
});
EM_JS(int, JsOpen, (const char* address), {
  var a = UTF8ToString(address);
  if (a.indexOf('mailto:') === 0) {
    window.location.href = a;
    return 1;
  }
  return window.open(a, '_blank', 'noopener') ? 1 : 0;
});
EM_JS(char*, JsBrowser, (), {
  var text = NF.browserName();
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

}  // namespace

bool SetClipboardText(std::string_view text) {
  g_clipboard.assign(text);
  return JsCopy(g_clipboard.c_str()) != 0;
}

std::string ClipboardText() {
  return g_clipboard;
}

bool Spawn(const std::vector<std::string>& argv) {
  // The one program the game starts is the desktop's opener of addresses.
  if (argv.size() == 2 && argv[0] == "xdg-open") return OpenAddress(argv[1]);
  Log::Warning("desktop: programs cannot be started from the browser");
  return false;
}

bool OpenAddress(const std::string& address) {
  return JsOpen(address.c_str()) != 0;
}

std::string OsVersion() {
  char* raw = JsBrowser();
  std::string text(raw);
  std::free(raw);
  return text;
}

int OsMajorVersion() {
  const std::string v = OsVersion();
  const std::size_t digits = v.find_last_of(' ');
  return digits == std::string::npos ? 0 : std::atoi(v.c_str() + digits + 1);
}

}  // namespace engine::desktop
