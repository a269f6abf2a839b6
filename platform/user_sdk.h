#pragma once
// The game's interface to a games service. UserSDK is the service that does nothing (every
// sign-in answers true, nothing is reported, nothing is shown); GameServiceSDK implements it on
// a games service of services/. The bootstrap's object carries it and MainScript::userSDK
// points at it; every other part of the game reaches the service through it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "services/games_service.h"

class UserSDK : public engine::Component {
 public:
  using Action = std::function<void(bool)>;
  using PageCallback = services::GamesService::PageCallback;

  // Sign-in at the player's request, and started by the game. Answer true.
  virtual bool Login_Zhudong(Action action);
  virtual bool Login_JinMo(Action action);
  virtual bool SignOut() { return true; }
  // Whether the local player is signed in.
  virtual bool Status() { return true; }
  virtual bool PopupGravity() { return true; }
  // Progress of achievement `title` in percent; steps of an incremental one.
  virtual void SetAchievement(const std::string& title, float progress);
  virtual void SetAchievementStep(const std::string& title, int step);
  // Posts `num` to leaderboard `title`.
  virtual void ReportScore(std::int64_t num, const std::string& title);
  // The player-centred page of 25 entries of leaderboard `id`; further entries from a token.
  virtual void LoadScores(const std::string& id, PageCallback callback);
  virtual void LoadMore(const std::string& token, int rowCount, PageCallback callback);
  virtual void ShowingAchievements() {}
  virtual void ShowingLeaderboard() {}
  // The local player's name and id (empty when unknown).
  virtual std::string GetName() { return {}; }
  virtual std::string GetID() { return {}; }
};

// The ids of the game's games-service account (settings of the configuration).
struct GameServiceIds {
  std::string starsBoard = "leaderboard_stars";
  std::string endlessBoard = "leaderboard_endless";
  std::string timeBoard = "leaderboard_time";
  std::string rivalBoard = "leaderboard_endless";  // the board the rival panel reads
  std::string levelAchievement1 = "achievement_level_6";
  std::string levelAchievement2 = "achievement_level_1001";
};

class GameServiceSDK final : public UserSDK {
 public:
  static constexpr double kSilentSignInSeconds = 2.0;  // game time after the start
  static constexpr int kPageRows = 25;

  GameServiceSDK(std::unique_ptr<services::GamesService> service, GameServiceIds ids);
  ~GameServiceSDK() override;

  // Sign-in: answers at once when signed in; starts one sign-in when none runs (a second
  // request meanwhile is dropped, its action never called).
  bool Login_Zhudong(Action action) override;
  bool Login_JinMo(Action action) override;
  bool SignOut() override { return true; }
  bool Status() override;
  void SetAchievement(const std::string& title, float progress) override;
  void SetAchievementStep(const std::string& title, int step) override;
  void ReportScore(std::int64_t num, const std::string& title) override;
  void LoadScores(const std::string& id, PageCallback callback) override;
  void LoadMore(const std::string& token, int rowCount, PageCallback callback) override;
  void ShowingAchievements() override;
  void ShowingLeaderboard() override;
  std::string GetName() override;
  std::string GetID() override;

  // The silent sign-in kSilentSignInSeconds of game time after the start.
  void Start() override;
  void FixedUpdate() override;
  // Every drawn frame: the service delivers its answers.
  void Update() override;

  bool mWaitingForAuth = false;  // a sign-in is running
  const GameServiceIds& Ids() const { return ids_; }
  services::GamesService& Service() { return *service_; }

 private:
  bool Login(bool interactive, Action action);

  std::unique_ptr<services::GamesService> service_;
  GameServiceIds ids_;
  double silentAt_ = -1.0;  // game time of the silent sign-in; < 0 once done
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
