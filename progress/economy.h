#pragma once
// Every price and reward of the game, in coins unless said otherwise. The windows, the game
// screen and the profile read them from here; a change to the game's economy is a change to
// this file alone.
#include <array>

namespace economy {

// --- What things cost

// Ball skins: the price of each of the 15 skins of a diameter (the catalogue repeats it for
// every diameter), and the two skins that cost a rewarded video instead.
inline constexpr std::array<int, 15> kSkinPrices = {150, 350, 350, 350, 350, 350, 350, 350,
                                                    350, 350, 150, 150, 150, 150, 150};
// Whether skin `index` costs a rewarded video rather than coins.
constexpr bool IsVideoSkin(int index) {
  return index == 0 || index == 22;
}
// Coin price of skin `index` 0..74 (0 for a video skin or one outside the catalogue).
int SkinPrice(int index);
inline constexpr int kGiftSkinPrice = 100;       // the skin offered as a gift at a level's start
inline constexpr int kSkinAnalyticsValue = 150;  // a skin purchase's value sent to analytics

// Tools used without stock.
inline constexpr int kScreenBombPrice = 60;
inline constexpr int kMoreBallsPrice = 75;
inline constexpr int kShieldPrice = 60;
inline constexpr int kClearRowPrice = 75;
inline constexpr int kUndoPrice = 100;            // undoing a round
inline constexpr int kGoldenAimPrice = 10;        // one purchase of golden aim charges
inline constexpr int kGoldenAimCharges = 50;      // the charges one purchase gives
inline constexpr int kExtraBallBonusPrice = 75;   // the 30-minute extra-ball bonus
inline constexpr int kContinuePricePerRow = 100;  // the continue rescue, per row cleared
inline constexpr int kBuyBackPrice = 75;          // the endless buy-back

// --- What the game gives

// The free-coin video (the shop's free coins, the result screen's coins): 75, and 5 more for
// each coin video watched earlier in the run, at most 100.
inline constexpr int kCoinVideoBase = 75;
inline constexpr int kCoinVideoStep = 5;
inline constexpr int kCoinVideoSteps = 5;
// Coins the next coin video pays.
int CoinVideoCoins();
// A coin video was watched to the end: the next one pays more.
void CoinVideoWatched();

// Any rewarded video watched to the end counts for the video tasks; the interface's one way of
// showing a rewarded video calls this before the video's reward is paid.
void VideoWatched();

inline constexpr int kOfflineCoins = 200;          // the reward for time away, doubled by a video
inline constexpr int kOfflineBonusSeconds = 7200;  // its extra-ball bonus, doubled too
inline constexpr int kTeaTimeCoins = 30;           // the reward of a long game's break
// The result screen's bar: coins when it passes 50, and when it passes 100.
inline constexpr int kResultBarCoins1 = 5;
inline constexpr int kResultBarCoins2 = 10;

// The lucky wheel's sectors: coins (0 for a tool) and the prize's icon.
struct WheelPrize {
  int coins;
  const char* icon;
};
inline constexpr std::array<WheelPrize, 6> kWheelPrizes = {
    {{0, "icon0"}, {200, "icon1"}, {0, "icon2"}, {100, "icon3"}, {0, "icon4"}, {75, "icon5"}}};

}  // namespace economy
