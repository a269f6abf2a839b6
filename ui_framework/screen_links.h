#pragma once
// The calls the main, continue and result screens make into subsystems that live elsewhere:
// adverts, the shop, the games service and its leaderboard panel, analytics, the platform
// clipboard, sounds and the timed rewards. Each link starts as the least that keeps play going
// (no advert is ever ready, no shop opens, nothing is reported); app/wiring.cpp wires the real
// calls, and tests replace single links to watch what the screens ask for.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class UIBase;

struct ScreenLinks {
  using Done = std::function<void(bool)>;

  // Adverts. A show call always answers through its callback (false: not shown or not
  // watched to the end).
  std::function<bool()> CanLookVideo;        // a rewarded video is ready
  std::function<bool()> _CanLookInterVideo;  // an interstitial video is ready
  std::function<bool()> _CanLookInter;       // an interstitial is loaded
  // Adds `seconds` of play to the time since the last full-screen advert; answers that time.
  std::function<float(float seconds)> OnUpdateGame;
  std::function<void(Done)> OnShowVideos;
  std::function<void(Done)> OnShowInterstitials;
  std::function<void(Done)> OnShowInterVideo;
  std::function<void()> OnShowBigBanner;
  std::function<void()> RemoveBigBanner;
  std::function<void()> OnShowBannerBtm;

  // Opens the shop with an entry index and a page; null when there is no shop window.
  std::function<std::unique_ptr<UIBase>(int entry, int page)> OpenShop;
  // Opens a window of another subsystem by its component name (the task window, the
  // settings window, the offline reward...); null when it is not built.
  std::function<std::unique_ptr<UIBase>(std::string_view name, int entry, int page)> OpenWnd;

  // Analytics: an event with one label; a failed level.
  std::function<void(std::string_view event, std::string_view label)> Event;
  std::function<void(std::string_view kind, int level)> FailLevel;
  std::function<void(std::string_view kind, int level)> StartLevel;
  std::function<void(std::string_view kind, int level)> FinishLevel;
  std::function<void(std::string_view name, int count, int coins)> UseTool;
  // The platform clipboard (title, text).
  std::function<void(std::string_view title, std::string_view text)> Clipboard;

  // Games service: silent sign-in (answers success), interactive sign-in, the leaderboard
  // screen; the leaderboard panel's neighbour above and rank (0: unknown).
  std::function<void(Done)> Login_JinMo;
  std::function<void(Done)> Login_Zhudong;
  std::function<void()> ShowLeaderboard;
  std::function<int()> GetPreScore;
  std::function<int()> GetRank;

  // The main screen: hide the game screen and show the main screen; its leaderboard button.
  std::function<void()> BackToMain;
  std::function<void()> OnPHB;

  // Daily offers at start-up: the extra-ball reward's offer.
  std::function<void()> AddBallOnReward;

  // Unix seconds of the device clock (the timer service's timestamp).
  std::function<long long()> NowSeconds;

  // The game's logic tick (ms) for the windows over the game that count down on it (the
  // continue window).
  std::function<void(int tick)> OnGameTick;

  // The links as the interface wires them (its windows, the game screen's sounds, the timed
  // rewards; no advert network, nothing reported). Defined with the shell's screens.
  static ScreenLinks Defaults();
  // The least that keeps play going without any window: nothing opens, nothing is shown.
  static ScreenLinks None();
  // The links in use (None until the game is wired); replaceable for tests.
  static ScreenLinks& inst();
};

// Shows a rewarded video (OnShowVideos) or a rewarded interstitial video (OnShowInterVideo); one
// watched to the end counts for the video tasks before `done` pays its reward. Every window
// shows its videos through these.
void WatchVideo(ScreenLinks::Done done);
void WatchInterVideo(ScreenLinks::Done done);

// A text of the package "Game" in the current language (English when the language lacks it;
// the key itself when the package has no such text).
std::string ScreenText(std::string_view key);
