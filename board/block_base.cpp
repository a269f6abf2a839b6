#include "board/block_base.h"

bool BlockBase::Update(Ball& /*ball*/, Vector2& hitPos, Vector2& normal, float& overlap) {
  hitPos = {};
  normal = {};
  overlap = 0.0f;
  return false;
}
