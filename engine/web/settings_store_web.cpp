// The settings store of the browser build: the values live in memory and every write goes
// through to the page's local storage before the call returns (local storage is written
// synchronously and kept by the browser, so a reload or a killed tab keeps it). A group is
// one commit: the page writes it as one journal entry first, so a tab that dies half-way is
// completed on the next start. Storage that takes no writes (a private window, a full
// quota) leaves the values in memory: Saving() turns false and the store tries again now
// and then, as the desktop's store does with a read-only file.
#include <emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace engine {
namespace {

// clang-format off
EM_JS(char*, JsStoreLoad, (), {
  var pairs = NF.storeLoad();
  if (pairs === null) return 0;
  var text = JSON.stringify(pairs);
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(int, JsStoreCommit, (const char* writes), {
  return NF.storeCommit(JSON.parse(UTF8ToString(writes))) ? 1 : 0;
});
EM_JS(int, JsStoreWritable, (), { return NF.storeWritable() ? 1 : 0; });
// clang-format on

constexpr double kRetryMs = 20000.0;

struct Value {
  enum class Type { Int, Float, Text };
  Type type = Type::Int;
  std::int64_t i = 0;
  double d = 0.0;
  std::string text;
};

// The whole text as a decimal integer (an optional '-', digits only); nothing otherwise.
std::optional<std::int64_t> ParseInt64Text(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  const std::string copy(text);
  if (!(copy[0] == '-' || (copy[0] >= '0' && copy[0] <= '9'))) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(copy.c_str(), &end, 10);
  if (end != copy.c_str() + copy.size() || errno == ERANGE || end == copy.c_str() ||
      (copy[0] == '-' && copy.size() == 1))
    return std::nullopt;
  return v;
}

std::optional<int> ParseIntText(std::string_view text) {
  const auto v = ParseInt64Text(text);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*v);
}

// A stored value as the page keeps it: a type letter, a colon, the value's text.
std::string Encode(const Value& v) {
  switch (v.type) {
    case Value::Type::Int:
      return "i:" + std::to_string(v.i);
    case Value::Type::Float:
      return "f:" + FloatText(static_cast<float>(v.d));
    case Value::Type::Text:
      return "s:" + v.text;
  }
  return {};
}

bool Decode(const std::string& text, Value& out) {
  if (text.size() < 2 || text[1] != ':') return false;
  const std::string_view body = std::string_view(text).substr(2);
  switch (text[0]) {
    case 'i': {
      char* end = nullptr;
      const std::string copy(body);
      out.i = std::strtoll(copy.c_str(), &end, 10);
      out.type = Value::Type::Int;
      return !copy.empty() && end == copy.c_str() + copy.size();
    }
    case 'f': {
      float f = 0.0f;
      if (!ParseFloat(body, f)) return false;
      out.type = Value::Type::Float;
      out.d = f;
      return true;
    }
    case 's':
      out.type = Value::Type::Text;
      out.text.assign(body);
      return true;
    default:
      return false;
  }
}

class WebSettingsStore final : public SettingsStore {
 public:
  // persistent: write through to the page's storage (else memory only).
  explicit WebSettingsStore(bool persistent) : persistent_(persistent) {}

  // Reads what the page holds; false when its storage cannot be read at all.
  bool Load() {
    char* raw = JsStoreLoad();
    if (raw == nullptr) return false;
    std::optional<Json> pairs = ParseJson(raw);
    std::free(raw);
    if (!pairs || !pairs->is_array()) return false;
    int broken = 0;
    for (const Json& pair : *pairs) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        continue;
      Value v;
      if (Decode(pair[1].get<std::string>(), v)) {
        values_[pair[0].get<std::string>()] = std::move(v);
      } else {
        ++broken;
      }
    }
    if (broken > 0)
      Log::Error("settings store: " + std::to_string(broken) + " stored value(s) unreadable; " +
                 "their defaults are used");
    return true;
  }

  // Starts in memory because the page's storage takes no writes now.
  void StartFailing() {
    failing_ = true;
    lastTry_ = emscripten_get_now();
  }

  int GetInt(std::string_view key, int defaultValue) const override {
    const Value* v = Find(key);
    if (v == nullptr) return defaultValue;
    switch (v->type) {
      case Value::Type::Int:
        if (v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max())
          return defaultValue;
        return static_cast<int>(v->i);
      case Value::Type::Float: {
        const double t = std::trunc(v->d);
        if (!std::isfinite(t) || t < std::numeric_limits<int>::min() ||
            t > std::numeric_limits<int>::max())
          return defaultValue;
        return static_cast<int>(t);
      }
      case Value::Type::Text:
        return ParseIntText(v->text).value_or(defaultValue);
    }
    return defaultValue;
  }

  std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue) const override {
    const Value* v = Find(key);
    if (v == nullptr) return defaultValue;
    switch (v->type) {
      case Value::Type::Int:
        return v->i;
      case Value::Type::Float: {
        const double t = std::trunc(v->d);
        // The doubles that fit: beyond 2^63 the conversion is undefined.
        if (!std::isfinite(t) || t < -9.2e18 || t > 9.2e18) return defaultValue;
        return static_cast<std::int64_t>(t);
      }
      case Value::Type::Text:
        return ParseInt64Text(v->text).value_or(defaultValue);
    }
    return defaultValue;
  }

  float GetFloat(std::string_view key, float defaultValue) const override {
    const Value* v = Find(key);
    if (v == nullptr) return defaultValue;
    switch (v->type) {
      case Value::Type::Int:
        return static_cast<float>(v->i);
      case Value::Type::Float:
        return static_cast<float>(v->d);
      case Value::Type::Text: {
        float f = 0.0f;
        return ParseFloat(v->text, f) ? f : defaultValue;
      }
    }
    return defaultValue;
  }

  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    const Value* v = Find(key);
    if (v == nullptr) return std::string(defaultValue);
    switch (v->type) {
      case Value::Type::Int:
        return std::to_string(v->i);
      case Value::Type::Float:
        return FloatText(static_cast<float>(v->d));
      case Value::Type::Text:
        return v->text;
    }
    return std::string(defaultValue);
  }

  void SetInt(std::string_view key, int value) override {
    Value v;
    v.i = value;
    Put(key, std::move(v));
  }
  void SetInt64(std::string_view key, std::int64_t value) override {
    Value v;
    v.i = value;
    Put(key, std::move(v));
  }
  void SetFloat(std::string_view key, float value) override {
    Value v;
    v.type = Value::Type::Float;
    v.d = value;
    Put(key, std::move(v));
  }
  void SetString(std::string_view key, std::string_view value) override {
    Value v;
    v.type = Value::Type::Text;
    v.text.assign(value);
    Put(key, std::move(v));
  }

  void BeginGroup() override { ++groupDepth_; }
  void EndGroup() override {
    if (groupDepth_ == 0) return;
    if (--groupDepth_ == 0) Flush();
  }

  bool HasKey(std::string_view key) const override { return Find(key) != nullptr; }

  void DeleteKey(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Json w = Json::array();
    w.push_back(std::string(key));
    w.push_back(nullptr);
    pending_.push_back(std::move(w));
    if (groupDepth_ == 0) Flush();
  }

  void DeleteAll() override {
    for (auto& [key, _] : values_) {
      Json w = Json::array();
      w.push_back(key);
      w.push_back(nullptr);
      pending_.push_back(std::move(w));
    }
    values_.clear();
    if (groupDepth_ == 0) Flush();
  }

  bool Saving() const override { return !persistent_ || !failing_; }

  bool TryAgain() override {
    if (!persistent_ || !failing_) return true;
    lastTry_ = emscripten_get_now();
    if (JsStoreWritable() == 0) return false;
    // Everything in memory goes at once, in one commit.
    pending_.clear();
    Json all = Json::array();
    for (auto& [key, v] : values_) {
      Json w = Json::array();
      w.push_back(key);
      w.push_back(Encode(v));
      all.push_back(std::move(w));
    }
    if (JsStoreCommit(DumpJson(all).c_str()) == 0) return false;
    failing_ = false;
    Log::Info("settings store: the browser's storage takes writes again; progress is saved");
    return true;
  }

 private:
  const Value* Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }

  void Put(std::string_view key, Value v) {
    Json w = Json::array();
    w.push_back(std::string(key));
    w.push_back(Encode(v));
    pending_.push_back(std::move(w));
    values_.insert_or_assign(std::string(key), std::move(v));
    if (groupDepth_ == 0) Flush();
  }

  void Flush() {
    if (pending_.empty()) return;
    if (!persistent_) {
      pending_.clear();
      return;
    }
    if (failing_) {
      pending_.clear();
      if (emscripten_get_now() - lastTry_ >= kRetryMs) TryAgain();
      return;
    }
    Json writes = Json::array();
    for (Json& w : pending_) writes.push_back(std::move(w));
    pending_.clear();
    if (JsStoreCommit(DumpJson(writes).c_str()) == 0) {
      StartFailing();
      Log::Error(
          "settings store: the browser's storage takes no writes (private window or full); "
          "progress is kept in memory and saved when it takes writes again");
    }
  }

  std::map<std::string, Value, std::less<>> values_;
  std::vector<Json> pending_;
  bool persistent_ = false;
  bool failing_ = false;
  double lastTry_ = 0.0;
  int groupDepth_ = 0;
};

// Each context opens a store of its own; the one it set is closed when it ends.
OwnedSlot<std::unique_ptr<SettingsStore>> storeSlot;

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& /*path*/) {
  // One store per page: the path of the data folder is not needed to find it.
  auto store = std::make_unique<WebSettingsStore>(true);
  const bool read = store->Load();
  if (!read || JsStoreWritable() == 0) {
    store->StartFailing();
    Log::Error(std::string("settings store: the browser's storage ") +
               (read ? "takes no writes" : "cannot be read") +
               " (private window or full); progress is kept in memory and saved when it takes "
               "writes again");
  }
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::CopyInMemory(const std::string& /*path*/) {
  auto store = std::make_unique<WebSettingsStore>(false);
  store->Load();
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  return std::make_unique<WebSettingsStore>(false);
}

std::int64_t SettingsStore::GetInt64(std::string_view key, std::int64_t defaultValue) const {
  return ParseInt64Text(GetString(key)).value_or(defaultValue);
}

void SettingsStore::SetInt64(std::string_view key, std::int64_t value) {
  SetString(key, std::to_string(value));
}

SettingsStore& SettingsStore::inst() {
  auto& instance = storeSlot.Get();
  if (!instance) {
    Log::Warning("settings store: none set, using one in memory");
    instance = InMemory();
  }
  return *instance;
}

void SettingsStore::SetInstance(std::unique_ptr<SettingsStore> store) {
  storeSlot.Get() = std::move(store);
}

}  // namespace engine
