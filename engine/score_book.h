#pragma once
// Leaderboard rows kept in the settings store's database, in a table of their own beside the
// settings. Open it after the settings store: it joins that file (which must already be a
// settings store) and never creates or moves one. When the file cannot be joined the rows live
// in memory for the run, with one warning.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One row of a leaderboard: a player's id, display name and value.
struct ScoreRow {
  std::string player;
  std::string name;
  std::int64_t value = 0;
  bool operator==(const ScoreRow&) const = default;
};

class ScoreBook {
 public:
  // Joins the settings store at `path` (empty: a book in memory).
  static std::unique_ptr<ScoreBook> Open(const std::string& path);
  ~ScoreBook();
  ScoreBook(const ScoreBook&) = delete;
  ScoreBook& operator=(const ScoreBook&) = delete;

  // Stores the rows of `board` in one transaction; a row replaces the row of its player.
  void Put(std::string_view board, const std::vector<ScoreRow>& rows);
  // Every row of `board`, highest value first (equal values by player id).
  std::vector<ScoreRow> Rows(std::string_view board) const;
  // Removes every row of `board`.
  void Clear(std::string_view board);
  // Whether the rows are kept on disk.
  bool OnDisk() const { return onDisk_; }

 private:
  ScoreBook() = default;
  bool Connect(const std::string& path, bool create);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* rows_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  bool onDisk_ = false;
  mutable bool failing_ = false;
};

}  // namespace engine
