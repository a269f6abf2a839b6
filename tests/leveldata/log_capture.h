/*
 * Subscribes to the engine log when built and unsubscribes when destroyed, collecting Error
 * messages in arrival order; copying is deleted, since the subscription captures `this`.
 */
#pragma once
// Collects the error lines written while it lives.
#include <string>
#include <vector>

#include "engine/log.h"

class ErrorLines {
 public:
  ErrorLines() {
    id_ = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view msg) {
      if (level == engine::LogLevel::Error) lines.emplace_back(msg);
    });
  }
  ~ErrorLines() { engine::Log::Unsubscribe(id_); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

  std::vector<std::string> lines;

 private:
  int id_ = 0;
};
