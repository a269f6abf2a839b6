#pragma once
// The log: info, warning and error lines, printed to stderr and handed to subscribers.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSubscriber = std::function<void(LogLevel, std::string_view message)>;

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Adds a subscriber; returns an id for Unsubscribe.
  static int Subscribe(LogSubscriber subscriber);
  static void Unsubscribe(int id);

  // Lines at or above this level are echoed to stderr (Info by default; tests may raise it).
  static void SetEchoLevel(LogLevel level);

  // Text from outside made fit for a log line: control bytes (a terminal's escape sequences,
  // line breaks) written as \xNN, and cut after `maxBytes` (on a character boundary) with a
  // note of the whole length.
  static std::string Quote(std::string_view text, std::size_t maxBytes = 200);
};

}  // namespace engine
