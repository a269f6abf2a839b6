// Leaderboard rows of the browser build, one entry of the page's local storage per board
// (a JSON list of rows), written whole each time the board changes.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/score_book.h"

namespace engine {
namespace {

// clang-format off
EM_JS(char*, JsBoardLoad, (const char* board), {
  var s = NF.storage();
  var text = null;
  try { text = s ? s.getItem(NF.storePrefix + 'scores:' + UTF8ToString(board)) : null; } catch (e) {}
  if (text === null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// An empty list removes the entry instead of storing "[]". setItem throws when the storage is full
// or refused, and the caller then gets 0.
EM_JS(int, JsBoardSave, (const char* board, const char* rows), {
  var s = NF.storage();
  if (!s) return 0;
  try {
    var key = NF.storePrefix + 'scores:' + UTF8ToString(board);
    var text = UTF8ToString(rows);
    if (text === '[]') s.removeItem(key); else s.setItem(key, text);
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// The rows of every board touched in this run, by board.
std::map<std::string, std::vector<ScoreRow>, std::less<>>& Boards(const ScoreBook* book) {
  // Keyed by the book's address, so each open book has its own rows.
  static std::map<const ScoreBook*, std::map<std::string, std::vector<ScoreRow>, std::less<>>> all;
  return all[book];
}

}  // namespace

// Only whether the path is empty matters: an empty one keeps the book in memory. Storage keys are
// built from the board alone, so all books with a path share the same entries.
std::unique_ptr<ScoreBook> ScoreBook::Open(const std::string& path) {
  std::unique_ptr<ScoreBook> book(new ScoreBook());
  book->onDisk_ = !path.empty();
  return book;
}

ScoreBook::~ScoreBook() {
  // No database in the browser: the rows are kept by board.
  (void)db_, (void)put_, (void)rows_, (void)clear_;
  // A later book may be allocated at the same address and would otherwise find these rows.
  Boards(this).clear();
}

bool ScoreBook::Connect(const std::string&, bool) {
  return onDisk_;
}

// Storage is read at the first touch of a board; after that the copy in memory answers, so changes
// made by another tab are not seen.
std::vector<ScoreRow> ScoreBook::Rows(std::string_view board) const {
  auto& boards = Boards(this);
  auto it = boards.find(board);
  if (it == boards.end()) {
    std::vector<ScoreRow> rows;
    if (onDisk_) {
      if (char* raw = JsBoardLoad(std::string(board).c_str())) {
        std::optional<Json> json = ParseJson(raw);
        std::free(raw);
        if (json && json->is_array()) {
          for (const Json& r : *json) {
            // A malformed row is skipped by itself and the others are kept: ["p1", "Ann", 120]
            // passes, ["p1", "Ann", 1.5] does not.
            if (!r.is_array() || r.size() != 3 || !r[0].is_string() || !r[1].is_string() ||
                !r[2].is_number_integer())
              continue;
            rows.push_back(
                {r[0].get<std::string>(), r[1].get<std::string>(), r[2].get<std::int64_t>()});
          }
        } else {
          Log::Error("scores: a stored leaderboard is unreadable; it starts empty");
        }
      }
    }
    // Kept even when empty, so a missing or unreadable board is not loaded again.
    it = boards.emplace(std::string(board), std::move(rows)).first;
  }
  std::vector<ScoreRow> rows = it->second;
  // Highest value first, ties by player, which keeps the order stable between calls.
  std::sort(rows.begin(), rows.end(), [](const ScoreRow& a, const ScoreRow& b) {
    return a.value != b.value ? a.value > b.value : a.player < b.player;
  });
  return rows;
}

// Merges by player. The new row replaces the old one even if its value is lower, so a caller who
// wants the best score must compare first.
void ScoreBook::Put(std::string_view board, const std::vector<ScoreRow>& rows) {
  std::vector<ScoreRow> all = Rows(board);
  for (const ScoreRow& row : rows) {
    auto same = std::find_if(all.begin(), all.end(),
                             [&](const ScoreRow& r) { return r.player == row.player; });
    if (same != all.end()) {
      *same = row;
    } else {
      all.push_back(row);
    }
  }
  // Memory is updated before storage, so the rows hold for this run even if the write fails.
  Boards(this)[std::string(board)] = all;
  if (!onDisk_) return;
  Json out = Json::array();
  for (const ScoreRow& r : all) out.push_back(Json::array({r.player, r.name, r.value}));
  // The save stands before the failing_ test, so every Put still tries to write while the warning
  // appears once.
  if (JsBoardSave(std::string(board).c_str(), DumpJson(out).c_str()) == 0 && !failing_) {
    failing_ = true;
    Log::Warning("scores: the browser's storage takes no writes; leaderboards live in memory");
  }
}

void ScoreBook::Clear(std::string_view board) {
  // The board stays in the map as an empty list, so Rows does not go back to storage for it.
  Boards(this)[std::string(board)].clear();
  if (onDisk_) JsBoardSave(std::string(board).c_str(), "[]");
}

}  // namespace engine
