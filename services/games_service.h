#pragma once
// The games service as the game sees it: sign-in of the local player, leaderboards, pages of
// entries around the player, achievements, and the service's own leaderboard and achievement
// screens. Answers arrive through callbacks from Pump(), once per drawn frame, never inside the
// call that asked.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct LeaderboardEntry {
  std::string playerId;
  std::string name;
  std::int64_t value = 0;
  int rank = 0;  // 1 for the best; equal values share a rank
};

// A page of a leaderboard, best first, with the local player's own entry (when the player has a
// score there) and a token for the entries just above the page (empty at the top).
struct LeaderboardPage {
  std::string board;
  std::vector<LeaderboardEntry> entries;
  std::optional<LeaderboardEntry> player;
  std::string previousToken;
};

class GamesService {
 public:
  using Done = std::function<void(bool)>;
  // Receives a page; null when it could not be loaded.
  using PageCallback = std::function<void(const LeaderboardPage*)>;

  virtual ~GamesService() = default;

  virtual bool IsSignedIn() const = 0;
  // Signs the local player in. `interactive`: the player asked (the service may show its
  // sign-in panel); otherwise silently. `done` receives the answer.
  virtual void SignIn(bool interactive, Done done) = 0;
  // The local player's name and id (empty while not signed in).
  virtual std::string PlayerName() const = 0;
  virtual std::string PlayerId() const = 0;

  // Posts a score; a leaderboard keeps each player's best. Ignored while not signed in.
  virtual void SubmitScore(std::string_view board, std::int64_t value) = 0;
  // Sets an achievement's progress (percent, 100 = unlocked; progress never goes back), or adds
  // steps to an incremental one. Ignored while not signed in.
  virtual void ReportAchievement(std::string_view id, double percent) = 0;
  virtual void IncrementAchievement(std::string_view id, int steps) = 0;

  // The page of `rows` entries centred on the local player (the top when the player has none).
  virtual void LoadPlayerCentered(std::string_view board, int rows, PageCallback done) = 0;
  // `rows` entries just above a page, from its previousToken.
  virtual void LoadMore(std::string_view token, int rows, PageCallback done) = 0;

  // The service's screens.
  virtual void ShowLeaderboards() = 0;
  virtual void ShowAchievements() = 0;

  // Delivers the answers that are due (main thread, once per drawn frame).
  virtual void Pump() = 0;
};

}  // namespace services
