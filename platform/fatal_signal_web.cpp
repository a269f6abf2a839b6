// The browser build's fatal errors: a trap of the program or an error nobody caught is
// written by the page into its storage with the same report lines, and the next visit puts
// the report into the crash folder, where it is sent like any other.
#ifdef __EMSCRIPTEN__
#include "engine/web_page.h"
#include "platform/fatal_signal.h"

namespace fatal_signal {

bool Install(const std::string& folder, const std::string& deviceDescription) {
  if (folder.empty()) return false;
  engine::page::WatchForCrash(folder + "/f-page.txt", "device: " + deviceDescription);
  return true;
}

void Uninstall() {
  engine::page::WatchForCrash("", "");
}

}  // namespace fatal_signal
#endif
