// The shop on the game's own package: the order and prices of the skins, buying, choosing,
// the free coins and the golden aim offer, the refresh timer, and the ways in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "progress/economy.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "session/game_wnd.h"
#include "tests/support/game_interface.h"
#include "ui/continue_wnd.h"
#include "ui/global_wnd.h"
#include "ui/main_wnd.h"
#include "ui/shop_wnd.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_effects.h"

namespace {

using testsupport::Click;

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::StartGameInterface(), nullptr);
    MyData::openTarget = 0;
    MyData::target_btn = false;
    ScreenLinks& links = ScreenLinks::inst();
    links.CanLookVideo = [this] { return videoReady; };
    links.OnShowVideos = [this](ScreenLinks::Done done) {
      ++videosShown;
      done(videoWatched);
    };
    links.OnShowBannerBtm = [this] { ++banners; };
    timers = std::make_unique<TimeMgr>(0.0);
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
  }
  void TearDown() override {
    ShopWnd::DropHeld();
    shop.reset();
    main.reset();
    gui::GRoot::inst().Reset();
    UIUtils::ForgetFlights();
    profile.reset();
    timers.reset();
    ScreenLinks::inst() = ScreenLinks::Defaults();
    GameWnd::links = {};
    testsupport::UnloadPackages();
  }

  void OpenShop(int entry, int page) { shop = std::make_unique<ShopWnd>(entry, page); }
  // The rendered item of skin `index`, or null when it is not in view.
  gui::GComponent* ItemOf(int index) const {
    gui::GList* list = shop->Wnd->GetList("ballList");
    for (int i = 0; i < list->numChildren(); ++i) {
      if (list->GetChildAt(i)->data() == index) return list->GetChildAt(i)->AsCom();
    }
    return nullptr;
  }
  int StatusOf(int index) const {
    gui::GComponent* item = ItemOf(index);
    return item != nullptr ? item->GetController("status")->selectedIndex() : -1;
  }
  static engine::SettingsStore& store() { return engine::SettingsStore::inst(); }

  bool videoReady = true;
  bool videoWatched = true;
  int videosShown = 0;
  int banners = 0;
  std::unique_ptr<TimeMgr> timers;
  std::unique_ptr<MyData> profile;
  std::unique_ptr<ShopWnd> shop;
  std::unique_ptr<MainWnd> main;
};

TEST_F(ShopTest, AFreshProfileSeesTheSkinInUseFirstThenTheCatalogueWithItsPrices) {
  OpenShop(3, ShopWnd::kSkinsPage);
  const std::vector<shop::BallData>& r = shop->Records();
  ASSERT_EQ(r.size(), 75u);
  EXPECT_EQ(r[0].index, 30);
  EXPECT_TRUE(r[0]._CurIndex && r[0].isHave);
  for (int k = 1; k < 75; ++k) EXPECT_EQ(r[k].index, k <= 30 ? k - 1 : k) << k;
  EXPECT_EQ(r[0].desc, "28 mm");
  EXPECT_EQ(r[1].name, "20_12_01");
  EXPECT_EQ(economy::SkinPrice(17), 350);
  EXPECT_EQ(economy::SkinPrice(45), 150);
  EXPECT_EQ(economy::SkinPrice(31), 350);
  // What the items show: in use, free for a video, for coins.
  EXPECT_EQ(StatusOf(30), 2);
  EXPECT_EQ(StatusOf(0), 0);
  EXPECT_EQ(StatusOf(1), 1);
  EXPECT_EQ(ItemOf(1)->GetCom("mbtn")->GetChild("title")->text(), "350");
  EXPECT_EQ(shop->Page(), ShopWnd::kSkinsPage);
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty())
      << ::testing::PrintToString(gui::UIPackage::MissingNames());
}

TEST_F(ShopTest, BuyingTakesExactlyThePriceAndChoosingNeedsAnOwnedSkin) {
  profile->Set_Coin(350);
  OpenShop(3, ShopWnd::kSkinsPage);
  Click(ItemOf(1));  // 350 coins
  EXPECT_EQ(profile->_Coin(), 0);
  EXPECT_TRUE(profile->_BallData().Contains(1));
  EXPECT_EQ(profile->curBallIndex(), 30);  // bought, not put in use
  EXPECT_EQ(StatusOf(1), 3);
  // Too few coins: nothing bought, the free-coins page shows.
  Click(ItemOf(2));
  EXPECT_FALSE(profile->_BallData().Contains(2));
  EXPECT_EQ(shop->Page(), ShopWnd::kFreeCoinsPage);
  // A skin not owned cannot be chosen; an owned one can.
  shop->I_Box(2);
  EXPECT_EQ(profile->curBallIndex(), 30);
  Click(ItemOf(1));
  EXPECT_EQ(profile->curBallIndex(), 1);
  EXPECT_EQ(StatusOf(1), 2);
  EXPECT_EQ(StatusOf(30), 3);
  EXPECT_EQ(store().GetInt("BallIndex"), 1);
}

TEST_F(ShopTest, VideoSkinsAndFreeCoinsAreGivenOnlyForAWatchedVideo) {
  videoReady = false;
  OpenShop(3, ShopWnd::kSkinsPage);
  // No advert to show: the video skins' "Free" is grey from the first picture.
  EXPECT_TRUE(ItemOf(0)->GetChild("free_Title")->grayed());
  shop.reset();
  gui::GRoot::inst().Reset();
  videoReady = true;
  OpenShop(3, ShopWnd::kSkinsPage);
  EXPECT_FALSE(ItemOf(0)->GetChild("free_Title")->grayed());
  videoWatched = false;
  Click(ItemOf(0));
  EXPECT_FALSE(profile->_BallData().Contains(0));
  videoWatched = true;
  Click(ItemOf(0));
  EXPECT_TRUE(profile->_BallData().Contains(0));
  EXPECT_EQ(StatusOf(0), 3);

  gui::GButton* free = shop->Wnd->GetCom("shopPanel")->GetButton("freePanel");
  EXPECT_EQ(free->GetChild("tongji")->text(), "75");
  const int coins = profile->_Coin();
  videoWatched = false;
  Click(free);
  testsupport::RunInterface(UIUtils::kCoinFlight + 0.1f);
  EXPECT_EQ(profile->_Coin(), coins);
  videoWatched = true;
  Click(free);
  testsupport::RunInterface(UIUtils::kCoinFlight + 0.1f);  // paid when the coin lands
  EXPECT_EQ(profile->_Coin(), coins + 75);
  EXPECT_EQ(videosShown, 4);
  // Each watched coin video adds 5 to what a newly built shop offers, up to 100.
  for (int watched = 2, offer = 80; watched <= 7; ++watched, offer = std::min(offer + 5, 100)) {
    shop.reset();
    gui::GRoot::inst().Reset();
    OpenShop(3, ShopWnd::kFreeCoinsPage);
    free = shop->Wnd->GetCom("shopPanel")->GetButton("freePanel");
    EXPECT_EQ(free->GetChild("tongji")->text(), std::to_string(offer)) << watched;
    const int before = profile->_Coin();
    Click(free);
    testsupport::RunInterface(UIUtils::kCoinFlight + 0.1f);
    EXPECT_EQ(profile->_Coin(), before + offer) << watched;
  }
}

TEST_F(ShopTest, GoldenAimOfferBuysOnceAndSwitchesTheRenewal) {
  OpenShop(3, ShopWnd::kGoldenAimPage);
  gui::GButton* pkg1 = shop->Wnd->GetCom("_PkgPanel")->GetButton("pkg1");
  profile->Set_Coin(15);
  Click(pkg1);  // off: 10 coins for 50 charges, and the renewal on
  EXPECT_EQ(profile->_Coin(), 5);
  EXPECT_EQ(MyData::_OpenTarget(), 50);
  EXPECT_TRUE(MyData::_OpenTargetBtn());
  EXPECT_TRUE(pkg1->selected());
  EXPECT_EQ(pkg1->GetChild("freeLab")->text(), ScreenText("KeepOn"));
  Click(pkg1);  // on: only switched off
  EXPECT_EQ(MyData::_OpenTarget(), 50);
  EXPECT_FALSE(MyData::_OpenTargetBtn());
  EXPECT_EQ(pkg1->GetChild("freeLab")->text(), ScreenText("Claim"));
  // Too few coins and a video that does not reward: no charges, and the renewal stays off (on
  // with none it would never renew and the offer would not come back).
  videoWatched = false;
  Click(pkg1);
  EXPECT_EQ(profile->_Coin(), 5);
  EXPECT_EQ(MyData::_OpenTarget(), 50);
  EXPECT_FALSE(MyData::_OpenTargetBtn());
  EXPECT_EQ(pkg1->GetChild("freeLab")->text(), ScreenText("Claim"));
  EXPECT_EQ(videosShown, 1);
  EXPECT_EQ(store().GetInt("_OpenTargetBtn"), 0);
  // The video watched to the end pays the charges and switches the renewal on.
  videoWatched = true;
  Click(pkg1);
  EXPECT_EQ(MyData::_OpenTarget(), 100);
  EXPECT_TRUE(MyData::_OpenTargetBtn());
  EXPECT_EQ(pkg1->GetChild("freeLab")->text(), ScreenText("KeepOn"));
  EXPECT_EQ(store().GetInt("_OpenTargetBtn"), 1);
}

TEST_F(ShopTest, TheRefreshTimerFollowsTheAdvertAndStopsWithTheWindow) {
  videoReady = false;
  OpenShop(3, ShopWnd::kFreeCoinsPage);
  gui::GButton* free = shop->Wnd->GetCom("shopPanel")->GetButton("freePanel");
  EXPECT_FALSE(free->enabled());
  EXPECT_TRUE(free->GetChild("noVideo")->visible());  // the player sees why
  videoReady = true;
  timers->Dispatch(999.0);
  EXPECT_FALSE(free->enabled());
  timers->Dispatch(1000.0);
  EXPECT_TRUE(free->enabled());
  EXPECT_FALSE(free->GetChild("noVideo")->visible());
  // The video skins' "Free" follows the advert too.
  gui::GObject* freeSkin = ItemOf(0)->GetChild("free_Title");
  EXPECT_FALSE(freeSkin->grayed());
  videoReady = false;
  timers->Dispatch(2000.0);
  EXPECT_TRUE(ItemOf(0)->GetChild("free_Title")->grayed());
  shop->Close();
  testsupport::RunInterface(1.0f);
  EXPECT_FALSE(shop->IsOpen());
  shop.reset();
  timers->Dispatch(5000.0);  // the cancelled timer does not reach the dropped window
}

TEST_F(ShopTest, ClosingOverTheGameAppliesTheSkinUnlessOpenedFromARewardOffer) {
  const struct {
    int entry;
    int banners;
  } cases[] = {{3, 1}, {2, 1}, {4, 0}, {0, 0}};
  for (const auto& c : cases) {
    banners = 0;
    OpenShop(c.entry, 0);
    EXPECT_EQ(shop->Wnd->GetController("Model")->selectedIndex(), c.entry > 1 ? 1 : 0);
    shop->Close();
    EXPECT_EQ(ShopWnd::_inst, nullptr);
    testsupport::RunInterface(1.0f);
    EXPECT_EQ(banners, c.banners) << c.entry;
    shop.reset();
  }
}

TEST_F(ShopTest, EveryWayInOpensTheShopOnThePageAsked) {
  engine::SettingsStore::inst().SetInt("ISFirst", 1);
  main = std::make_unique<MainWnd>();
  // The main screen's shop tab: the coins page of the main screen's own shop.
  Click(main->Shop_Coin_Btn);
  ASSERT_NE(ShopWnd::_inst, nullptr);
  EXPECT_EQ(ShopWnd::_inst->EntryIndex(), 0);
  EXPECT_EQ(ShopWnd::_inst->Page(), ShopWnd::kFreeCoinsPage);
  // Closing the shop page itself goes back home, as the home tab does.
  ShopWnd::_inst->Close();
  testsupport::RunInterface(1.0f);
  EXPECT_EQ(ShopWnd::_inst, nullptr);
  EXPECT_EQ(main->_PageModelIndex, 0);
  // The game screen's skin button, through the link the tools use as well.
  main->LvClick(1);
  Click(GameWnd::inst->Wnd->GetChild("SwtichBall_Btn"));
  ShopWnd* over = ShopWnd::_inst;
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->EntryIndex(), 3);
  EXPECT_EQ(over->Page(), ShopWnd::kSkinsPage);
  // Asking again while it is open shows the page asked for in the same window.
  GameWnd::links.openShop(3, ShopWnd::kFreeCoinsPage);
  EXPECT_EQ(ShopWnd::_inst, over);
  EXPECT_EQ(over->Page(), ShopWnd::kFreeCoinsPage);
  over->Close();
  testsupport::RunInterface(1.0f);
  EXPECT_EQ(ShopWnd::_inst, nullptr);
}

TEST_F(ShopTest, TheCoinCounterDuringTheContinueCountdownPausesItForTheShop) {
  engine::SettingsStore::inst().SetInt("ISFirst", 1);
  main = std::make_unique<MainWnd>();  // wires the coin counter
  main->LvClick(1);
  auto offer = std::make_unique<ContinueWnd>(1);
  EXPECT_TRUE(offer->CountdownRunning());
  ASSERT_NE(GlobalWnd::links.openShop, nullptr);
  GlobalWnd::links.openShop();  // the coin counter's click
  ASSERT_NE(ShopWnd::_inst, nullptr);
  EXPECT_EQ(ShopWnd::_inst->EntryIndex(), 3);
  EXPECT_EQ(ShopWnd::_inst->Page(), ShopWnd::kFreeCoinsPage);
  offer->Update(16);
  EXPECT_FALSE(offer->CountdownRunning());
  ShopWnd::_inst->Close();
  testsupport::RunInterface(1.0f);
  offer->Update(16);
  EXPECT_TRUE(offer->CountdownRunning());
  offer.reset();
}

}  // namespace

TEST_F(ShopTest, TheFreeCoinsIconSparklesOnceAndTheSparkleGoesWithTheShop) {
  UiEffects& effects = UiEffects::inst();
  effects.Clear();
  OpenShop(3, ShopWnd::kFreeCoinsPage);
  gui::GButton* free = shop->Wnd->GetCom("shopPanel")->GetButton("freePanel");
  int sparkles = 0;
  for (int i = 0; i < free->numChildren(); ++i) {
    if (auto* layer = dynamic_cast<UiEffectLayer*>(free->GetChildAt(i))) {
      effects.ForEachOn(*layer, [&](const UiEffect& e) {
        sparkles += e.kind == PoolType::BlockEffect;
        gui::GObject* icon = free->GetChild("icon");
        EXPECT_NEAR(e.pos.x, icon->x() + icon->width() / 2, 0.5f);
        EXPECT_NEAR(e.pos.y, icon->y() + icon->height() / 2, 0.5f);
      });
    }
  }
  EXPECT_EQ(sparkles, 1) << "on the sliding panel, over its icon";
  effects.Advance(UiEffects::LifeOf(PoolType::BlockEffect) + 0.01f);
  EXPECT_EQ(effects.InUse(), 0);

  shop.reset();
  OpenShop(3, ShopWnd::kFreeCoinsPage);
  EXPECT_EQ(effects.InUse(), 1);
  shop.reset();
  EXPECT_EQ(effects.InUse(), 0) << "returned with the window";
}
