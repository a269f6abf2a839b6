#pragma once
// What a board object's picture shows: the state that the drawing of the board reads. The
// simulation only writes it; it never reads it back to decide anything.
#include <array>
#include <charconv>
#include <string_view>

#include "engine/vector2.h"

// The board container that pictures are added to; board coordinates are its local
// coordinates, and `origin` is where it stands on the screen.
struct BoardRoot {
  engine::Vector2 origin;
  // Local board coordinates to screen coordinates.
  engine::Vector2 LocalToGlobal(engine::Vector2 p) const { return p + origin; }
};

struct BoxPicture {
  std::string_view component;  // name of the component in the package "Game"
  const BoardRoot* parent = nullptr;
  bool visible = false;
  bool touchable = true;
  engine::Vector2 pos;  // board units
  float width = 0.0f;   // of the ring images of a ball (0: hidden)
  int colorPage = 0;    // page of the colour controller
  int hitPlays = 0;     // times the hit transition was started
  bool ringShown = false;
  std::array<char, 12> title{};  // the number label, no allocation

  // Writes `value` in decimal as the title.
  void SetTitle(int value) {
    auto result = std::to_chars(title.data(), title.data() + title.size() - 1, value);
    *result.ptr = '\0';
  }
  std::string_view Title() const { return title.data(); }
};
