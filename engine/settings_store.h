#pragma once
// The key-value settings store (integers, floats, strings) on SQLite in the data folder.
// Every write is committed before the call returns; a missing key reads as the caller's
// default. A file that is not a store or is damaged is moved aside (kept for inspection),
// reported as one error line, and replaced by a fresh store. A file that cannot be written
// now (read-only, locked, disk full) is left exactly as it is: the values live in memory,
// Saving() turns false, and the store tries again from time to time.
//
// Values keep the type they were written with. Reading a key of another type converts when the
// meaning is plain and answers the default otherwise:
//   GetInt    of a float: truncated toward zero (default when not finite or out of range);
//             of a string: the whole text read as a decimal integer, else the default.
//   GetInt64  as GetInt, with the range of a 64-bit integer (times in seconds); an int written
//             by SetInt reads back as it was.
//   GetFloat  of an int: the nearest float; of a string: the whole text read as a number, else
//             the default.
//   GetString of an int: its decimal text; of a float: its shortest text ("0.1").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
 public:
  // Opens (or creates) the store at `path`. Never fails: a file that is not a store or fails
  // its integrity check is moved aside to "<path>.corrupt-<n>" (n = 1, 2, ... never reused) and
  // a fresh store is made in its place. A file that cannot be opened for writing now is kept
  // untouched and the store starts in memory with the file's values when they can be read.
  // Either way, one error line.
  static std::unique_ptr<SettingsStore> Open(const std::string& path);
  // A store in memory that starts with the values of the store at `path` (none when it cannot
  // be read); the file is only read, never written.
  static std::unique_ptr<SettingsStore> CopyInMemory(const std::string& path);
  // A store that lives in memory only (tests, tools).
  static std::unique_ptr<SettingsStore> InMemory();
  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  // A 64-bit integer (see the conversions above). The default reads the value's text.
  virtual std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  // Each write is its own committed statement: durable against a killed process on return.
  virtual void SetInt(std::string_view key, int value) = 0;
  // The default stores the value's decimal text, which GetInt64 reads back.
  virtual void SetInt64(std::string_view key, std::int64_t value);
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // Writes between BeginGroup and EndGroup are committed together when the outermost group
  // ends: a killed process keeps all of them or none. Groups nest. Default: each write alone.
  virtual void BeginGroup() {}
  virtual void EndGroup() {}
  virtual bool HasKey(std::string_view key) const = 0;
  // False while the values are kept in memory only because the file takes no writes.
  virtual bool Saving() const { return true; }
  // Tries at once to save again (the store also tries by itself every 20 s of real time, and
  // when it closes); true when the file takes the values. The values of memory go to the file
  // only when it still holds what it held when saving stopped.
  virtual bool TryAgain() { return true; }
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
