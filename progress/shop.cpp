/*
 * Builds the sorted skin records from the catalogue and an optional profile, and sells a skin by
 * turning down unsellable or owned ones first, then adding it only once the charge has succeeded.
 */
#include "progress/shop.h"

#include <algorithm>

#include "engine/settings_store.h"
#include "progress/my_data.h"

namespace shop {

int FreeVideoCoins(int videosWatched) {
  // Counts outside 0..5 are clamped, so the bonus runs from 0 to 25: 3 videos add 15, 9 add 25.
  return MyData::LookShop + 5 * std::clamp(videosWatched, 0, 5);
}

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
  // The keys fall into separate bands (in use 926..1100, owned 26..100, the rest -74..0), so owned
  // skin 74 with key 26 still precedes unowned skin 0 with key 0.
  std::stable_sort(records.begin(), records.end(),
                   [](const BallData& a, const BallData& b) { return a.Key() > b.Key(); });
  return records;
}

bool IsVideoSkin(int index) {
  return index == 0 || index == 22;
}

int Price(int index) {
  return IsVideoSkin(index) ? 0 : MyData::GetBallPrice(index);
}

BuyResult BuySkin(MyData& profile, int index) {
  if (!MyData::IsBallIndex(index) || IsVideoSkin(index)) return BuyResult::NotForCoins;
  if (!profile.Started()) profile._Start();
  if (profile._BallData().Contains(index)) return BuyResult::AlreadyOwned;
  engine::SettingsGroup group(engine::SettingsStore::inst());
  if (!profile.SetReward(-Price(index))) return BuyResult::NotEnoughCoins;
  profile.MBall(index, MyData::GetBallName(index));
  return BuyResult::Bought;
}

}  // namespace shop
