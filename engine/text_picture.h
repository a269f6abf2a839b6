#pragma once
// Engine-only: the picture a text layout keeps of itself once drawn with an outline, so that a
// label that does not change is composited from pixels instead of being turned into glyph paths
// and stroked on every frame. The canvas fills and reads it; the layout frees it.
#include <cstdint>

namespace engine {

struct TextPicture {
  // What the picture was drawn for; any difference draws it anew.
  struct Key {
    unsigned serial = 0;  // the layout's change count (pango's serial)
    double scaleX = 0, scaleY = 0;
    double fracX = 0, fracY = 0;  // sub-pixel offset of the text's origin on the device
    std::uint32_t fill = 0, outline = 0;
    float outlineWidth = 0;
    bool operator==(const Key&) const = default;
  };
  Key key;
  void* surface = nullptr;  // cairo_surface_t, device pixels
  int offsetX = 0,
      offsetY = 0;  // device pixels from the text origin's pixel to the surface's corner

  TextPicture() = default;
  TextPicture(const TextPicture&) = delete;
  TextPicture& operator=(const TextPicture&) = delete;
  ~TextPicture();
};

}  // namespace engine
