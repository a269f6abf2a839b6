/*
 * Counts frame time down to call nextLevel and, separately, collects block codes in _ToolData,
 * which Add and Show share, to log those that _All lacks.
 */
#include "session/level_debug.h"

#include <algorithm>
#include <string>

#include "engine/clock.h"
#include "engine/context.h"
#include "engine/log.h"

std::vector<int> LevelDebug::_ToolData;
namespace {
// Each context lists the codes it met.
engine::ValueSlot<std::vector<int>> metSlot{LevelDebug::_ToolData};
}  // namespace
const std::vector<int> LevelDebug::_All = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19, 20, 21, 24};

void LevelDebug::Update() {
  Advance(static_cast<float>(engine::Clock::inst().DeltaTime()));
}

void LevelDebug::Advance(float frameSeconds) {
  _Time -= frameSeconds;
  // At exactly 0 the timer still waits. The restart sets 4 rather than adding it, so one long
  // frame causes one level change, not several.
  if (_Time >= 0.0f) return;
  _Time = 4.0f;
  if (nextLevel) nextLevel();
}

void LevelDebug::Add(int index) {
  if (std::find(_ToolData.begin(), _ToolData.end(), index) != _ToolData.end()) return;
  _ToolData.push_back(index);
  Show();
}

void LevelDebug::Show() {
  std::string line;
  for (int code : _ToolData) {
    if (std::find(_All.begin(), _All.end(), code) == _All.end()) line += std::to_string(code) + ",";
  }
  if (!line.empty()) engine::Log::Error(line);
}
