#pragma once
// The interface language: the ten language names, the player's choice kept under "lge", and
// the desktop's own language taken from its locale (LC_ALL, then the list of LANGUAGE, then
// LC_MESSAGES, then LANG).
// The current language is resolved on first use: a known stored choice, else the system
// language when it is one of the ten, else English. The detected language is not stored.
#include <array>
#include <string>
#include <string_view>

class LanguageSetting {
 public:
  static constexpr std::string_view ENGLISH = "English";
  // The language names by index; the same names are the pages of every "language" controller.
  static constexpr std::array<std::string_view, 10> Lge = {
      "English", "ChineseSimplified", "ChineseTraditional", "Russian",
      "French",  "Spanish",           "Japanese",           "Arabic",
      "Korean",  "Portuguese"};

  // Index of a language name (exact), -1 when it is not one of the ten.
  static int IndexOf(std::string_view name);
  // The language name written in any case ("arabic" -> "Arabic"); empty when unknown.
  static std::string FindName(std::string_view anyCase);
  // The language a locale asks for ("ja_JP.UTF-8" -> "Japanese", "zh_TW" ->
  // "ChineseTraditional"); empty for a locale outside the ten ("C", "de_DE").
  static std::string FromLocale(std::string_view locale);
  // The desktop's language from its locale variables; empty when none of the ten.
  static std::string SystemLanguage();

  // The current language name (always one of the ten).
  static const std::string& GetLanguage();
  // Makes `key` current and stores it under "lge" (a name outside the ten is refused).
  static bool SetLanguage(std::string_view key);
  // Makes `key` current for this run without storing it (the --language flag).
  static bool UseForRun(std::string_view key);
  // Forgets the resolved language: the next GetLanguage resolves it again (a new run).
  static void Forget();
};
