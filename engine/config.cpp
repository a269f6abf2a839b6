/*
 * Finds, loads and serves the settings, held as one JSON object in values_. Load reads the file
 * and hands its text to LoadText, which parses it and drops known keys of the wrong type. The
 * getters then look keys up on each call and fall back to the caller's default, so they also work
 * before any load.
 */
#include "engine/config.h"

#include <sys/stat.h>

#include <cstdlib>

#include "engine/context.h"
#include "engine/data_folder.h"
#include "engine/log.h"

namespace engine {
namespace {

enum class Kind { String, Int };

struct KnownKey {
  std::string_view name;
  Kind kind;
};

// Keys outside this table are kept unchecked; a wrong type there gives the getter's default
// without a warning.
constexpr KnownKey kKnownKeys[] = {
    {config_keys::kContentServer, Kind::String}, {config_keys::kCrashLogEndpoint, Kind::String},
    {config_keys::kPlatformVersion, Kind::Int},  {config_keys::kNotchHeight, Kind::Int},
    {config_keys::kSupportMail, Kind::String},   {config_keys::kPrivacyPage, Kind::String},
};

}  // namespace

std::string Config::Resolve(std::string_view configFlag) {
  if (!configFlag.empty()) return std::string(configFlag);
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative value falls through to HOME: "cfg" with HOME=/home/u gives
  // /home/u/.config/ninefold/config.json.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/ninefold/config.json";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.config/ninefold/config.json";
  return {};
}

bool Config::Load(const std::string& path) {
  Clear();
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return true;  // no file: defaults
  const auto text = ReadFile(path);
  if (!text) {
    Log::Error("config \"" + path + "\" cannot be read; using defaults");
    return false;
  }
  return LoadText(*text, path);
}

bool Config::LoadText(std::string_view text, std::string_view origin) {
  // Clearing first means a failed parse leaves defaults, not the previous values.
  Clear();
  auto parsed = ParseJson(text);
  if (!parsed || !parsed->is_object()) {
    Log::Error("config \"" + std::string(origin) + "\" is not a JSON object; using defaults");
    return false;
  }
  values_ = std::move(*parsed);
  for (const KnownKey& key : kKnownKeys) {
    const auto it = values_.find(key.name);
    if (it == values_.end()) continue;
    const bool fits = key.kind == Kind::String ? it->is_string() : JsonAs<int>(*it).has_value();
    if (!fits) {
      Log::Warning("config: \"" + std::string(key.name) + "\" should be " +
                   (key.kind == Kind::String ? "a string" : "an integer") + "; using the default");
      // Erasing makes the key read as absent, for Has too: "notch_height": "40" is dropped and
      // NotchHeight() gives 0. The loop walks kKnownKeys, so the erase does not disturb it.
      values_.erase(it);
    }
  }
  return true;
}

void Config::Clear() {
  values_ = Json::object();
}

bool Config::Has(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::string Config::GetString(std::string_view key, std::string_view defaultValue) const {
  return JsonMember<std::string>(values_, key).value_or(std::string(defaultValue));
}

int Config::GetInt(std::string_view key, int defaultValue) const {
  return JsonMember<int>(values_, key).value_or(defaultValue);
}

bool Config::GetBool(std::string_view key, bool defaultValue) const {
  return JsonMember<bool>(values_, key).value_or(defaultValue);
}

// A stored null and an absent key look alike here; Has tells them apart.
Json Config::GetJson(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? Json() : *it;
}

namespace {

// Each context has its own configuration.
OwnedSlot<Config> configSlot;

}  // namespace

// Inside a new Context this starts empty, whatever was loaded outside it.
Config& Config::inst() {
  return configSlot.Get();
}

}  // namespace engine
