/*
 * Fills the link structs with functions that mostly look up the current screen or service when
 * they are called, so the wiring can be done before those objects exist. WireGame has to come
 * first: its first call resets ScreenLinks as a whole, and it hands WireScreens to the main screen
 * to run later. The two service pairs replace single links for a run and then put them back. The
 * games service and its rival panel sit in one shared GamesWiring, which the score links read and
 * UnwireGamesService empties.
 */
#include "app/wiring.h"

#include <memory>
#include <string>

#include "ads/ads_links.h"
#include "ads/tarn_utils_ads.h"
#include "app/desktop_services.h"
#include "gui/gcomponent.h"
#include "gui/ui_package.h"
#include "platform/analyse_utils.h"
#include "platform/phb.h"
#include "platform/platform_links.h"
#include "platform/sdk_utils.h"
#include "platform/user_sdk.h"
#include "progress/cheng_jiu_data.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/app_param.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "ui/add_ball_reward.h"
#include "ui/continue_wnd.h"
#include "ui/fix_wnd.h"
#include "ui/game_over_wnd.h"
#include "ui/global_wnd.h"
#include "ui/good_wnd.h"
#include "ui/interface_start.h"
#include "ui/main_wnd.h"
#include "ui/score_video_offer.h"
#include "ui/screen_note.h"
#include "ui/send_ball_wnd.h"
#include "ui/shop_wnd.h"
#include "ui/tip_wnd.h"
#include "ui/version_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

// A text of the interface package in the current language, English when the language lacks
// it, empty when the package has neither (the tasks' titles).
std::string TaskText(std::string_view key) {
  const gui::UIPackage* pkg = gui::UIPackage::GetByName("Game");
  // A package that is not loaded gives an empty title. An empty string from GetString counts as a
  // missing translation, so the English text is tried next and may itself be empty.
  if (pkg == nullptr) return std::string();
  const std::string& text = pkg->GetString(key, MyData::GetLanguage());
  return text.empty() ? pkg->GetString(key, "English") : text;
}

void WirePlatform() {
  PlatformLinks& links = PlatformLinks::inst();
  links.Text = [](std::string_view key) { return ScreenText(key); };
  links.OnShare = [] { TaskMgr::OnShare(); };
  // The three sizes are stored even when there is no main script yet; in that case only Init is
  // skipped. They are written first, so Init runs with the new values already in place.
  links.ScreenReady = [](int notch, int width, int usableHeight) {
    AppParam::FitHeight = notch;
    AppParam::ScreenWidth = width;
    AppParam::ScreenHeight = usableHeight;
    if (MainScript::inst != nullptr) MainScript::inst->Init();
  };
  // An empty optional means that no profile is loaded, which the caller can tell apart from a real
  // score of 0.
  links.ProfileScore = []() -> std::optional<std::int64_t> {
    if (MyData::inst == nullptr) return std::nullopt;
    return MyData::inst->_Lv_Score;
  };
  links.MainScreenOpen = [] { return MainWnd::inst != nullptr && MainWnd::inst->IsOpen(); };
  links.ShowVersionBanner = [](float newest) -> std::shared_ptr<void> {
    // The shared_ptr<void> hides the window's type but keeps its deleter, so the VersionWnd is
    // destroyed properly when the last copy of the pointer goes.
    return std::make_shared<VersionWnd>(newest);
  };
}

// The games service of this run and the rival panel of the game screen it was made for.
struct GamesWiring {
  // Borrowed: set by WireGamesService and null again after UnwireGamesService.
  GameServiceSDK* sdk = nullptr;
  std::unique_ptr<Phb> phb;
  // A weak pointer, so the panel does not keep the screen's token alive. It also counts as expired
  // before any panel has been made.
  std::weak_ptr<const int> phbScreen;  // the game screen the panel belongs to
};

GamesWiring& Games() {
  static GamesWiring wiring;
  return wiring;
}

// The rival panel of the game screen `game`, made when the screen is new.
Phb& RivalPanel(GameWnd& game) {
  // Needs a wired service, since g.sdk is dereferenced without a test; endlessOnStart checks it
  // first. Making a panel for a new screen destroys the previous one, so a reference returned
  // earlier is good only while its own screen lives.
  GamesWiring& g = Games();
  if (!g.phb || g.phbScreen.expired()) {
    gui::GComponent* start = nullptr;
    // The panel is made even when the window or its "startCom" child is missing; it then gets a
    // null component.
    if (game.Wnd != nullptr) {
      if (gui::GObject* com = game.Wnd->GetChild("startCom")) start = com->AsCom();
    }
    g.phb =
        std::make_unique<Phb>(start, *g.sdk, g.sdk->Ids().rivalBoard, g.sdk->Ids().endlessBoard);
    g.phbScreen = game.LifeToken();
  }
  return *g.phb;
}

}  // namespace

void WireTasks() {
  TaskMgr::links.Text = &TaskText;
  TaskMgr::links.Event = [](std::string_view event, std::string_view label) {
    // Goes through ScreenLinks at each call instead of copying its function, so task events follow
    // whatever WireDesktopServices or UnwireDesktopServices sets later.
    ScreenLinks::inst().Event(event, label);
  };
  MainScript::links.onlineCredit = &TaskMgr::ComleteOnline;
  TaskMgr::links.ShowTip = [](int lv, TaskType type) {
    // A tip that comes before the interface has started is dropped, not queued.
    if (interface_start::Started()) TipWnd::inst()->ShowTip(lv, type);
  };
}

void WireScreens() {
  GameWnd::links.onFail = &ContinueWnd::GameFail;
  GameWnd::links.onGameOver = &GameOverWnd::OnGameOver;
  GameWnd::links.fireworksLayer = &GameOverWnd::FireworksLayer;
  GameWnd::links.openShop = [](int entry, int page) { ShopWnd::Open(entry, page); };
  GameWnd::links.closeWindows = [] {
    ContinueWnd::Reap(true);
    GameOverWnd::Reap(true);
    FixWnd::Reap(true);
  };
  GameWnd::links.continueGame = [](GameWnd& wnd) { ContinueWnd::Clear3Line(wnd); };
  GameWnd::links.buyBack = [](GameWnd&) { EndlessRestart(true); };
  GameWnd::links.flyTarget = [](GameWnd& wnd, engine::Vector2 from, engine::Vector2 to) {
    ShopWnd::FlyHJY(&wnd, from, to);
  };
  GlobalWnd::links.openShop = [] {
    // The first match wins. With a result window and a main screen both present, only
    // ShopWnd::Open(3, 0) runs; the main screen is asked only when neither the result window nor
    // the continue window exists.
    if (GameOverWnd::_inst != nullptr) {
      ShopWnd::Open(3, 0);
    } else if (ContinueWnd::_inst != nullptr) {
      ContinueWnd::_inst->StopTime();
    } else if (MainWnd::inst != nullptr) {
      MainWnd::inst->OnShopCoinWnd();
    }
  };
  ScreenLinks::inst().BackToMain = [] {
    if (MainWnd::inst != nullptr) MainWnd::inst->BackFromGame();
  };
  ScreenLinks::inst().OnPHB = [] {
    if (MainWnd::inst != nullptr) MainWnd::inst->OnPHB();
  };
  // Offers at a level's start (only for a player at the window: see the run's wiring), and
  // the bonus's extra points.
  MyData::Links().ExtraBallBonusRunning = [] { return AddBallReward::Remaining() > 0; };
  // A new level count re-shows the list, unless a game is being played.
  MyData::Links().RefreshLevelList = [] {
    if (MainWnd::inst != nullptr && !MainWnd::inst->GameShown()) MainWnd::inst->Show();
  };
}

void WireGame() {
  // The screens' links start as the interface makes them, once: what a run or a test set
  // since stays.
  static const bool screens = [] {
    // Replaces the whole struct, so the first call must come before WireScreens,
    // WireDesktopServices, WireGamesService or a test sets links in it. Later calls skip this step
    // and only repeat the assignments below.
    ScreenLinks::inst() = ScreenLinks::Defaults();
    return true;
  }();
  (void)screens;
  // Only the address is stored here; the screen links are set when a main screen is made and calls
  // it.
  MainWnd::links.Made = &WireScreens;
  MainScript::links.interfaceStart = &interface_start::Start;
  WirePlatform();
  AdsLinks::inst().LaunchCount = [] { return MainScript::_LogIn; };
  AdsLinks::inst().VideoNotShown = [] { ScreenNote::Tell(ScreenText("VideoNotShown")); };
  MyData::Links().SetGlobalData = [] {
    if (MainScript::inst) MainScript::inst->SetGlobalData();
  };
}

void WirePlayerOffers() {
  // The offers are windows over the game screen: a game started before the interface is up
  // (from the command line) has no window to show them over and goes on without them, rather
  // than wait for a window that cannot open.
  GameWnd::links.levelOffers = [](int level, int stars, bool isNextLv, bool isGameOver) {
    if (GameWnd::inst == nullptr || !GameWnd::inst->IsOpen()) return;
    // At most one of the two is offered at a level's start: when both conditions hold, the
    // extra-ball bonus wins and the coin window stays closed.
    if (AddBallReward::Condition(level, stars, isNextLv, isGameOver)) {
      AddBallReward::OfferAtLevelStart();
    } else if (AddBallReward::ConditionTarget(level, stars, isNextLv, isGameOver)) {
      ScreenLinks::inst().OpenWnd("CoinWnd", 0, 0);
    }
  };
  GameWnd::links.ballGift = [](GameWnd& wnd) {
    // No gift without an open screen and a profile, or when the ball data already contains this
    // ball. The result tells the caller whether a window was opened; if so, the level intro is
    // left to the callback below.
    if (!wnd.IsOpen() || MyData::inst == nullptr ||
        MyData::inst->_BallData().Contains(ShopWnd::SendBallIndex)) {
      return false;
    }
    SendBallWnd::Open([] {
      // The callback looks the game screen up again instead of capturing `wnd`, because that
      // screen may be gone by the time it runs.
      if (GameWnd::inst != nullptr) GameWnd::inst->ShowLevelIntro();
    });
    return true;
  };
  GameWnd::links.scoreVideo = &score_video_offer::Offer;
  GameWnd::links.offerRating = [](GameWnd& wnd) {
    // A closed screen answers false without asking GoodWnd. Otherwise the result is that of Offer,
    // and the callback carries on to the game-over display.
    return wnd.IsOpen() && GoodWnd::Offer([] {
             if (GameWnd::inst != nullptr) GameWnd::inst->ShowGameOver();
           });
  };
}

// Each link set here has a matching line in UnwireDesktopServices; a new one needs its line there
// too, or it would go on calling the service after the run.
void WireDesktopServices() {
  ScreenLinks& links = ScreenLinks::inst();
  links.CanLookVideo = [] { return TarnUtilsAds::CanLookVideo(); };
  links._CanLookInterVideo = [] { return TarnUtilsAds::_CanLookInterVideo(); };
  links.OnShowVideos = [](ScreenLinks::Done done) { TarnUtilsAds::OnShowVideos(std::move(done)); };
  links.OnShowInterstitials = [](ScreenLinks::Done done) {
    TarnUtilsAds::OnShowInterstitials(std::move(done));
  };
  links.OnShowInterVideo = [](ScreenLinks::Done done) {
    TarnUtilsAds::OnShowInterVideo(std::move(done));
  };
  links.OnShowBigBanner = [] { TarnUtilsAds::OnShowBigBanner(); };
  links.RemoveBigBanner = [] { TarnUtilsAds::BigBannerDestory(); };
  links.OnShowBannerBtm = [] { TarnUtilsAds::OnShowBannerBtm(); };
  links._CanLookInter = [] {
    return TarnUtilsAds::inst != nullptr && TarnUtilsAds::_CanLookInter();
  };
  // The game screen counts its play in ticks (the frame's duration would count a paused or
  // sped-up game wrongly).
  links.OnUpdateGame = [](float seconds) {
    // Adds to a total shared with the advert code and returns the new value: with 10 s counted, a
    // call with 0.5 leaves and returns 10.5.
    TarnUtilsAds::_ShowInterstitalsAndVideoTime += seconds;
    return TarnUtilsAds::_ShowInterstitalsAndVideoTime;
  };
  links.Event = [](std::string_view event, std::string_view label) {
    AnalyseUtils::Event(event, label);
  };
  links.FailLevel = [](std::string_view kind, int level) { AnalyseUtils::FailLevel(kind, level); };
  links.StartLevel = [](std::string_view kind, int level) {
    AnalyseUtils::StartLevel(kind, level);
  };
  links.FinishLevel = [](std::string_view kind, int level) {
    AnalyseUtils::FinishLevel(kind, level);
  };
  MyData::Links().SetUserLevel = [](int level) { AnalyseUtils::SetUserLevel(level); };
  links.UseTool = [](std::string_view name, int count, int coins) {
    AnalyseUtils::Use(name, count, coins);
  };
  links.Clipboard = [](std::string_view title, std::string_view text) {
    // Without a platform service the text is dropped. The views are copied into strings for the
    // call.
    if (ISDKUtils* b = SDKUtils::inst()) b->Clipboard(std::string(title), std::string(text));
  };
}

void UnwireDesktopServices() {
  // The screens' links go back to "no advert, nothing reported".
  ScreenLinks& links = ScreenLinks::inst();
  // Links are restored one at a time because assigning the whole struct would also wipe
  // BackToMain, OnPHB and the sign-in and leaderboard links, which are wired elsewhere.
  const ScreenLinks defaults = ScreenLinks::Defaults();
  links.CanLookVideo = defaults.CanLookVideo;
  links._CanLookInterVideo = defaults._CanLookInterVideo;
  links.OnShowVideos = defaults.OnShowVideos;
  links.OnShowInterstitials = defaults.OnShowInterstitials;
  links.OnShowInterVideo = defaults.OnShowInterVideo;
  links.OnShowBigBanner = defaults.OnShowBigBanner;
  links.RemoveBigBanner = defaults.RemoveBigBanner;
  links.OnShowBannerBtm = defaults.OnShowBannerBtm;
  links._CanLookInter = defaults._CanLookInter;
  links.OnUpdateGame = defaults.OnUpdateGame;
  links.Event = defaults.Event;
  links.FailLevel = defaults.FailLevel;
  links.StartLevel = defaults.StartLevel;
  links.FinishLevel = defaults.FinishLevel;
  MyData::Links().SetUserLevel = ProfileLinks::Defaults().SetUserLevel;
  links.UseTool = defaults.UseTool;
  links.Clipboard = defaults.Clipboard;
}

// The links below capture `sdk` by reference, so it must outlive them: call UnwireGamesService
// before the service is destroyed.
void WireGamesService(GameServiceSDK& sdk) {
  Games().sdk = &sdk;
  if (MainScript::inst != nullptr) MainScript::inst->userSDK = &sdk;
  ScreenLinks& links = ScreenLinks::inst();
  links.Login_JinMo = [&sdk](ScreenLinks::Done done) { sdk.Login_JinMo(std::move(done)); };
  links.Login_Zhudong = [&sdk](ScreenLinks::Done done) { sdk.Login_Zhudong(std::move(done)); };
  links.ShowLeaderboard = [&sdk] { sdk.ShowingLeaderboard(); };
  links.GetPreScore = [] {
    const GamesWiring& g = Games();
    // The panel object stays in GamesWiring after its screen is gone, so having one is not enough:
    // the token must be alive too. Otherwise the answer is 0, as it is before any endless game.
    return g.phb && !g.phbScreen.expired() ? static_cast<int>(g.phb->GetPreScore()) : 0;
  };
  links.GetRank = [] {
    const GamesWiring& g = Games();
    return g.phb && !g.phbScreen.expired() ? g.phb->GetRank() : 0;
  };
  MyData::Links().ReportStarLeaderboard = [&sdk](int stars) {
    sdk.ReportScore(stars, sdk.Ids().starsBoard);
  };
  // The two level achievements unlock through the service.
  ChengJiuData::firstLevelAchievement = sdk.Ids().levelAchievement1;
  ChengJiuData::secondLevelAchievement = sdk.Ids().levelAchievement2;
  ChengJiuData::SetAchievement = [&sdk](const std::string& id, double percent) {
    sdk.SetAchievement(id, static_cast<float>(percent));
  };
  // An endless start signs in silently and, signed in, loads the rivals around the player.
  GameWnd::links.endlessOnStart = [](GameWnd& game) {
    if (Games().sdk == nullptr) return;
    Phb& phb = RivalPanel(game);
    // Sign-in may answer after the player has left, so the callback holds a weak token and not the
    // screen. RivalPanel replaces a panel only once its token has expired, so a live token means
    // that no newer panel has taken this one's place.
    std::weak_ptr<const int> screen = game.LifeToken();
    ScreenLinks::inst().Login_JinMo([&phb, screen](bool ok) {
      if (ok && !screen.expired()) phb.Init();
    });
  };
  GameWnd::links.endlessUpdateScore = [](int score) {
    GamesWiring& g = Games();
    // A score never creates a panel; without one for a living screen it is ignored.
    if (g.phb && !g.phbScreen.expired()) g.phb->UpdateScore(score);
  };
}

void UnwireGamesService() {
  GamesWiring& g = Games();
  // The panel was built with a reference to the service, so it goes before the pointer is cleared.
  // The old token can stay, since RivalPanel makes a new panel whenever none is held.
  g.phb.reset();
  g.sdk = nullptr;
  if (MainScript::inst != nullptr) MainScript::inst->userSDK = nullptr;
  ScreenLinks& links = ScreenLinks::inst();
  const ScreenLinks defaults = ScreenLinks::Defaults();
  links.Login_JinMo = defaults.Login_JinMo;
  links.Login_Zhudong = defaults.Login_Zhudong;
  links.ShowLeaderboard = defaults.ShowLeaderboard;
  links.GetPreScore = defaults.GetPreScore;
  links.GetRank = defaults.GetRank;
  // An empty function keeps this link callable, while the three set to nullptr below hold nothing
  // and must be tested before a call.
  MyData::Links().ReportStarLeaderboard = [](int) {};
  ChengJiuData::SetAchievement = nullptr;
  GameWnd::links.endlessOnStart = nullptr;
  GameWnd::links.endlessUpdateScore = nullptr;
}
