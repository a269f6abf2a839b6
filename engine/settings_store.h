#pragma once
// The key-value settings store (integers, floats, strings) on SQLite in the data folder.
// Every write is committed before the call returns; a missing key reads as the caller's
// default. A store that cannot be opened or is corrupt is moved aside (kept for inspection),
// reported as one error line, and replaced by a fresh store.
//
// Values keep the type they were written with. Reading a key of another type converts when the
// meaning is plain and answers the default otherwise:
//   GetInt    of a float: truncated toward zero (default when not finite or out of range);
//             of a string: the whole text read as a decimal integer, else the default.
//   GetFloat  of an int: the nearest float; of a string: the whole text read as a number, else
//             the default.
//   GetString of an int: its decimal text; of a float: its shortest text ("0.1").
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
 public:
  // Opens (or creates) the store at `path`. Never fails: a bad file is moved aside to
  // "<path>.corrupt-<n>" (n = 1, 2, ... never reused) and a fresh store is made in its place;
  // when no file can be created there, the store lives in memory. Either way, one error line.
  static std::unique_ptr<SettingsStore> Open(const std::string& path);
  // A store that lives in memory only (tests, tools).
  static std::unique_ptr<SettingsStore> InMemory();
  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  // Each write is its own committed statement: durable against a killed process on return.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // Writes between BeginGroup and EndGroup are committed together when the outermost group
  // ends: a killed process keeps all of them or none. Groups nest. Default: each write alone.
  virtual void BeginGroup() {}
  virtual void EndGroup() {}
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // The store the game uses; set once at start-up by the application (or a test).
  // Without one set, the first call makes an in-memory store and logs one warning.
  static SettingsStore& inst();
  // Replaces the store the game uses (nullptr drops it).
  static void SetInstance(std::unique_ptr<SettingsStore> store);
};

// Groups the store's writes for as long as it lives (see SettingsStore::BeginGroup).
class SettingsGroup {
 public:
  explicit SettingsGroup(SettingsStore& store) : store_(store) { store_.BeginGroup(); }
  ~SettingsGroup() { store_.EndGroup(); }
  SettingsGroup(const SettingsGroup&) = delete;
  SettingsGroup& operator=(const SettingsGroup&) = delete;

 private:
  SettingsStore& store_;
};

}  // namespace engine
