#pragma once
// The endless mode's rival panel and the play-time leaderboard.
//
// Phb loads the rival leaderboard's entries around the player when an endless game starts and,
// while the game runs, shows "Beyond <rank>" each time the score passes the next entry above,
// posting the endless score as it goes. GetPreScore and GetRank feed the result screen.
// TimePhb counts whole minutes of play and posts them to the play-time leaderboard.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "services/games_service.h"

namespace gui {
class GComponent;
class GObject;
class Transition;
}  // namespace gui

class UserSDK;

class Phb {
 public:
  static constexpr int kPageRows = 25;

  // `com` holds the text "upScore" and the transition "upScoreShow" (the game screen's start
  // component); `sdk` is the games service.
  Phb(gui::GComponent* com, UserSDK& sdk, std::string rivalBoard, std::string endlessBoard);
  ~Phb();
  Phb(const Phb&) = delete;
  Phb& operator=(const Phb&) = delete;

  // Loads the rival leaderboard's page around the player.
  void Init();
  // The running endless score changed.
  void UpdateScore(std::int64_t score);
  // The value of the nearest entry above the player; 0 when none is known.
  std::int64_t GetPreScore() const;
  // The rank right below that entry, else the player's own rank, else 0.
  int GetRank() const;
  // Loads the entries above the last page.
  void PreScore();

  std::vector<services::LeaderboardEntry> _Scores;  // the last page's entries, best first
  std::optional<services::LeaderboardEntry> myScore;
  int _SuperIndex = -1;  // index in _Scores of the nearest entry above the player
  gui::GObject* _lvTxt = nullptr;
  gui::Transition* _Show = nullptr;
  std::int64_t myCurScore = 0;
  std::optional<services::LeaderboardPage> leaderboard;

 private:
  // Keeps the page and, given the value to beat, finds the nearest entry above it.
  void Take(const services::LeaderboardPage* page, std::optional<std::int64_t> above);
  std::int64_t ProfileScore() const;

  UserSDK& sdk_;
  std::string rivalBoard_;
  std::string endlessBoard_;
  bool loadingAbove_ = false;  // a previous page is on its way
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class TimePhb : public engine::Component {
 public:
  static constexpr const char* kStoreKey = "TimePhb";

  // `sdk` is the games service; `board` the play-time leaderboard (_Key).
  TimePhb(UserSDK& sdk, std::string board);

  // Reads the stored minutes.
  void Start() override;
  // Every drawn frame: adds the frame's duration; each whole minute is stored and posted.
  void Update() override;
  // The same with an explicit frame duration in seconds.
  void AddFrame(double seconds);

  int _SumTime = 0;
  std::string _Key;
  double updateTime = 0.0;

 private:
  UserSDK& sdk_;
};
