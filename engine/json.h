#pragma once
// JSON of plain records. Objects keep their members in insertion order (the order a record
// declares them), output is compact ({"a":1,"b":[1,2]}) and integers are written in decimal.
// Reading never throws: a text that is not JSON, or a value of the wrong shape, is a failure
// value (nullopt).
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

// Parses a whole text; nullopt when it is not one JSON value (or nests deeper than 256).
std::optional<Json> ParseJson(std::string_view text);

// Compact text of a value; bytes that are not UTF-8 in strings become U+FFFD.
std::string DumpJson(const Json& value);

// The shortest text that reads back as the same float: 0.1f -> "0.1", 2.0f -> "2".
std::string FloatText(float value);
// A JSON number that writes as a float's shortest text (0.1f -> 0.1, not 0.10000000149011612)
// and reads back as the same float.
Json FloatJson(float value);
// Reads a whole text as a float, as std::from_chars does (no leading space, no '+', no
// hexadecimal); false when the text is not such a number or is out of range.
bool ParseFloat(std::string_view text, float& out);
// The same for a double.
bool ParseDouble(std::string_view text, double& out);

namespace detail {
// FloatText and ParseFloat without std::to_chars / std::from_chars for floating point (the
// browser build's standard library lacks them); the same results, tested against them.
std::string PortableFloatText(float value);
bool PortableParseFloat(std::string_view text, float& out);
bool PortableParseDouble(std::string_view text, double& out);
}  // namespace detail

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace detail

// Reads a value as T: bool, an integer type (a JSON integer within T's range), float or
// double (any finite number), std::string, or a std::vector of these (every element must
// fit). nullopt when the value has another shape.
template <class T>
std::optional<T> JsonAs(const Json& value) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      if (!std::in_range<T>(v)) return std::nullopt;
      return static_cast<T>(v);
    }
    if (value.is_number_integer()) {
      const auto v = value.get<std::int64_t>();
      if (!std::in_range<T>(v)) return std::nullopt;
      return static_cast<T>(v);
    }
    return std::nullopt;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return std::nullopt;
    const T v = static_cast<T>(value.get<double>());
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
  } else {
    static_assert(detail::IsVector<T>::value, "JsonAs: unsupported type");
    using Element = typename T::value_type;
    if (!value.is_array()) return std::nullopt;
    T out;
    out.reserve(value.size());
    for (const Json& item : value) {
      auto element = JsonAs<Element>(item);
      if (!element) return std::nullopt;
      out.push_back(std::move(*element));
    }
    return out;
  }
}

// The member `key` of an object, read as T (see JsonAs); nullopt when `object` is not an
// object, has no such member, or the member has another shape.
template <class T>
std::optional<T> JsonMember(const Json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  return JsonAs<T>(*it);
}

// A JSON array of a list of plain values (floats written as FloatJson).
template <class T>
Json JsonArray(const std::vector<T>& items) {
  Json out = Json::array();
  for (const T& item : items) {
    if constexpr (std::is_same_v<T, float>)
      out.push_back(FloatJson(item));
    else
      out.push_back(item);
  }
  return out;
}

}  // namespace engine
