#pragma once
// The configuration file: the settings supplied to the game from outside (content server,
// crash-log endpoint, ad unit ids, games-service ids, support mail, privacy page, ...).
// It is one JSON object; every key is optional and a missing key reads as its default.
// Values are never written to the log: they may be private.
#include <string>
#include <string_view>

#include "engine/json.h"

namespace engine {

// The keys the engine knows, with their types and defaults. Others (ad unit ids, games-service
// ids) are plain strings read with GetString under the names their users choose.
namespace config_keys {
inline constexpr std::string_view kContentServer = "content_server";         // string, ""
inline constexpr std::string_view kCrashLogEndpoint = "crash_log_endpoint";  // string, ""
inline constexpr std::string_view kPlatformVersion = "platform_version";     // int, 30
inline constexpr std::string_view kNotchHeight = "notch_height";             // int px, 0
inline constexpr std::string_view kSupportMail = "support_mail";             // string, ""
inline constexpr std::string_view kPrivacyPage = "privacy_page";             // string, ""
inline constexpr std::string_view kStorePage = "store_page";      // string, "": the game's page
inline constexpr std::string_view kPackageName = "package_name";  // string, "com.ninefold.game"
}  // namespace config_keys

class Config {
 public:
  // Where the file is: `configFlag` when not empty (the --config value), else
  // $XDG_CONFIG_HOME/ninefold/config.json when that is absolute, else
  // ~/.config/ninefold/config.json. Empty when none can be worked out (no HOME).
  static std::string Resolve(std::string_view configFlag);

  // Replaces the values with those of the file at `path`. A missing file gives the defaults
  // silently; a file that cannot be read or is not a JSON object gives the defaults and one
  // error line. A known key of the wrong type is one warning (naming the key) and its
  // default. False only when the file exists but could not be used.
  bool Load(const std::string& path);
  // The same from a text; `origin` names it in the error line.
  bool LoadText(std::string_view text, std::string_view origin);
  // Back to all defaults.
  void Clear();

  bool Has(std::string_view key) const;
  // The string under `key`; `defaultValue` when absent or not a string.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // The integer under `key`; `defaultValue` when absent, not an integer or out of range.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // The boolean under `key`; `defaultValue` when absent or not a boolean.
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  // The value under `key` as it stands (an object of per-kind settings, ...); null when absent.
  Json GetJson(std::string_view key) const;

  std::string ContentServer() const { return GetString(config_keys::kContentServer); }
  std::string CrashLogEndpoint() const { return GetString(config_keys::kCrashLogEndpoint); }
  // Version number the desktop platform layer reports (30 unless configured).
  int PlatformVersion() const { return GetInt(config_keys::kPlatformVersion, 30); }
  // Pixels lost to a notch at the top of the screen (0 unless configured).
  int NotchHeight() const { return GetInt(config_keys::kNotchHeight, 0); }
  std::string SupportMail() const { return GetString(config_keys::kSupportMail); }
  std::string PrivacyPage() const { return GetString(config_keys::kPrivacyPage); }
  // The game's own page in the application store: "Rate us" opens it and the version check
  // reads it (empty: neither).
  std::string StorePage() const { return GetString(config_keys::kStorePage); }
  // The application's id on the store.
  std::string PackageName() const {
    return GetString(config_keys::kPackageName, "com.ninefold.game");
  }

  // The configuration the program runs with (loaded once at start-up by the application).
  static Config& inst();

 private:
  Json values_ = Json::object();
};

}  // namespace engine
