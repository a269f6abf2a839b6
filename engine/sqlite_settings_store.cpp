/*
 * Keeps typed key-value pairs in one SQLite table and reads them back with conversion between
 * integer, float and text. A connection is made by Connect (writable) or inside ReadAll
 * (read-only); both go through Setup, which checks or creates the layout and prepares the
 * statements that later calls reuse. Reads bind a key, step once and convert the column; writes go
 * through Put, Remove or RemoveAll, whose bool result tells a caller such as FileSettingsStore
 * when to stop saving. Groups and Replace wrap writes in a transaction, and Dump still sees a
 * group's uncommitted values until Rollback.
 */
#include "engine/sqlite_settings_store.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "engine/log.h"

namespace engine::detail {
namespace {

// Marks a database as ours ("NFST"), so that another program's database is not taken for one.
constexpr int kApplicationId = 0x4E465354;

// to_chars writes no terminating zero, so the length comes from result.ptr. The shortest form of a
// float fits well within 32 characters: 0.1f gives "0.1", 2.0f gives "2".
std::string ShortestFloatText(float value) {
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

// The end check makes the whole text count: "12" gives 12, while "12x" stops at the x and gives
// nothing. Empty text, leading spaces, a leading plus and values outside int are refused by
// from_chars itself.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Follows ParseInt's whole-text rule, and from_chars ignores the locale, so the decimal mark is a
// point everywhere. "1e40" is beyond a float and gives nothing.
std::optional<float> ParseFloat(std::string_view text) {
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Only a file that is damaged or not a database is a reason to give up on it; every other
// failure (permissions, locks, a full disk, memory) may pass.
OpenFailure FailureOf(int code) {
  // Extended codes keep the primary code in the low byte, so the mask folds the variants together:
  // SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return OpenFailure::NotAStore;
    default:
      return OpenFailure::NotNow;
  }
}

// Resets a statement and drops its bindings when a call is done with it, so that no bound
// key outlives the call that lent it.
class StatementUse {
 public:
  // Holds the statement without owning it; the destructor of SqliteSettingsStore finalizes it.
  // Declare the guard before binding or stepping, so that every return path resets the statement
  // for its next use.
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the key's memory must stay
// valid until StatementUse clears the binding. The length is passed along, so the view needs no
// terminating zero.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Fills both parameters of the upsert. Only the field that matches value.type is read, and text is
// lent just like the key, so `value` must outlive the step.
void BindValue(sqlite3_stmt* stmt, const StoredValue& value) {
  BindKey(stmt, value.key);
  switch (value.type) {
    case StoredValue::Type::Int:
      sqlite3_bind_int64(stmt, 2, value.i);
      break;
    case StoredValue::Type::Float:
      sqlite3_bind_double(stmt, 2, value.d);
      break;
    case StoredValue::Type::Text:
      sqlite3_bind_text64(stmt, 2, value.text.data(), value.text.size(), SQLITE_STATIC,
                          SQLITE_UTF8);
      break;
  }
}

}  // namespace

// Statements are finalized first because sqlite3_close refuses to close a connection that still
// has some. Finalizing a null pointer does nothing, so this also cleans up after a Setup that
// failed halfway.
SqliteSettingsStore::~SqliteSettingsStore() {
  for (sqlite3_stmt* stmt : {get_, set_, has_, delete_, deleteAll_, all_}) sqlite3_finalize(stmt);
  if (db_) sqlite3_close(db_);
}

// Answers a writable store, or null with `reason` and `failure` filled in. A path where nothing
// exists passes the stat test and the file is then created; busyMs is how long SQLite waits on
// another connection's lock.
std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Connect(const std::string& path,
                                                                  int busyMs, std::string& reason,
                                                                  OpenFailure& failure) {
  failure = OpenFailure::None;
  struct stat st;
  // A folder, a pipe or a device where the file should be is not a store (and a pipe would
  // block the first read for ever).
  if (path != ":memory:" && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    reason = "not a file";
    failure = OpenFailure::NotAStore;
    return nullptr;
  }
  auto store = std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore());
  if (!store->Setup(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyMs, reason, failure))
    return nullptr;
  return store;
}

// Reads the values without asking for write access. False means that they could not all be read,
// and `out` may then hold only some of them, so a caller must not use it.
bool SqliteSettingsStore::ReadAll(const std::string& path, StoredValues& out) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The database file alone, opened so that nothing is written beside it.
  auto readImmutable = [&] {
    std::string uri = "file:";
    for (char c : path) {
      // These characters have a meaning in a URI and must be escaped, or the path would be cut
      // short or decoded wrongly: "a?b" becomes "file:a%3Fb?immutable=1". The buffer holds the
      // percent sign, two digits and the terminating zero.
      if (c == '%' || c == '?' || c == '#') {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        uri += hex;
      } else {
        uri += c;
      }
    }
    uri += "?immutable=1";
    auto store = std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore());
    store->quiet_ = true;
    std::string reason;
    OpenFailure failure = OpenFailure::None;
    if (!store->Setup(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, 100, reason, failure))
      return false;
    return store->Dump(out);
  };
  // With no journal beside it (no other connection, nothing pending) the file holds every
  // value. A plain read-only connection would make the journal files now, with the file's
  // read-only mode, and they would refuse writes after the player made the store writable.
  const bool walExists = ::stat((path + "-wal").c_str(), &st) == 0;
  const bool shmExists = ::stat((path + "-shm").c_str(), &st) == 0;
  // Either file beside the database may mean that another connection is at work or that committed
  // values are still outside the main file, which an immutable open would not see.
  if (!walExists && !shmExists) return readImmutable();
  auto store = std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore());
  std::string reason;
  OpenFailure failure = OpenFailure::None;
  store->quiet_ = true;
  if (store->Setup(path, SQLITE_OPEN_READONLY, 100, reason, failure)) return store->Dump(out);
  // Reading a journaled store needs its shared-memory file; on a full disk that cannot be
  // made. With no journal content pending, the database file alone holds every value.
  if (::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0) return false;
  return readImmutable();
}

// Opens the connection, proves that the database is ours or lays out an empty one, then prepares
// the statements. On false, `failure` tells the caller whether the file is no store or just cannot
// be used now; Open moves a file aside only for the former. The handle may be open even then, and
// the destructor closes it.
bool SqliteSettingsStore::Setup(const std::string& path, int flags, int busyMs, std::string& reason,
                                OpenFailure& failure) {
  const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
  auto fail = [&](const std::string& why, OpenFailure kind) {
    reason = why;
    failure = kind;
    return false;
  };
  // A failed query: the kind follows SQLite's code.
  auto failed = [&] { return fail(reason, FailureOf(sqlite3_extended_errcode(db_))); };
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, so that the error can be read
    // from it; no handle at all means that it could not be allocated.
    if (!db_) return fail("out of memory", OpenFailure::NotNow);
    reason = sqlite3_errmsg(db_);
    return failed();
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyMs);
  // Asked for read and write, SQLite still opens a write-protected file, but read-only. Without
  // this test the failure would show up only at a later write.
  if (!readOnly && sqlite3_db_readonly(db_, "main") == 1)
    return fail("read-only", OpenFailure::NotNow);

  // The first read of the header tells a database from garbage (SQLITE_NOTADB).
  std::string appId, tables;
  if (!QueryOne("PRAGMA application_id", appId, reason)) return failed();
  if (!QueryOne("SELECT count(*) FROM sqlite_master", tables, reason)) return failed();

  // No tables and no application id mean a new or empty database. One that has either is held to
  // the full checks below and never gets our layout put over it.
  if (tables == "0" && appId == "0") {
    if (readOnly) return fail("empty", OpenFailure::NotNow);
    // A new, empty database: give it our layout.
    if (!Exec("PRAGMA journal_mode=WAL", reason)) return failed();
    const std::string setId = "PRAGMA application_id=" + std::to_string(kApplicationId);
    if (!Exec(setId.c_str(), reason)) return failed();
    // The value column has no declared type, so SQLite stores each value with the type it was
    // bound with. The getters and Dump rely on that to tell an integer 1 from a float 1.0.
    if (!Exec("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", reason))
      return failed();
  } else {
    if (appId != std::to_string(kApplicationId))
      return fail("not a settings store", OpenFailure::NotAStore);
    std::string columns;
    if (!QueryOne("SELECT group_concat(name, ',') FROM pragma_table_info('settings')", columns,
                  reason))
      return failed();
    // A missing settings table yields no columns, which QueryOne turns into empty text, so it is
    // refused here as well.
    if (columns != "key,value") return fail("unexpected layout", OpenFailure::NotAStore);
    std::string check;
    if (!QueryOne("PRAGMA integrity_check", check, reason)) return failed();
    if (check != "ok") return fail("integrity check failed", OpenFailure::NotAStore);
    // Comes after the checks, so that the journal mode of a database that turned out not to be
    // ours is not changed.
    if (!readOnly && !Exec("PRAGMA journal_mode=WAL", reason)) return failed();
  }
  // WAL with NORMAL sync: a committed write survives a killed process (not a power cut),
  // and a write costs no fsync.
  if (!readOnly && !Exec("PRAGMA synchronous=NORMAL", reason)) return failed();

  // The chain stops at the first failure, so the error code that failed() reads belongs to that
  // statement. A read-only connection leaves the three writing statements unprepared, and Put,
  // Remove and RemoveAll answer false for them.
  const bool prepared =
      Prepare("SELECT value FROM settings WHERE key=?1", &get_, reason) &&
      Prepare("SELECT key, value FROM settings ORDER BY key", &all_, reason) &&
      Prepare("SELECT 1 FROM settings WHERE key=?1", &has_, reason) &&
      (readOnly || (Prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                            &set_, reason) &&
                    Prepare("DELETE FROM settings WHERE key=?1", &delete_, reason) &&
                    Prepare("DELETE FROM settings", &deleteAll_, reason)));
  return prepared || failed();
}

// A missing key and a failed read both give the default. So does an integer outside int, such as
// 3000000000 written by SetInt64, rather than a wrapped number.
int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
  StatementUse use(get_);
  if (!Lookup(key)) return defaultValue;
  switch (sqlite3_column_type(get_, 0)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(get_, 0);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return defaultValue;
      return static_cast<int>(v);
    }
    case SQLITE_FLOAT: {
      // Truncation comes before the range test, so 2147483647.9 still reads as 2147483647, and
      // -2.7 reads as -2.
      const double v = std::trunc(sqlite3_column_double(get_, 0));
      if (!std::isfinite(v) || v < std::numeric_limits<int>::min() ||
          v > std::numeric_limits<int>::max())
        return defaultValue;
      return static_cast<int>(v);
    }
    case SQLITE_TEXT:
      return ParseInt(ColumnText()).value_or(defaultValue);
    default:
      return defaultValue;
  }
}

std::int64_t SqliteSettingsStore::GetInt64(std::string_view key, std::int64_t defaultValue) const {
  StatementUse use(get_);
  if (!Lookup(key)) return defaultValue;
  switch (sqlite3_column_type(get_, 0)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(get_, 0);
    case SQLITE_FLOAT: {
      // 2^63 is exact as a double; every double below it in size converts.
      const double v = std::trunc(sqlite3_column_double(get_, 0));
      // The bounds differ on purpose: -2^63 is itself a valid 64-bit integer, while 2^63 is one
      // past the largest, and casting it would be undefined.
      if (!std::isfinite(v) || v < -9223372036854775808.0 || v >= 9223372036854775808.0)
        return defaultValue;
      return static_cast<std::int64_t>(v);
    }
    case SQLITE_TEXT: {
      const std::string_view text = ColumnText();
      std::int64_t value = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
      return value;
    }
    default:
      return defaultValue;
  }
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  StatementUse use(get_);
  if (!Lookup(key)) return defaultValue;
  switch (sqlite3_column_type(get_, 0)) {
    case SQLITE_INTEGER:
      return static_cast<float>(sqlite3_column_int64(get_, 0));
    case SQLITE_FLOAT:
      return static_cast<float>(sqlite3_column_double(get_, 0));
    case SQLITE_TEXT:
      return ParseFloat(ColumnText()).value_or(defaultValue);
    default:
      return defaultValue;
  }
}

std::string SqliteSettingsStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
  StatementUse use(get_);
  if (!Lookup(key)) return std::string(defaultValue);
  switch (sqlite3_column_type(get_, 0)) {
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_column_int64(get_, 0));
    case SQLITE_FLOAT:
      // Floats are stored widened to double, so 0.1f comes back as 0.10000000149011612. Narrowing
      // it first restores the original float, whose shortest text is "0.1".
      return ShortestFloatText(static_cast<float>(sqlite3_column_double(get_, 0)));
    case SQLITE_TEXT:
      return std::string(ColumnText());
    default:
      return std::string(defaultValue);
  }
}

// Inserts the key or overwrites its value, type included. True means that SQLite took the write;
// inside a group it is durable only after the commit.
bool SqliteSettingsStore::Put(const StoredValue& value) {
  if (set_ == nullptr) return false;
  StatementUse use(set_);
  BindValue(set_, value);
  return Done(set_, "write", value.key);
}

// This and the other setters drop Put's result, so a failure shows only in the line that Step
// logs. A caller that must react to a failed write calls Put itself.
void SqliteSettingsStore::SetInt(std::string_view key, int value) {
  StoredValue v{std::string(key), StoredValue::Type::Int, value, 0.0, {}};
  Put(v);
}

void SqliteSettingsStore::SetInt64(std::string_view key, std::int64_t value) {
  StoredValue v{std::string(key), StoredValue::Type::Int, value, 0.0, {}};
  Put(v);
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  StoredValue v{std::string(key), StoredValue::Type::Float, 0, static_cast<double>(value), {}};
  Put(v);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  StoredValue v{std::string(key), StoredValue::Type::Text, 0, 0.0, std::string(value)};
  Put(v);
}

// Only the outermost group starts a transaction. IMMEDIATE takes the write lock now, so a lock
// held elsewhere shows up here and not in the middle of the group. If it fails, the depth still
// counts and each write commits alone.
void SqliteSettingsStore::BeginGroup() {
  if (groupDepth_++ > 0) return;
  std::string reason;
  if (!Exec("BEGIN IMMEDIATE", reason) && !quiet_)
    Log::Error("settings store: cannot group writes: " + reason);
}

// A failed commit undoes the whole group, which keeps the promise of all or nothing.
void SqliteSettingsStore::EndGroup() {
  if (!FinishGroup()) Rollback();
}

// With two nested groups the depth goes from 2 to 1 without a commit, then from 1 to 0 with one.
// After a failed COMMIT the transaction can still be open; it is left so, and StopSaving can Dump
// the group's values before it calls Rollback.
bool SqliteSettingsStore::FinishGroup() {
  if (groupDepth_ == 0 || --groupDepth_ > 0) return true;
  if (sqlite3_get_autocommit(db_)) return true;  // the group never began, or was rolled back
  std::string reason;
  if (Exec("COMMIT", reason)) return true;
  if (!quiet_) Log::Error("settings store: cannot commit grouped writes: " + reason);
  return false;
}

void SqliteSettingsStore::Rollback() {
  groupDepth_ = 0;
  // SQLite rolls back by itself after some errors, such as a full disk, and ROLLBACK without an
  // open transaction would be an error of its own.
  if (!sqlite3_get_autocommit(db_)) {
    std::string reason;
    Exec("ROLLBACK", reason);
  }
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
  StatementUse use(has_);
  BindKey(has_, key);
  return Step(has_, "read", key) == SQLITE_ROW;
}

// Deleting a key that does not exist also succeeds, since the statement still runs to its end.
bool SqliteSettingsStore::Remove(std::string_view key) {
  if (delete_ == nullptr) return false;
  StatementUse use(delete_);
  BindKey(delete_, key);
  return Done(delete_, "delete", key);
}

bool SqliteSettingsStore::RemoveAll() {
  if (deleteAll_ == nullptr) return false;
  StatementUse use(deleteAll_);
  return Done(deleteAll_, "clear", "");
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  Remove(key);
}

void SqliteSettingsStore::DeleteAll() {
  RemoveAll();
}

// Collects every row in key order, so two dumps of the same content compare equal; TryAgain uses
// this to see whether the file changed. False can leave `out` partly filled.
bool SqliteSettingsStore::Dump(StoredValues& out) const {
  out.clear();
  StatementUse use(all_);
  for (;;) {
    const int rc = Step(all_, "read", "");
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return false;
    StoredValue v;
    const unsigned char* key = sqlite3_column_text(all_, 0);
    v.key.assign(key ? reinterpret_cast<const char*>(key) : "",
                 static_cast<std::size_t>(sqlite3_column_bytes(all_, 0)));
    switch (sqlite3_column_type(all_, 1)) {
      case SQLITE_INTEGER:
        v.type = StoredValue::Type::Int;
        v.i = sqlite3_column_int64(all_, 1);
        break;
      case SQLITE_FLOAT:
        v.type = StoredValue::Type::Float;
        v.d = sqlite3_column_double(all_, 1);
        break;
      default: {
        v.type = StoredValue::Type::Text;
        const unsigned char* text = sqlite3_column_text(all_, 1);
        if (text)
          v.text.assign(reinterpret_cast<const char*>(text),
                        static_cast<std::size_t>(sqlite3_column_bytes(all_, 1)));
        break;
      }
    }
    out.push_back(std::move(v));
  }
}

// Swaps the whole content in one transaction: if any step fails, the rollback brings the previous
// values back. An empty list simply clears the store. It must not be called within an open group,
// because SQLite refuses a nested BEGIN.
bool SqliteSettingsStore::Replace(const StoredValues& values) {
  std::string reason;
  if (!Exec("BEGIN IMMEDIATE", reason)) return false;
  bool ok = RemoveAll();
  for (const StoredValue& v : values) {
    if (!ok) break;
    ok = Put(v);
  }
  if (ok && Exec("COMMIT", reason)) return true;
  Rollback();
  return false;
}

bool SqliteSettingsStore::Exec(const char* sql, std::string& reason) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message belongs to SQLite and may be null, so it is copied before it is freed.
    reason = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }
  return true;
}

// Takes the first column of the first row as text, which is why Setup compares numbers as strings
// such as "0". NULL and no row both give empty text; on failure `out` is left alone.
bool SqliteSettingsStore::QueryOne(const char* sql, std::string& out, std::string& reason) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(db_);
    return false;
  }
  const int rc = sqlite3_step(stmt);
  bool ok = true;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
  } else if (rc == SQLITE_DONE) {
    out.clear();
  } else {
    // Read before sqlite3_finalize, while the connection's last error is still the one from this
    // step.
    reason = sqlite3_errmsg(db_);
    ok = false;
  }
  sqlite3_finalize(stmt);
  return ok;
}

bool SqliteSettingsStore::Prepare(const char* sql, sqlite3_stmt** stmt, std::string& reason) {
  // The persistent flag tells SQLite that the statement will be kept and reused for a long time.
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// Leaves get_ on the found row so that the caller can read its column. The caller must already
// hold a StatementUse on get_.
bool SqliteSettingsStore::Lookup(std::string_view key) const {
  BindKey(get_, key);
  return Step(get_, "read", key) == SQLITE_ROW;
}

// The text is fetched before its size, because fetching may convert the value and change its
// length. The view points into the statement's memory and dies at its reset, so callers parse or
// copy it while their StatementUse is alive.
std::string_view SqliteSettingsStore::ColumnText() const {
  const unsigned char* text = sqlite3_column_text(get_, 0);
  const int size = sqlite3_column_bytes(get_, 0);
  if (!text) return {};
  return std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

bool SqliteSettingsStore::Done(sqlite3_stmt* stmt, const char* what, std::string_view key) const {
  return Step(stmt, what, key) == SQLITE_DONE;
}

// Steps once; a failure is logged once until the store works again (no flood of lines
// when the disk is full). Values are never logged, only the key.
int SqliteSettingsStore::Step(sqlite3_stmt* stmt, const char* what, std::string_view key) const {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
    failing_ = false;
  } else if (!failing_ && !quiet_) {
    failing_ = true;
    std::string line = "settings store: ";
    line += what;
    if (!key.empty()) {
      line += " of \"";
      line += key;
      line += "\"";
    }
    line += " failed: ";
    line += sqlite3_errmsg(db_);
    Log::Error(line);
  }
  return rc;
}

}  // namespace engine::detail
