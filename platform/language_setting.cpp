/*
 * Turns a stored choice or the desktop's locale variables into one of the names in Lge and keeps
 * the result in a slot that belongs to the current context. GetLanguage fills that slot on first
 * use, SetLanguage and UseForRun overwrite it, and Forget empties it. While the slot is full,
 * changes to the settings store or the environment go unseen.
 */
#include "platform/language_setting.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "engine/context.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace {

// Each context resolves the language afresh.
engine::OwnedSlot<std::optional<std::string>> languageSlot;

std::optional<std::string>& Cached() {
  return languageSlot.Get();
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which bytes outside ASCII can be where char is
  // signed, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int LanguageSetting::IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < Lge.size(); ++i) {
    if (Lge[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Returns the table's own spelling, so the result passes the exact comparison in IndexOf.
std::string LanguageSetting::FindName(std::string_view anyCase) {
  const std::string wanted = Lower(anyCase);
  for (std::string_view name : Lge) {
    if (Lower(name) == wanted) return std::string(name);
  }
  return {};
}

std::string LanguageSetting::FromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; a script may stand as a territory (zh_Hant).
  const std::size_t cut = locale.find_first_of(".@");
  // Without a codeset or modifier, cut is npos and the whole text is kept. "zh_Hant_TW.UTF-8"
  // becomes "zh_hant_tw", then lang "zh" and rest "hant_tw", which gives ChineseTraditional.
  const std::string id = Lower(locale.substr(0, cut));
  const std::size_t sep = id.find_first_of("_-");
  const std::string lang = id.substr(0, sep);
  const std::string rest = sep == std::string::npos ? std::string() : id.substr(sep + 1);
  // Only Chinese depends on what follows the language code; a bare "zh" or "zh_CN" is simplified.
  if (lang == "zh") {
    const bool traditional =
        rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
        rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
      {"en", "English"},  {"ru", "Russian"}, {"fr", "French"}, {"es", "Spanish"},
      {"ja", "Japanese"}, {"ar", "Arabic"},  {"ko", "Korean"}, {"pt", "Portuguese"}};
  for (auto [code, name] : kCodes) {
    if (lang == code) return std::string(name);
  }
  return {};
}

std::string LanguageSetting::SystemLanguage() {
  // An unset variable and an empty one look the same to the code below.
  auto get = [](const char* variable) -> std::string_view {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
  };
  // LC_ALL overrides every other setting of the desktop.
  if (const std::string_view all = get("LC_ALL"); !all.empty()) return FromLocale(all);
  std::string_view locale = get("LC_MESSAGES");
  if (locale.empty()) locale = get("LANG");
  // LANGUAGE lists languages by priority ("de:fr"): the first of the ten wins. As for every
  // program of the desktop, it is ignored under the "C" locale (also when none is set).
  const bool plainC = locale.empty() || locale == "C" || locale == "POSIX" ||
                      locale.substr(0, 2) == "C." || locale.substr(0, 2) == "C@";
  if (!plainC) {
    std::string_view list = get("LANGUAGE");
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      // With "de:fr", "de" yields an empty name and is skipped, then "fr" returns French. Empty
      // entries are skipped the same way.
      const std::string language = FromLocale(list.substr(0, colon));
      if (!language.empty()) return language;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  return FromLocale(locale);
}

const std::string& LanguageSetting::GetLanguage() {
  std::optional<std::string>& cached = Cached();
  if (cached) return *cached;
  const std::string stored = engine::SettingsStore::inst().GetString("lge");
  if (!stored.empty()) {
    // The returned reference points into the slot: a later change of language alters or ends the
    // string, so copy it to keep it.
    if (IndexOf(stored) >= 0) return cached.emplace(stored);
    engine::Log::Error("language: the stored choice is not a language of the game; English");
    return cached.emplace(ENGLISH);
  }
  const std::string system = SystemLanguage();
  return cached.emplace(system.empty() ? std::string(ENGLISH) : system);
}

bool LanguageSetting::SetLanguage(std::string_view key) {
  // Checking comes first, so an unknown name is neither made current nor stored.
  if (!UseForRun(key)) return false;
  engine::SettingsStore::inst().SetString("lge", key);
  return true;
}

bool LanguageSetting::UseForRun(std::string_view key) {
  if (IndexOf(key) < 0) return false;
  Cached().emplace(key);
  return true;
}

void LanguageSetting::Forget() {
  Cached().reset();
}
