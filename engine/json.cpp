#include "engine/json.h"

#include <charconv>

namespace engine {
namespace {

constexpr int kMaxDepth = 256;

// Deeply nested input would exhaust the stack of whoever walks or prints it later, so it is
// refused up front. Brackets inside strings do not count.
bool NestingWithinLimit(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text) {
  if (!NestingWithinLimit(text)) return std::nullopt;
  try {
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (...) {
    return std::nullopt;
  }
}

std::string DumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string FloatText(float value) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

Json FloatJson(float value) {
  if (!std::isfinite(value)) return Json(nullptr);  // JSON has no infinity or NaN
  // The double nearest to the float's shortest text prints as that text and converts back
  // to the same float.
  char buf[32];
  const auto written = std::to_chars(buf, buf + sizeof buf, value);
  double d = 0.0;
  std::from_chars(buf, written.ptr, d);
  return Json(d);
}

}  // namespace engine
