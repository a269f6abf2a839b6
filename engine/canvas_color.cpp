/*
 * Folds the hex digits of a colour text into one 32-bit word, then splits it into colour and
 * alpha.
 */
#include "engine/canvas_color.h"

namespace engine {

std::optional<Color> ParseColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // At most eight digits get through, so the shifts below never push bits out of v.
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  float alpha = 1.0f;
  // "80FF0000" gives 128 / 255, about 0.5, over pure red.
  if (text.size() == 8) alpha = static_cast<float>((v >> 24) & 0xff) / 255.0f;
  return Color::Hex(v & 0xffffff, alpha);
}

}  // namespace engine
