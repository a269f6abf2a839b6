#pragma once
// Lays out one level from the difficulty curve: which tiles hold blocks, their codes and
// numbers, and the starting balls. Levels 1 to 3 put their blocks on the tutorial shot's
// path; a kind of special block is taught (several of it, nothing else new) in its teaching
// levels and mixed in afterwards.
#include <cstdint>

#include "session/lv_unit.h"
#include "tools/level_gen/curve.h"

struct LevelDraft {
  LvUnit unit;
  int balls = 0;
};

// Level `level` with its numbers scaled by `hpScale`; `salt` gives another layout of the
// same level. Deterministic in (curve, level, hpScale, salt); draws through engine::Random.
LevelDraft MakeLevel(const Curve& curve, int level, double hpScale, int salt);
