#pragma once
// The result screen ("GameOverWnd") that closes every game, won or lost: the level, the stars,
// the coins earned, the star-collection bar that pays 5 coins at 50 points and 10 at 100, and in
// endless mode the rows survived and the score. It leads to the next level (or the same one
// again), the endless buy-back question, or the main screen.
#include <functional>
#include <memory>

#include "engine/vector2.h"
#include "progress/economy.h"
#include "ui_framework/ui_base.h"

namespace gui {
class GButton;
class GComponent;
class GProgressBar;
class Controller;
}  // namespace gui

class GameWnd;
class UiEffectLayer;

class GameOverWnd : public UIBase {
 public:
  static constexpr int RewardGold1 = economy::kResultBarCoins1;
  static constexpr int RewardGold2 = economy::kResultBarCoins2;
  static constexpr int kBuyBackCoins = economy::kBuyBackPrice;
  static constexpr float kInitDelay = 0.9f;
  // The sound of a lost game.
  static constexpr const char* kLoseSound = "Sound/tq_lose";
  static constexpr float kBarSeconds = 0.3f;
  static constexpr float kOverDelay = 0.6f;
  static constexpr float kStarStep = 0.3f;

  // The window while it is open.
  static inline GameOverWnd* _inst = nullptr;

  // Opens the result screen (index 1 won, 0 lost); from level 6 on after an interstitial.
  static void Ctor(int index);
  // The game screen's cleared board: the result screen for a win (after an interstitial above
  // level 5), filled with the stars newly earned as its coins.
  static void OnGameOver(GameWnd& wnd);
  // Drops a closed window (all: any window); called from the tick, never from the window's own
  // callbacks.
  static void Reap(bool all = false);

  explicit GameOverWnd(int index);
  ~GameOverWnd() override;

  bool _IsBatching() const override { return false; }
  void ShowOk() override;
  void InitEffect() override;
  void close(gui::EventContext* context) override;

  // The open result screen's layer of falling fireworks (over its dimmed surround, under its
  // panel), or null.
  static UiEffectLayer* FireworksLayer();

  // The coins paid when the screen closes, shown on "lv_coin".
  void SetLvCoin(int num);
  using UIBase::Show;
  void Show(int num) { SetLvCoin(num); }
  // The controller "status": 2 in endless mode, else index (0 lost, 1 won).
  void SetStatus(int index);
  // The star-collection bar before this game.
  void SetJDT();
  // After 0.9 s: the bar fills with this game's stars and pays its bonuses.
  void Init();
  // The stars of this game, shown on a win; 0 in endless mode.
  int ShowStart();
  // Endless: rows survived and score on the panel "tianti"; answers the bar points.
  int ShowEndLessScore();
  // Watches a video for the video coin amount instead of the earned coins.
  void LookAds();
  // Plays the lost game's sound.
  void PlayAudio();
  // Flies a coin from xy to the coin counter; pays `gold` when it arrives, then cb.
  void FlyIcon(engine::Vector2 xy, int gold, std::function<void()> cb);
  void NextBtn();
  void Over(gui::EventContext* context);
  // After the closing effect: home shows the main screen; otherwise the buy-back question
  // (endless) or the next game (the next level when won, the same one when lost).
  static void CloseContext(bool home, bool won);

  bool isWin = false;
  int winCoin = 0;
  int reward = 0;
  int old_reward = 0;
  gui::GProgressBar* jdt = nullptr;
  gui::GButton* nextBtn = nullptr;
  gui::GButton* _NextBtn_restart = nullptr;
  gui::GButton* _LookAdsBtn = nullptr;
  gui::Controller* _GameModel = nullptr;
  gui::GComponent* tianti = nullptr;
  bool _btnOnclick = false;
  bool canClose = true;
  bool _LookAds = false;
  UiEffectLayer* fireworks = nullptr;
  UiEffectLayer* starBursts = nullptr;  // over the stars

 private:
  gui::TimerId initTimer_ = 0;
};

// Endless buy-back after a lost game: the question, then either the restored game (75 coins,
// or a rewarded video without them) or a new one. Short of coins with no video to show, the
// question comes back headed by "Not enough coins".
void AskEndlessBuyBack();
// The question headed by `note` (one line above it; none when empty).
void AskEndlessBuyBack(std::string_view note);
// The lost endless game starts again: bought back (restore: the board of five rows earlier)
// or as a new game.
void EndlessRestart(bool restore);
