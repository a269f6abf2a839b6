#pragma once
// The key-value settings store (integers, floats, strings) on SQLite in the data folder.
// Every write is committed before the call returns; a missing key reads as the caller's
// default. A store that cannot be opened or is corrupt is moved aside (kept for inspection),
// reported as one error line, and replaced by a fresh store.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
 public:
  // Opens (or creates) the store at `path`. Never fails: a bad file is moved aside.
  static std::unique_ptr<SettingsStore> Open(const std::string& path);
  // A store that lives in memory only (tests, tools).
  static std::unique_ptr<SettingsStore> InMemory();
  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // The store the game uses; set once at start-up by the application (or a test).
  static SettingsStore& inst();
  static void SetInstance(std::unique_ptr<SettingsStore> store);
};

}  // namespace engine
