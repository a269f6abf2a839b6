/*
 * Lists the ball skins for the shop and sells them for coins. MakeBallData takes a snapshot of the
 * profile, so its records must be built again after BuySkin returns Bought. BuySkin checks kind
 * and ownership before it charges anything.
 */
#include "progress/shop.h"

#include <algorithm>

#include "engine/settings_store.h"
#include "progress/economy.h"
#include "progress/my_data.h"

namespace shop {

std::vector<BallData> MakeBallData(const MyData* profile) {
  std::vector<BallData> records;
  records.reserve(75);
  for (int i = 0; i < 75; ++i) {
    BallData r;
    r.index = i;
    r.name = MyData::GetBallName(i);
    r.desc = std::to_string(MyData::GetBallDiameter(i)) + " mm";
    r.icon = MyData::Links().GetItemURL ? MyData::Links().GetItemURL(r.name) : r.name;
    r.selectedIndex = (i / 15) % 3;
    r.isHave =
        profile != nullptr ? profile->_BallData().Contains(i) : i == MyData::_DefultBallIndex;
    r._CurIndex = (profile != nullptr ? profile->curBallIndex() : MyData::_DefultBallIndex) == i;
    records.push_back(std::move(r));
  }
  // The key keeps three groups apart: an owned skin in use scores 1100 - index, the other owned
  // ones 26 to 100, the rest -74 to 0.
  std::stable_sort(records.begin(), records.end(),
                   [](const BallData& a, const BallData& b) { return a.Key() > b.Key(); });
  return records;
}

BuyResult BuySkin(MyData& profile, int index) {
  if (!MyData::IsBallIndex(index) || economy::IsVideoSkin(index)) return BuyResult::NotForCoins;
  if (!profile.Started()) profile._Start();
  if (profile._BallData().Contains(index)) return BuyResult::AlreadyOwned;
  engine::SettingsGroup group(engine::SettingsStore::inst());
  if (!profile.SetReward(-economy::SkinPrice(index))) return BuyResult::NotEnoughCoins;
  profile.MBall(index, MyData::GetBallName(index));
  return BuyResult::Bought;
}

}  // namespace shop
