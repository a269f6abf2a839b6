#include "board/ball.h"

void Ball::radius(int value) {
  _radius = value;
  UpdateTickRadius();
}

void Ball::UpdateTickRadius() {
  _TickRadius = _v > 0.0f ? static_cast<int>(static_cast<float>(_radius) * 0.5f / _v) : 0;
}

BlockBase* Ball::GetBlock(int i) const {
  if (_HashBlock == nullptr) return nullptr;
  if (BlockLink* next = (*_HashBlock)[i]) return next->_Content;
  return nullptr;
}
