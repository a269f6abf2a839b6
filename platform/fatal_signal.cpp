#include "platform/fatal_signal.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace fatal_signal {
namespace {

// The faults, and the other signals whose default is to end the program (a write to a closed
// pipe, a timer or a user signal nobody asked for, a limit reached): none is an ending the
// game chose. A signal the program was started with ignored stays ignored.
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL,  SIGPIPE, SIGSYS,
                            SIGTRAP, SIGXCPU, SIGXFSZ, SIGALRM, SIGUSR1, SIGUSR2};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Everything the handler needs, prepared beforehand: it may not allocate.
char g_temp[4096];
char g_final[4096];
char g_head[4096];
std::size_t g_headSize = 0;
std::uintptr_t g_base = 0;  // where the program is loaded
bool g_installed = false;
struct sigaction g_previous[kSignalCount];
alignas(16) char g_altStack[64 * 1024];
bool g_handled[kSignalCount] = {};
// What an uncaught exception said, for the report of the abort that follows it.
char g_uncaught[512];
std::terminate_handler g_previousTerminate = nullptr;
bool g_atExitRegistered = false;

// write may take only part of the data, so the loop goes on from the first unwritten byte; an
// error or a zero count ends it, so the handler cannot spin here.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void WriteText(int fd, const char* text) {
  WriteAll(fd, text, ::strlen(text));
}

// Digits come out lowest first and are then reversed: 31 yields 'f', '1' and prints as 0x1f. The
// do-while makes zero print as 0x0.
void WriteHex(int fd, std::uintptr_t value) {
  char buf[2 + 2 * sizeof value];
  int n = 0;
  char digits[2 * sizeof value];
  do {
    digits[n++] = "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value != 0);
  buf[0] = '0';
  buf[1] = 'x';
  for (int i = 0; i < n; ++i) buf[2 + i] = digits[n - 1 - i];
  WriteAll(fd, buf, static_cast<std::size_t>(2 + n));
}

const char* NameOf(int sig) {
  switch (sig) {
    case SIGPIPE:
      return "SIGPIPE";
    case SIGSYS:
      return "SIGSYS";
    case SIGTRAP:
      return "SIGTRAP";
    case SIGXCPU:
      return "SIGXCPU";
    case SIGXFSZ:
      return "SIGXFSZ";
    case SIGALRM:
      return "SIGALRM";
    case SIGUSR1:
      return "SIGUSR1";
    case SIGUSR2:
      return "SIGUSR2";
    case SIGSEGV:
      return "SIGSEGV";
    case SIGABRT:
      return "SIGABRT";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    default:
      return "signal";
  }
}

// Writes the report: "Exception: " followed by `what` (and `detail` when not empty).
void WriteReport(const char* what, const char* detail) {
  const int fd = ::open(g_temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    WriteAll(fd, g_head, g_headSize);
    WriteText(fd, "\nException: ");
    WriteText(fd, what);
    if (detail[0] != '\0') {
      WriteText(fd, " (");
      WriteText(fd, detail);
      WriteText(fd, ")");
    }
    WriteText(fd, "\nstack trace: ");
    void* frames[48];
    const int count = ::backtrace(frames, 48);
    for (int i = 0; i < count; ++i) {
      const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
      if (g_base != 0 && address >= g_base && address - g_base < (std::uintptr_t{1} << 30)) {
        WriteText(fd, "ninefold+");
        WriteHex(fd, address - g_base);
      } else {
        WriteHex(fd, address);
      }
      WriteText(fd, "\n");
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(g_temp, g_final);
  }
}

void OnFatalSignal(int sig) {
  char what[64] = "fatal signal ";
  ::strncat(what, NameOf(sig), sizeof what - ::strlen(what) - 1);
  WriteReport(what, sig == SIGABRT ? g_uncaught : "");
  // The handler was reset on entry: the signal, raised again, ends the program as it would
  // have without us.
  ::raise(sig);
}

// An exception nobody caught: its text goes into the report of the abort that follows.
void OnTerminate() {
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      ::snprintf(g_uncaught, sizeof g_uncaught, "uncaught exception: %s", x.what());
    } catch (...) {
      ::snprintf(g_uncaught, sizeof g_uncaught, "uncaught exception");
    }
  }
  std::abort();
}

// exit() called while the handlers are installed: a library ended the program (as Xlib does
// when the display connection breaks); the game itself ends by returning from main, after
// the handlers were put back.
void OnExit() {
  if (g_installed) WriteReport("the program was ended by a call to exit()", "");
}

// One byte is kept for the terminator: a 4096-byte buffer takes at most 4095 characters, and
// longer text is refused, not cut.
bool Copy(char* to, std::size_t capacity, const std::string& from) {
  if (from.size() + 1 > capacity) return false;
  ::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

}  // namespace

bool Install(const std::string& folder, const std::string& deviceDescription) {
  if (folder.empty()) return false;
  const std::string pid = std::to_string(::getpid());
  const std::string head = "device: " + deviceDescription;
  if (!Copy(g_temp, sizeof g_temp, folder + "/f-" + pid + ".txt.tmp-" + pid + "-0") ||
      !Copy(g_final, sizeof g_final, folder + "/f-" + pid + ".txt") ||
      !Copy(g_head, sizeof g_head, head))
    return false;
  g_headSize = head.size();
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&OnFatalSignal), &info) != 0)
    g_base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  // backtrace loads its unwinder on first use, which allocates: do it now, not in the handler.
  void* warm[2];
  ::backtrace(warm, 2);

  // A stack overflow leaves no stack for the handler: give it its own.
  stack_t alt{};
  alt.ss_sp = g_altStack;
  alt.ss_size = sizeof g_altStack;
  ::sigaltstack(&alt, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_installed) {
      if (g_handled[i]) ::sigaction(kSignals[i], &action, nullptr);
      continue;
    }
    ::sigaction(kSignals[i], nullptr, &g_previous[i]);
    g_handled[i] = g_previous[i].sa_handler != SIG_IGN;
    if (g_handled[i]) ::sigaction(kSignals[i], &action, nullptr);
  }
  if (!g_installed) g_previousTerminate = std::set_terminate(OnTerminate);
  if (!g_atExitRegistered) g_atExitRegistered = std::atexit(OnExit) == 0;
  g_uncaught[0] = '\0';
  g_installed = true;
  return true;
}

void Uninstall() {
  if (!g_installed) return;
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_handled[i]) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  }
  std::set_terminate(g_previousTerminate);
  g_installed = false;
}

}  // namespace fatal_signal

#endif  // the browser build has its own: fatal_signal_web.cpp
