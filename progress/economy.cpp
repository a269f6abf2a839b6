#include "progress/economy.h"

#include <algorithm>

#include "engine/context.h"
#include "progress/task_mgr.h"

namespace economy {
namespace {

// Coin videos watched in this run, counted to 6; each context starts at none.
int coinVideos = 0;
engine::ValueSlot<int> coinVideosSlot{coinVideos};

}  // namespace

int SkinPrice(int index) {
  if (index < 0 || index >= 75 || IsVideoSkin(index)) return 0;
  return kSkinPrices[index % kSkinPrices.size()];
}

int CoinVideoCoins() {
  return kCoinVideoBase + kCoinVideoStep * std::clamp(coinVideos, 0, kCoinVideoSteps);
}

void CoinVideoWatched() {
  coinVideos = std::min(coinVideos, kCoinVideoSteps) + 1;
}

void VideoWatched() {
  TaskMgr::LookAds();
}

}  // namespace economy
