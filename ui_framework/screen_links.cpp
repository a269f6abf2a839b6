/*
 * Keeps one set of replaceable callbacks that screens call to reach other subsystems, each
 * starting as a stub that does nothing or answers with a neutral value. Video requests pass
 * through a wrapper that counts a watched video before the caller's callback runs. Text lookups go
 * to the interface package and fall back step by step to the key.
 */
#include "ui_framework/screen_links.h"

#include "engine/context.h"
#include "gui/ui_package.h"
#include "progress/economy.h"
#include "progress/my_data.h"
#include "ui_framework/ui_base.h"

ScreenLinks ScreenLinks::None() {
  ScreenLinks links;
  links.CanLookVideo = [] { return false; };
  links._CanLookInterVideo = [] { return false; };
  links._CanLookInter = [] { return false; };
  links.OnUpdateGame = [](float) { return 0.0f; };
  // Answers false before the call returns, so a caller waiting for the result carries on without a
  // reward. The check matters because calling an empty std::function throws.
  links.OnShowVideos = [](Done done) {
    if (done) done(false);
  };
  // This copies the function, so replacing OnShowVideos later leaves the links assigned from it
  // unchanged.
  links.OnShowInterstitials = links.OnShowVideos;
  links.OnShowInterVideo = links.OnShowVideos;
  links.OnShowBigBanner = [] {};
  links.RemoveBigBanner = [] {};
  links.OnShowBannerBtm = [] {};
  links.OpenShop = [](int, int) { return std::unique_ptr<UIBase>(); };
  links.OpenWnd = [](std::string_view, int, int) { return std::unique_ptr<UIBase>(); };
  links.Event = [](std::string_view, std::string_view) {};
  links.FailLevel = [](std::string_view, int) {};
  links.StartLevel = links.FailLevel;
  links.FinishLevel = links.FailLevel;
  links.UseTool = [](std::string_view, int, int) {};
  links.Clipboard = [](std::string_view, std::string_view) {};
  links.Login_JinMo = links.OnShowVideos;
  links.Login_Zhudong = links.OnShowVideos;
  links.ShowLeaderboard = [] {};
  links.GetPreScore = [] { return 0; };
  links.GetRank = [] { return 0; };
  links.BackToMain = [] {};
  links.OnPHB = [] {};
  links.AddBallOnReward = [] {};
  links.NowSeconds = [] { return 0LL; };
  links.OnGameTick = [](int) {};
  return links;
}

ScreenLinks& ScreenLinks::inst() {
  // Built on the first call, which lets the slot below use it during static initialization.
  static ScreenLinks links = None();
  return links;
}

namespace {

// A context keeps the links as the program wired them; what it sets stays in it.
engine::KeptSlot<ScreenLinks> linksSlot{ScreenLinks::inst()};

}  // namespace

std::string ScreenText(std::string_view key) {
  const gui::UIPackage* pkg = gui::UIPackage::GetByName(UIBase::PkgName);
  if (pkg == nullptr) return std::string(key);
  const std::string& text = pkg->GetString(key, MyData::GetLanguage());
  if (!text.empty()) return text;
  const std::string& english = pkg->GetString(key, "English");
  return english.empty() ? std::string(key) : english;
}

namespace {

// `done`, told first of a video watched to the end.
ScreenLinks::Done CountingWatched(ScreenLinks::Done done) {
  // The callback is moved into the lambda because the answer may come after the calling function
  // has returned.
  return [done = std::move(done)](bool watched) {
    if (watched) economy::VideoWatched();
    if (done) done(watched);
  };
}

}  // namespace

void WatchVideo(ScreenLinks::Done done) {
  // The link is looked up at each call, so a replacement takes effect from the next video. The
  // wrapper is callable even when `done` is empty.
  ScreenLinks::inst().OnShowVideos(CountingWatched(std::move(done)));
}

void WatchInterVideo(ScreenLinks::Done done) {
  ScreenLinks::inst().OnShowInterVideo(CountingWatched(std::move(done)));
}
