#pragma once
// Colours for the canvas: straight (not premultiplied) RGBA in [0, 1].
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr bool operator==(const Color&) const = default;

  // 0xRRGGBB with an alpha in [0, 1].
  static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            alpha};
  }
  // The same colour with its alpha multiplied by k.
  constexpr Color WithAlpha(float k) const { return {r, g, b, a * k}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Transparent() { return {0, 0, 0, 0}; }
};

// Parses "#RRGGBB" or "#AARRGGBB" (the leading '#' is optional); nothing on bad input.
std::optional<Color> ParseColor(std::string_view text);

// Linear blend of two colours, t in [0, 1].
constexpr Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace engine
