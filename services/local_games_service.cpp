/*
 * Answers sign-in, leaderboard and achievement requests on the local machine, with its tables kept
 * in a score book. Requests that take a callback are queued by Later and answered by Pump, so no
 * callback fires unless Pump keeps being called, once per frame. Load brings a board into memory
 * on first use and leaves its rows sorted best first, an order that ranks, pages and submissions
 * all rely on. New scores and progress go to memory and to the book together, and are accepted
 * only while the player is signed in.
 */
#include "services/local_games_service.h"

#include <algorithm>
#include <cmath>

#include "engine/score_book.h"
#include "services/games_screens.h"
#include "services/rival_field.h"

namespace services {
namespace {

// Page tokens: the board and the first entry of the page, split by a unit separator.
constexpr char kTokenSplit = '\x1f';

std::string Token(std::string_view board, int start) {
  return std::string(board) + kTokenSplit + std::to_string(start);
}

// Splits at the last separator, so a board id that itself contains one still reads back whole. At
// most nine digits are accepted, which keeps the number within an int and std::stoi from throwing.
bool ReadToken(std::string_view token, std::string& board, int& start) {
  const std::size_t split = token.rfind(kTokenSplit);
  if (split == std::string_view::npos) return false;
  board.assign(token.substr(0, split));
  const std::string number(token.substr(split + 1));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
      number.size() > 9)
    return false;
  start = std::stoi(number);
  return true;
}

// Ties are broken by id, so rows with different ids have one fixed order and the binary searches
// agree with the sort.
bool Better(const LeaderboardEntry& a, const LeaderboardEntry& b) {
  return a.value != b.value ? a.value > b.value : a.playerId < b.playerId;
}

}  // namespace

LocalGamesService::LocalGamesService(std::unique_ptr<engine::ScoreBook> book,
                                     LocalGamesOptions options)
    : book_(book ? std::move(book) : engine::ScoreBook::Open("")),
      options_(std::move(options)),
      alive_(std::make_shared<bool>(true)) {
  // In this table the player column holds the achievement id and the value is in hundredths of a
  // percent: 3350 reads back as 33.5.
  for (const engine::ScoreRow& row : book_->Rows(kAchievementBoard))
    achievements_[row.player] = static_cast<double>(row.value) / 100.0;
}

LocalGamesService::~LocalGamesService() {
  *alive_ = false;
}

void LocalGamesService::Later(std::function<void()> call) {
  // At least one frame of delay keeps a call queued during Pump out of that same Pump. The delay
  // is the same for each call, so due_ stays ordered by frame and Pump need only look at its
  // front.
  due_.emplace_back(frame_ + std::max(options_.answerFrames, 1), std::move(call));
}

void LocalGamesService::Pump() {
  ++frame_;
  // Calls may ask for more; those answer on later frames.
  std::deque<std::pair<long, std::function<void()>>> ready;
  while (!due_.empty() && due_.front().first <= frame_) {
    ready.push_back(std::move(due_.front()));
    due_.pop_front();
  }
  for (auto& [when, call] : ready) call();
  if (screen_) screen_->Tick();
  if (panel_ && !panel_->Tick()) panel_.reset();
  // A closed screen is destroyed here, after its own Tick has returned, not from inside its code.
  if (screen_ && !screen_->IsOpen()) screen_.reset();
}

void LocalGamesService::SignIn(bool interactive, Done done) {
  if (interactive) {
    panel_ = std::make_unique<SignInPanel>(options_.playerName);
  }
  // The queued call captures this, so it also carries a weak pointer that can no longer be locked
  // once the service is gone.
  std::weak_ptr<bool> alive = alive_;
  Later([this, alive, interactive, done = std::move(done)] {
    if (!alive.lock()) return;
    // Once signed in the player stays so: a later attempt cannot undo it.
    signedIn_ = signedIn_ || options_.signInSucceeds;
    if (interactive && panel_) panel_->Answer(signedIn_);
    if (done) done(signedIn_);
  });
}

std::string LocalGamesService::PlayerName() const {
  return signedIn_ ? options_.playerName : std::string();
}

std::string LocalGamesService::PlayerId() const {
  return signedIn_ ? std::string(kPlayerId) : std::string();
}

// The returned reference stays valid while other boards are loaded, because std::map does not move
// its elements.
LocalGamesService::Board& LocalGamesService::Load(std::string_view id) {
  auto it = boards_.find(id);
  if (it != boards_.end()) return it->second;
  Board& board = boards_[std::string(id)];
  std::vector<engine::ScoreRow> rows = book_->Rows(id);
  const bool hasRivals = std::any_of(
      rows.begin(), rows.end(), [](const engine::ScoreRow& r) { return r.player != kPlayerId; });
  if (!hasRivals && options_.rivals > 0) {
    // First use of the board: a field of rivals around the player's score (or the board's
    // typical one), kept in the book so that it stays the same from run to run.
    std::int64_t centre = 100;
    for (const auto& b : options_.boards)
      if (b.id == id) centre = b.typical;
    // The player's score can only raise the centre: with a typical 500, a best of 800 gives 800
    // and a best of 300 leaves 500.
    for (const engine::ScoreRow& r : rows)
      if (r.player == kPlayerId) centre = std::max(centre, r.value);
    std::vector<engine::ScoreRow> field;
    for (Rival& rival : MakeRivalField(options_.seed, id, centre, options_.rivals))
      field.push_back({std::move(rival.id), std::move(rival.name), rival.value});
    book_->Put(id, field);
    rows.insert(rows.end(), field.begin(), field.end());
  }
  board.rows.reserve(rows.size());
  for (engine::ScoreRow& r : rows)
    board.rows.push_back(LeaderboardEntry{std::move(r.player), std::move(r.name), r.value, 0});
  std::sort(board.rows.begin(), board.rows.end(), Better);
  return board;
}

// Equal values share a rank: among 900, 700, 700, 500 the value 700 ranks 2 and 500 ranks 4.
int LocalGamesService::RankIn(const Board& board, std::int64_t value) {
  // Rows are best first: the first row not above `value` is the rank's place.
  const auto it =
      std::partition_point(board.rows.begin(), board.rows.end(),
                           [value](const LeaderboardEntry& e) { return e.value > value; });
  return static_cast<int>(it - board.rows.begin()) + 1;
}

int LocalGamesService::RankOf(std::string_view board, std::int64_t value) {
  return RankIn(Load(board), value);
}

std::optional<std::int64_t> LocalGamesService::BestOf(std::string_view id) {
  for (const LeaderboardEntry& e : Load(id).rows)
    if (e.playerId == kPlayerId) return e.value;
  return std::nullopt;
}

int LocalGamesService::EntryCount(std::string_view board) {
  return static_cast<int>(Load(board).rows.size());
}

void LocalGamesService::SubmitScore(std::string_view id, std::int64_t value) {
  // A score sent while signed out is dropped, not kept for later.
  if (!signedIn_) return;
  Board& board = Load(id);
  auto& rows = board.rows;
  auto mine = std::find_if(rows.begin(), rows.end(),
                           [](const LeaderboardEntry& e) { return e.playerId == kPlayerId; });
  if (mine != rows.end() && mine->value >= value) return;  // a leaderboard keeps the best
  LeaderboardEntry entry{kPlayerId, options_.playerName, value, 0};
  if (mine == rows.end()) {
    // insert takes the entry by reference, so upper_bound still reads it intact whichever argument
    // is evaluated first.
    rows.insert(std::upper_bound(rows.begin(), rows.end(), entry, Better), std::move(entry));
  } else {
    // The player only climbs: rotate the rows between the new place and the old one.
    const auto place = std::upper_bound(rows.begin(), mine, entry, Better);
    *mine = std::move(entry);
    // With rows 900, 700, 600 and the player's 500, a new 750 overwrites the last row and is
    // rotated to second place, moving 700 and 600 down by one.
    std::rotate(place, mine, mine + 1);
  }
  book_->Put(id, {engine::ScoreRow{kPlayerId, options_.playerName, value}});
}

void LocalGamesService::ReportAchievement(std::string_view id, double percent) {
  if (!signedIn_ || id.empty()) return;
  const double clamped = std::clamp(percent, 0.0, 100.0);
  auto it = achievements_.find(id);
  // Equal progress is not written again, but a first report of 0 is, since the id has no entry
  // yet.
  if (it != achievements_.end() && it->second >= clamped) return;  // never goes back
  achievements_[std::string(id)] = clamped;
  // The book rounds to hundredths while memory keeps the exact value: 33.337 is stored as 3334 and
  // loads as 33.34 next time.
  book_->Put(kAchievementBoard,
             {engine::ScoreRow{std::string(id), std::string(id), std::llround(clamped * 100.0)}});
}

void LocalGamesService::IncrementAchievement(std::string_view id, int steps) {
  if (steps <= 0) return;
  // Each step counts as one percentage point; the sum is clamped by ReportAchievement, so 95 plus
  // 10 ends at 100.
  ReportAchievement(id, AchievementProgress(id) + steps);
}

double LocalGamesService::AchievementProgress(std::string_view id) const {
  auto it = achievements_.find(id);
  return it == achievements_.end() ? 0.0 : it->second;
}

std::map<std::string, double> LocalGamesService::Achievements() const {
  return {achievements_.begin(), achievements_.end()};
}

LeaderboardPage LocalGamesService::PageAt(std::string_view id, int start, int rows) {
  Board& board = Load(id);
  const int count = static_cast<int>(board.rows.size());
  start = std::clamp(start, 0, count);
  // The page may come out short: with 401 entries, start 390 and 20 rows it ends at 401 and holds
  // 11.
  const int end = std::clamp(start + std::max(rows, 0), start, count);
  LeaderboardPage page;
  page.board = std::string(id);
  for (int i = start; i < end; ++i) {
    // Ranks are set on copies only, so an insertion never leaves outdated ranks in the stored
    // rows.
    LeaderboardEntry e = board.rows[static_cast<std::size_t>(i)];
    e.rank = RankIn(board, e.value);
    page.entries.push_back(std::move(e));
  }
  for (const LeaderboardEntry& e : board.rows) {
    if (e.playerId != kPlayerId) continue;
    page.player = e;
    page.player->rank = RankIn(board, e.value);
  }
  // The token names this page's first entry, and LoadMore returns the rows before it. The top page
  // has none, which ends the paging.
  if (start > 0) page.previousToken = Token(id, start);
  return page;
}

void LocalGamesService::LoadPlayerCentered(std::string_view id, int rows, PageCallback done) {
  std::weak_ptr<bool> alive = alive_;
  Later([this, alive, board = std::string(id), rows, done = std::move(done)] {
    if (!alive.lock()) return;
    // The board is read when the answer is due, so scores submitted during the wait are included.
    Board& b = Load(board);
    int start = 0;
    for (std::size_t i = 0; i < b.rows.size(); ++i)
      if (b.rows[i].playerId == kPlayerId) start = static_cast<int>(i) - rows / 2;
    const int count = static_cast<int>(b.rows.size());
    // Keeps the page full near both ends: with 401 entries and 25 rows, a player at index 395
    // gives 383, cut to 376. Without a player entry the page starts at the top.
    start = std::clamp(start, 0, std::max(count - rows, 0));
    const LeaderboardPage page = PageAt(board, start, rows);
    if (done) done(&page);
  });
}

void LocalGamesService::LoadMore(std::string_view token, int rows, PageCallback done) {
  std::weak_ptr<bool> alive = alive_;
  Later([this, alive, token = std::string(token), rows, done = std::move(done)] {
    if (!alive.lock()) return;
    std::string board;
    int start = 0;
    if (!ReadToken(token, board, start) || rows <= 0) {
      if (done) done(nullptr);
      return;
    }
    // A start of 188 with 25 rows gives entries 163 to 187; a start of 10 gives only the 10
    // entries above it, so pages never overlap.
    const int from = std::max(start - rows, 0);
    const LeaderboardPage page = PageAt(board, from, start - from);
    if (done) done(&page);
  });
}

void LocalGamesService::ShowLeaderboards() {
  screen_ = std::make_unique<LeaderboardScreen>(*this, false);
}

void LocalGamesService::ShowAchievements() {
  screen_ = std::make_unique<LeaderboardScreen>(*this, true);
}

LeaderboardScreen* LocalGamesService::Screen() const {
  // A screen that has closed but not yet been dropped by Pump already counts as absent.
  return screen_ && screen_->IsOpen() ? screen_.get() : nullptr;
}

SignInPanel* LocalGamesService::Panel() const {
  return panel_.get();
}

}  // namespace services
