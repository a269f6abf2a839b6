#include "engine/json.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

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
#if defined(__cpp_lib_to_chars)
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
#else
  return detail::PortableFloatText(value);
#endif
}

bool ParseFloat(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
#else
  return detail::PortableParseFloat(text, out);
#endif
}

bool ParseDouble(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
#else
  return detail::PortableParseDouble(text, out);
#endif
}

Json FloatJson(float value) {
  if (!std::isfinite(value)) return Json(nullptr);  // JSON has no infinity or NaN
  // The double nearest to the float's shortest text prints as that text and converts back
  // to the same float.
  const std::string text = FloatText(value);
  return Json(std::strtod(text.c_str(), nullptr));
}

namespace detail {

std::string PortableFloatText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back as the same float, correctly rounded.
  char buf[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  // buf is [-]d[.ddd]e(+|-)XX: split it into sign, digits and decimal exponent.
  std::string text(buf);
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string mantissa;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') mantissa += text[i];
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int n = static_cast<int>(mantissa.size());
  // Scientific: d[.ddd]e(+|-)XX with at least two exponent digits.
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string scientific = mantissa.substr(0, 1);
  if (n > 1) scientific += "." + mantissa.substr(1);
  scientific += exp;
  // Fixed: the same digits with the point moved.
  std::string fixed;
  if (exponent >= n - 1) {
    fixed = mantissa + std::string(static_cast<std::size_t>(exponent - (n - 1)), '0');
  } else if (exponent >= 0) {
    fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            mantissa.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  }
  // The shorter of the two, fixed on a tie.
  std::string shortest = fixed.size() <= scientific.size() ? fixed : scientific;
  return negative ? "-" + shortest : shortest;
}

namespace {

// What std::from_chars takes: an optional '-', then digits with an optional point and
// exponent, or inf / nan; no leading space, no '+', no hexadecimal.
bool PlainNumberText(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  const char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
  if (std::isspace(static_cast<unsigned char>(first)) || first == '+' || first == '-') return false;
  for (char c : text) {
    if (c == 'x' || c == 'X') return false;
  }
  return true;
}

}  // namespace

bool PortableParseFloat(std::string_view text, float& out) {
  if (!PlainNumberText(text)) return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  out = value;
  return true;
}

bool PortableParseDouble(std::string_view text, double& out) {
  if (!PlainNumberText(text)) return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  out = value;
  return true;
}

}  // namespace detail

}  // namespace engine
