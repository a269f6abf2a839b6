#pragma once
// The settings store's SQLite file, for the store's own code (engine/settings_store.cpp) and
// its tests. Everything else goes through engine::SettingsStore.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings_store.h"

namespace engine::detail {

// One stored value with the type it was written with.
struct StoredValue {
  enum class Type { Int, Float, Text };
  std::string key;
  Type type = Type::Int;
  std::int64_t i = 0;
  double d = 0.0;
  std::string text;
  bool operator==(const StoredValue&) const = default;
};
using StoredValues = std::vector<StoredValue>;

// Why a file could not be opened as a store.
enum class OpenFailure {
  None,
  NotAStore,  // not a database, someone else's, damaged, or fails its integrity check
  NotNow,     // read-only, locked, disk full, out of memory: the file itself may be fine
};

class SqliteSettingsStore final : public SettingsStore {
 public:
  ~SqliteSettingsStore() override;

  // Opens and checks the database at `path` (":memory:" for a private in-memory one), waiting
  // up to `busyMs` for a lock. Answers nullptr, a reason and the kind of failure when the file
  // cannot serve as a store.
  static std::unique_ptr<SqliteSettingsStore> Connect(const std::string& path, int busyMs,
                                                      std::string& reason, OpenFailure& failure);
  // Reads every value of the store at `path` without writing anything; false when the file
  // cannot be read as a store.
  static bool ReadAll(const std::string& path, StoredValues& out);

  int GetInt(std::string_view key, int defaultValue) const override;
  std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetInt(std::string_view key, int value) override;
  void SetInt64(std::string_view key, std::int64_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void BeginGroup() override;
  void EndGroup() override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  // Every value, in key order; false when they cannot be read.
  bool Dump(StoredValues& out) const;
  // Replaces every value by `values` in one transaction; false (nothing changed) on failure.
  bool Replace(const StoredValues& values);
  // Writes or deletes one value; false when the write failed.
  bool Put(const StoredValue& value);
  bool Remove(std::string_view key);
  bool RemoveAll();
  // Ends a group; false when its commit failed (the transaction is then left open for Dump,
  // and Rollback drops it).
  bool FinishGroup();
  // Drops a transaction left open by a failed group.
  void Rollback();
  // Logs write failures itself (default) or leaves them to the caller.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

 private:
  SqliteSettingsStore() = default;
  bool Setup(const std::string& path, int flags, int busyMs, std::string& reason,
             OpenFailure& failure);
  bool Exec(const char* sql, std::string& reason);
  bool QueryOne(const char* sql, std::string& out, std::string& reason);
  bool Prepare(const char* sql, sqlite3_stmt** stmt, std::string& reason);
  bool Lookup(std::string_view key) const;
  std::string_view ColumnText() const;
  int Step(sqlite3_stmt* stmt, const char* what, std::string_view key) const;
  bool Done(sqlite3_stmt* stmt, const char* what, std::string_view key) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  mutable bool failing_ = false;
  bool quiet_ = false;
  int groupDepth_ = 0;
};

}  // namespace engine::detail
