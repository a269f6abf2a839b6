#pragma once
// The games service of a desktop: the local player signs in (or fails to, as the configuration
// says), leaderboards are tables in the settings store's database holding the player's best
// scores among a seeded field of rivals, achievements are kept there too, and the service's own
// screens (leaderboards, achievements, the sign-in panel) are windows of the package
// "GamesService". Answers come a few frames after the request, as a network service's would.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/score_book.h"
#include "services/games_service.h"

namespace services {

class LeaderboardScreen;
class SignInPanel;

struct LocalGamesOptions {
  bool signInSucceeds = true;  // false: every sign-in fails (no account, no network)
  int answerFrames = 15;       // drawn frames until a sign-in or a page answers
  std::string playerName = "You";
  std::uint64_t seed = 16;  // of the rival field
  int rivals = 400;         // rivals per leaderboard
  struct Board {
    std::string id;              // the leaderboard id of the game's account
    std::string titleKey;        // its title in the package "GamesService"
    std::int64_t typical = 100;  // centre of the rival field while the player has no score
  };
  std::vector<Board> boards;  // the leaderboards the screen shows, in tab order
};

class LocalGamesService final : public GamesService {
 public:
  static constexpr const char* kPlayerId = "local-player";
  // Rows of the score book that hold achievement progress (percent × 100) by id.
  static constexpr const char* kAchievementBoard = "__achievements";

  // Keeps its tables in `book` (a book in memory when null).
  LocalGamesService(std::unique_ptr<engine::ScoreBook> book, LocalGamesOptions options);
  ~LocalGamesService() override;

  bool IsSignedIn() const override { return signedIn_; }
  void SignIn(bool interactive, Done done) override;
  std::string PlayerName() const override;
  std::string PlayerId() const override;
  void SubmitScore(std::string_view board, std::int64_t value) override;
  void ReportAchievement(std::string_view id, double percent) override;
  void IncrementAchievement(std::string_view id, int steps) override;
  void LoadPlayerCentered(std::string_view board, int rows, PageCallback done) override;
  void LoadMore(std::string_view token, int rows, PageCallback done) override;
  void ShowLeaderboards() override;
  void ShowAchievements() override;
  void Pump() override;

  // The rank `value` would have on `board`: 1 + the number of entries above it.
  int RankOf(std::string_view board, std::int64_t value);
  // The local player's best on `board`, if any.
  std::optional<std::int64_t> BestOf(std::string_view board);
  // Number of entries on `board`, the player's included.
  int EntryCount(std::string_view board);
  // Progress of an achievement in percent (0 when never reported).
  double AchievementProgress(std::string_view id) const;
  // Every achievement reported so far, by id, in percent.
  std::map<std::string, double> Achievements() const;

  const LocalGamesOptions& Options() const { return options_; }
  // The service's screens while they are open (null otherwise).
  LeaderboardScreen* Screen() const;
  SignInPanel* Panel() const;

  // The page of `rows` entries of `board` starting at entry `start` (0 = the best).
  LeaderboardPage PageAt(std::string_view board, int start, int rows);

 private:
  struct Board {
    std::vector<LeaderboardEntry> rows;  // best first, equal values by id; ranks unset
  };
  Board& Load(std::string_view board);
  void Later(std::function<void()> call);
  // 1 + the number of rows of `board` whose value is above `value`.
  static int RankIn(const Board& board, std::int64_t value);

  std::unique_ptr<engine::ScoreBook> book_;
  LocalGamesOptions options_;
  std::map<std::string, Board, std::less<>> boards_;
  std::map<std::string, double, std::less<>> achievements_;
  bool signedIn_ = false;
  long frame_ = 0;
  std::deque<std::pair<long, std::function<void()>>> due_;
  std::unique_ptr<LeaderboardScreen> screen_;
  std::unique_ptr<SignInPanel> panel_;
  std::shared_ptr<bool> alive_;
};

}  // namespace services
