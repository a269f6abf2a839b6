/*
 * Reaches the user's desktop through SDL for the clipboard, posix_spawnp for starting programs and
 * uname for the system's name and release. The process ids of started programs are kept in one
 * list under a mutex, which Spawn holds while it collects ended children and adds the new one.
 */
#include "engine/desktop.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <mutex>

#include "engine/log.h"

extern char** environ;

namespace engine::desktop {
namespace {

// The clipboard lives in SDL's video subsystem; start it once when nothing else has.
bool VideoReady() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Started programs are not waited for; each later start collects those that have ended, so
// that none stays a zombie for long.
std::mutex childrenMutex;
std::vector<pid_t> children;

void ReapChildren() {
  // waitpid answers 0 while the child runs, its id once it has been collected, and -1 when there
  // is no such child; the last two both drop the entry. The caller holds childrenMutex.
  std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool SetClipboardText(std::string_view text) {
  if (!VideoReady()) return false;
  return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

std::string ClipboardText() {
  if (!VideoReady() || !SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  std::string result = text != nullptr ? text : "";
  SDL_free(text);
  return result;
}

bool Spawn(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  std::lock_guard lock(childrenMutex);
  ReapChildren();
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow from `argv`, which outlives the call; the list must end with a null
  // pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    Log::Warning("desktop: cannot start " + argv[0]);
    return false;
  }
  children.push_back(pid);
  return true;
}

bool OpenAddress(const std::string& address) {
  return Spawn({"xdg-open", address});
}

std::string OsVersion() {
  utsname name{};
  if (uname(&name) != 0) return {};
  return std::string(name.sysname) + " " + name.release;
}

int OsMajorVersion() {
  utsname name{};
  if (uname(&name) != 0) return 0;
  const char* end = name.release + std::char_traits<char>::length(name.release);
  int major = 0;
  auto [ptr, ec] = std::from_chars(name.release, end, major);
  // Parsing stops at the first non-digit, so "6.1.0" gives 6; a release that starts with no digit
  // gives 0.
  return ec == std::errc() && ptr != name.release ? major : 0;
}

}  // namespace engine::desktop
