#include "ui/main_wnd_rules.h"

LevelItem LevelItemAt(int index, int sumLv, int openMaxLv, StarsOfLevel stars, const void* user) {
  LevelItem item;
  const int a = sumLv - index;
  // The remainder is taken of a non-negative number so that it stays in 0..9.
  const int r = ((a - 1) % 10 + 10) % 10;
  // In each block of ten positions the first five show their levels in reverse, so that the
  // rows of five alternate in direction.
  switch (r) {
    case 0:
      item.level = a + 4;
      item.dir = 1;
      break;
    case 1:
      item.level = a + 2;
      break;
    case 2:
      item.level = a;
      break;
    case 3:
      item.level = a - 2;
      break;
    case 4:
      item.level = a - 4;
      break;
    case 9:
      item.level = a;
      item.dir = 1;
      break;
    default:
      item.level = a;
      item.dir = 2;
      break;
  }
  if (item.level == openMaxLv) {
    item.lv = 0;
    item.lvType = 2;
    item.clickable = true;
  } else if (item.level > openMaxLv) {
    item.lv = 4;
    item.lvType = 0;
    item.clickable = false;
  } else {
    item.lv = stars != nullptr ? stars(item.level, user) : 0;
    item.lvType = 1;
    item.clickable = true;
  }
  return item;
}
