#pragma once
// The three containers that give stored values (and the level file) their JSON shape:
//   Serialization<T>             {"target":[...]}            a list of T
//   Serialization<TKey, TValue>  {"keys":[...],"values":[...]} a map, keys[k] -> values[k]
//   ArrayWrap<T>                 {"target":[...]}            an array of T
// Output is compact, members in that order. Integers and bytes are JSON numbers, strings JSON
// strings, booleans true/false, records objects (through their nlohmann to_json/from_json).
// Reading never throws: a text that is not JSON or has the wrong shape answers nullopt and,
// if asked, says why in one line.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "progress/ordered_map.h"

namespace serialization_detail {

using Json = engine::Json;

template <typename T>
constexpr bool kPlain = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

template <typename T>
void WriteElement(Json& out, const T& value) {
  if constexpr (std::is_same_v<T, float>)
    out = engine::FloatJson(value);
  else
    out = value;
}

// Reads one element; false when the JSON value has the wrong type or does not fit T.
// Plain values go through the engine's checked reader, records through their from_json.
template <typename T>
bool ReadElement(const Json& in, T& out) {
  if constexpr (kPlain<T>) {
    auto v = engine::JsonAs<T>(in);
    if (!v) return false;
    out = std::move(*v);
    return true;
  } else {
    try {
      in.get_to(out);
      return true;
    } catch (const Json::exception&) {
      return false;
    }
  }
}

template <typename T>
Json WriteList(const std::vector<T>& list) {
  Json arr = Json::array();
  for (const T& v : list) {
    Json e;
    WriteElement(e, v);
    arr.push_back(std::move(e));
  }
  return arr;
}

inline void SetWhy(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

// Reads member `name` of `obj` as a list of T.
template <typename T>
bool ReadList(const Json& obj, const char* name, std::vector<T>& out, std::string* why) {
  auto it = obj.find(name);
  if (it == obj.end() || !it->is_array()) {
    SetWhy(why, std::string("member \"") + name + "\" is missing or not an array");
    return false;
  }
  out.clear();
  out.reserve(it->size());
  for (std::size_t k = 0; k < it->size(); ++k) {
    T v{};
    if (!ReadElement((*it)[k], v)) {
      SetWhy(why, "element " + std::to_string(k) + " of \"" + name +
                      "\" has the wrong type or is out of range");
      return false;
    }
    out.push_back(std::move(v));
  }
  return true;
}

// Parses `text` as a JSON object; nullopt (with a reason) otherwise.
inline std::optional<Json> ParseObject(std::string_view text, std::string* why) {
  auto j = engine::ParseJson(text);
  if (!j) {
    SetWhy(why, "not valid JSON");
    return std::nullopt;
  }
  if (!j->is_object()) {
    SetWhy(why, "not a JSON object");
    return std::nullopt;
  }
  return j;
}

inline std::string Dump(const Json& j) {
  return engine::DumpJson(j);
}

// The shared shape of Serialization<T> and ArrayWrap<T>: one member "target".
template <typename T, typename Self>
class TargetList {
 public:
  std::vector<T> target;

  TargetList() = default;
  explicit TargetList(std::vector<T> list) : target(std::move(list)) {}

  std::vector<T>& ToList() { return target; }
  const std::vector<T>& ToList() const { return target; }

  // {"target":[...]}
  std::string ToJson() const {
    Json j = Json::object();
    j["target"] = WriteList(target);
    return Dump(j);
  }

  static std::optional<Self> FromJson(std::string_view text, std::string* why = nullptr) {
    auto j = ParseObject(text, why);
    if (!j) return std::nullopt;
    Self result;
    if (!ReadList(*j, "target", result.target, why)) return std::nullopt;
    return result;
  }
};

}  // namespace serialization_detail

template <typename... Ts>
class Serialization;

/// A stored list: {"target":[...]}.
template <typename T>
class Serialization<T> : public serialization_detail::TargetList<T, Serialization<T>> {
 public:
  using serialization_detail::TargetList<T, Serialization<T>>::TargetList;
};

/// A stored map: {"keys":[...],"values":[...]} with keys[k] -> values[k] in the map's order.
template <typename TKey, typename TValue>
class Serialization<TKey, TValue> {
 public:
  std::vector<TKey> keys;
  std::vector<TValue> values;
  OrderedMap<TKey, TValue> target;  // not written; rebuilt from keys/values after reading

  Serialization() = default;
  explicit Serialization(OrderedMap<TKey, TValue> map) : target(std::move(map)) {}

  OrderedMap<TKey, TValue>& ToDictionary() { return target; }
  const OrderedMap<TKey, TValue>& ToDictionary() const { return target; }

  // Refills keys and values from the map, in its enumeration order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(target.Count());
    values.reserve(target.Count());
    for (const auto& [k, v] : target) {
      keys.push_back(k);
      values.push_back(v);
    }
  }

  // Rebuilds the map from the first min(keys, values) pairs; the rest of the longer list is
  // ignored. A repeated key keeps its first value.
  void OnAfterDeserialize() {
    std::size_t m = keys.size() < values.size() ? keys.size() : values.size();
    target.Clear();
    target.Reserve(m);
    for (std::size_t k = 0; k < m; ++k) target.Add(keys[k], values[k]);
  }

  // {"keys":[...],"values":[...]}
  std::string ToJson() {
    OnBeforeSerialize();
    serialization_detail::Json j = serialization_detail::Json::object();
    j["keys"] = serialization_detail::WriteList(keys);
    j["values"] = serialization_detail::WriteList(values);
    return serialization_detail::Dump(j);
  }

  static std::optional<Serialization> FromJson(std::string_view text, std::string* why = nullptr) {
    auto j = serialization_detail::ParseObject(text, why);
    if (!j) return std::nullopt;
    Serialization result;
    if (!serialization_detail::ReadList(*j, "keys", result.keys, why) ||
        !serialization_detail::ReadList(*j, "values", result.values, why))
      return std::nullopt;
    result.OnAfterDeserialize();
    return result;
  }
};

/// A stored array: {"target":[...]} (the level file is read through it).
template <typename T>
class ArrayWrap : public serialization_detail::TargetList<T, ArrayWrap<T>> {
 public:
  using serialization_detail::TargetList<T, ArrayWrap<T>>::TargetList;
};
