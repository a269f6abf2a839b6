/*
 * Prints log lines to stderr when their level is high enough and hands every line to the
 * subscribers, in the order they subscribed. All of it works on one process-wide state behind one
 * recursive mutex, so a subscriber may log, subscribe or unsubscribe from inside its own call.
 * Entries removed while a line is being handed out are only marked, and the outermost dispatch
 * erases them when it ends.
 */
#include "engine/log.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct Entry {
  int id = 0;
  LogSubscriber subscriber;
  bool removed = false;  // unsubscribed during a dispatch; erased when it ends
};

struct LogState {
  std::recursive_mutex mutex;
  // A deque keeps references stable when a subscriber subscribes another one mid-dispatch.
  std::deque<Entry> entries;
  int nextId = 1;
  int dispatchDepth = 0;
  bool needsCompaction = false;
  LogLevel echoLevel = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "[?] ";
}

// Needs the mutex held and no dispatch running: erasing moves entries, which would shift the
// indices that Write's loop is using.
void Compact(LogState& s) {
  std::erase_if(s.entries, [](const Entry& e) { return e.removed; });
  s.needsCompaction = false;
}

}  // namespace

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Relies on the levels being declared in rising order. With the echo level at Warning (1), an
  // Info line (0) is not printed but still reaches the subscribers.
  if (static_cast<int>(level) >= static_cast<int>(s.echoLevel)) {
    // One locked write per line so that lines never interleave.
    std::FILE* err = stderr;
    flockfile(err);
    std::fputs(Prefix(level), err);
    std::fwrite(message.data(), 1, message.size(), err);
    std::fputc('\n', err);
    funlockfile(err);
  }
  ++s.dispatchDepth;
  // Subscribers added during the dispatch see the next line, not this one.
  const std::size_t count = s.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!s.entries[i].removed) s.entries[i].subscriber(level, message);
  }
  --s.dispatchDepth;
  if (s.dispatchDepth == 0 && s.needsCompaction) Compact(s);
}

int Log::Subscribe(LogSubscriber subscriber) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (!subscriber) return 0;
  // Ids start at 1, so the 0 given back for an empty callable matches no entry.
  const int id = s.nextId++;
  s.entries.push_back(Entry{id, std::move(subscriber)});
  return id;
}

void Log::Unsubscribe(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (Entry& e : s.entries) {
    if (e.id == id && !e.removed) {
      // A subscriber may unsubscribe itself while it runs: keep the callable alive until
      // the dispatch is over.
      e.removed = true;
      s.needsCompaction = true;
      if (s.dispatchDepth == 0) Compact(s);
      return;
    }
  }
}

void Log::SetEchoLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echoLevel = level;
}

std::string Log::Quote(std::string_view text, std::size_t maxBytes) {
  std::size_t keep = text.size();
  if (keep > maxBytes) {
    // Steps back from a cut inside a UTF-8 character: for bytes 61 C3 A9 and a limit of 2, byte 2
    // is a continuation byte, so keep drops to 1 and the result is "a... (3 bytes)".
    keep = maxBytes;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(keep + 32);
  for (std::size_t i = 0; i < keep; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (keep < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine
