/*
 * Lays out square blocks from their anchor and leaves hit points and moves to the base class.
 */
#include "board/zfx_block.h"

void ZfxBlock::InitBians() {
  const Vector2 P = _Pos;
  _Points.clear();
  for (Vector2 d : {Vector2{1, 1}, Vector2{67, 1}, Vector2{67, 67}, Vector2{1, 67}}) {
    _Points.push_back(P - d);
  }
  _Centroid = P - Vector2{34, 34};
  BlockBase::InitBians();
}

bool ZfxBlock::DownBoxing(short _index) {
  if (Fixed()) return false;
  return HPBlock::DownBoxing(_index);
}

// A level number of 3 is passed on as 6.
BlockBase* ZfxBlockDouble::SetValue(int _num, int _index) {
  return HPBlock::SetValue(2 * _num, _index);
}
