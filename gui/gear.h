#pragma once
// Gears: per-page values of a child's property, switched by a controller of its parent.
#include <string>
#include <vector>

#include "engine/canvas_color.h"

namespace gui {

enum class GearType {
  Display,  // shown on the listed pages only
  XY,       // position (a, b)
  Size,     // size (a, b)
  Color,    // colour
  Text,     // text or title
  Icon,     // icon address
  Look,     // alpha a, rotation b (degrees), greyed when c > 0
};

struct GearValue {
  bool set = false;  // whether the page has a value (else the fallback applies)
  float a = 0, b = 0, c = 0;
  engine::Color color;
  std::string text;
};

struct Gear {
  GearType type = GearType::Display;
  std::string controller;        // name of a controller of the parent component
  std::vector<GearValue> pages;  // indexed by page; may be shorter than the page list
  GearValue fallback;            // for pages without a value (Display: hidden)
};

}  // namespace gui
