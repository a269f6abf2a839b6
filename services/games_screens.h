#pragma once
// The local games service's own screens, windows of the package "GamesService" over the game:
// the leaderboards (a tab per leaderboard and one for achievements, the page around the player,
// the player's rank) and the sign-in panel shown while the player signs in by button.
#include <memory>
#include <string>
#include <string_view>

#include "services/games_service.h"

namespace gui {
class GComponent;
}

namespace services {

class LocalGamesService;

// A component of the package "GamesService" on the interface root, centred, for as long as the
// object lives (or until the interface frees it).
class ServiceWindow {
 public:
  static constexpr const char* kPackage = "GamesService";
  explicit ServiceWindow(std::string_view component);
  virtual ~ServiceWindow();
  ServiceWindow(const ServiceWindow&) = delete;
  ServiceWindow& operator=(const ServiceWindow&) = delete;

  bool IsOpen() const { return wnd_ != nullptr; }
  gui::GComponent* Wnd() const { return wnd_; }
  void Close();
  // A text of the package in the current language, with "{0}" replaced by `arg`.
  static std::string Text(std::string_view key, std::string_view arg = {});

 private:
  static void OnFreed(void* self);
  gui::GComponent* wnd_ = nullptr;
};

class LeaderboardScreen final : public ServiceWindow {
 public:
  static constexpr int kPageRows = 25;
  static constexpr int kAchievementsTab = 3;

  // Opens on the first leaderboard, or on the achievements.
  LeaderboardScreen(LocalGamesService& service, bool achievements);
  ~LeaderboardScreen() override;

  // Shows tab `tab` (a leaderboard of the service's options, or kAchievementsTab).
  void SelectTab(int tab);
  int Tab() const { return tab_; }
  // The page on show (null while it loads and on the achievements tab).
  const LeaderboardPage* Page() const { return page_.get(); }
  // Once per drawn frame.
  void Tick() {}

 private:
  void ShowPage(const LeaderboardPage* page, int tab);
  void ShowAchievements();

  LocalGamesService& service_;
  int tab_ = -1;
  std::unique_ptr<LeaderboardPage> page_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class SignInPanel final : public ServiceWindow {
 public:
  static constexpr int kResultFrames = 90;  // the answer stays ~1.5 s

  explicit SignInPanel(std::string playerName);
  // Shows the answer of the sign-in.
  void Answer(bool signedIn);
  // Once per drawn frame; false once the panel is done and may go.
  bool Tick();
  // "busy", "ok" or "failed".
  std::string State() const;

 private:
  std::string playerName_;
  int framesLeft_ = -1;  // counting down once answered
};

}  // namespace services
