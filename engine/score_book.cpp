/*
 * Stores score rows by board in an SQLite table, either in an existing database file or, failing
 * that, in a memory database that lasts as long as the book. Connecting creates the table and
 * prepares three statements, which the write, read and clear calls reuse. Each use binds values,
 * steps the statement and resets it through a scope guard. A call whose statement was not prepared
 * does nothing.
 */
#include "engine/score_book.h"

#include <sqlite3.h>

#include "engine/log.h"

namespace engine {
namespace {

// The settings store marks its database with this id ("NFST"); another file is not joined.
constexpr int kStoreId = 0x4E465354;

// Resets a statement on leaving the scope, since SQLite refuses new bindings on one still in use.
// Clearing also drops the pointers to the caller's text.
struct Reset {
  sqlite3_stmt* stmt;
  ~Reset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // SQLITE_STATIC means SQLite does not copy the text, so it must stay valid until the statement
  // has been stepped and reset.
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  // Asked after the text, since fetching the text may convert the value and change its size.
  const int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
              : std::string();
}

}  // namespace

std::unique_ptr<ScoreBook> ScoreBook::Open(const std::string& path) {
  std::unique_ptr<ScoreBook> book(new ScoreBook());
  if (!path.empty() && book->Connect(path, false)) {
    book->onDisk_ = true;
    return book;
  }
  if (!path.empty())
    Log::Warning("leaderboards: the settings store cannot hold them; kept in memory");
  // Replacing the book closes whatever the failed attempt opened, and the second Connect starts
  // with fresh handles.
  book.reset(new ScoreBook());
  book->Connect(":memory:", true);
  return book;
}

bool ScoreBook::Connect(const std::string& path, bool create) {
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  // Without the create flag a missing file is an error, so this never makes a new store.
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
  // Waits up to two seconds for another connection's lock before a call fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  if (!create) {
    sqlite3_stmt* id = nullptr;
    bool ours = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &id, nullptr) == SQLITE_OK &&
        sqlite3_step(id) == SQLITE_ROW)
      ours = sqlite3_column_int(id, 0) == kStoreId;
    // Finalizing null does nothing, so this also covers a failed prepare.
    sqlite3_finalize(id);
    if (!ours) return false;
  }
  const char* table =
      "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, "
      "name TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY(board, player)) WITHOUT ROWID";
  return sqlite3_exec(db_, table, nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_,
                            "INSERT INTO scores(board, player, name, value) VALUES(?1, ?2, ?3, ?4) "
                            "ON CONFLICT(board, player) DO UPDATE SET name=excluded.name, "
                            "value=excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &put_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_,
                            "SELECT player, name, value FROM scores WHERE board=?1 "
                            "ORDER BY value DESC, player",
                            -1, SQLITE_PREPARE_PERSISTENT, &rows_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM scores WHERE board=?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &clear_, nullptr) == SQLITE_OK;
}

ScoreBook::~ScoreBook() {
  // Statements go first: sqlite3_close refuses to close a connection that still has any.
  for (sqlite3_stmt* stmt : {put_, rows_, clear_}) sqlite3_finalize(stmt);
  if (db_) sqlite3_close(db_);
}

void ScoreBook::Put(std::string_view board, const std::vector<ScoreRow>& rows) {
  if (!put_) return;
  // IMMEDIATE takes the write lock now, so waiting for another writer happens before the first
  // row.
  sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  bool ok = true;
  for (const ScoreRow& row : rows) {
    Reset reset{put_};
    BindText(put_, 1, board);
    BindText(put_, 2, row.player);
    BindText(put_, 3, row.name);
    sqlite3_bind_int64(put_, 4, row.value);
    ok = sqlite3_step(put_) == SQLITE_DONE && ok;
  }
  ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
  if (!ok) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Logs only the first of consecutive failures; a successful write clears failing_, so a later
    // failure is logged again.
    if (!failing_)
      Log::Error("leaderboards: a score write failed: " + std::string(sqlite3_errmsg(db_)));
  }
  failing_ = !ok;
}

std::vector<ScoreRow> ScoreBook::Rows(std::string_view board) const {
  std::vector<ScoreRow> rows;
  if (!rows_) return rows;
  Reset reset{rows_};
  BindText(rows_, 1, board);
  // Rows arrive highest value first, with ties ordered by player. An error ends the loop just as
  // the last row does, and keeps the rows read so far.
  while (sqlite3_step(rows_) == SQLITE_ROW)
    rows.push_back(
        ScoreRow{ColumnString(rows_, 0), ColumnString(rows_, 1), sqlite3_column_int64(rows_, 2)});
  return rows;
}

void ScoreBook::Clear(std::string_view board) {
  if (!clear_) return;
  Reset reset{clear_};
  BindText(clear_, 1, board);
  sqlite3_step(clear_);
}

}  // namespace engine
