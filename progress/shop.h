#pragma once
// What the shop sells and how: one record per catalogue skin in the order the shop shows them
// (the skin in use, then the owned ones, then the rest, each by ascending index), and purchases
// that are all or nothing in the settings store. The prices are in progress/economy.h.
#include <string>
#include <vector>

class MyData;

namespace shop {

// One skin of the catalogue as the shop shows it.
struct BallData {
  int index = 0;           // catalogue index 0..74
  std::string name;        // resource name, e.g. "28_12_01"
  std::string desc;        // the diameter, e.g. "28 mm"
  std::string icon;        // address of the item `name` in the package "Game"
  int selectedIndex = 0;   // decoration page: (index / 15) mod 3
  bool isHave = false;     // owned
  bool _CurIndex = false;  // in use
  // Sort key: higher first (in use, then owned, then by ascending index).
  int Key() const { return 1100 - 1000 * !_CurIndex - 100 * !isHave - index; }
};

// The 75 records for `profile` (null: a new player's), sorted.
std::vector<BallData> MakeBallData(const MyData* profile);

enum class BuyResult { Bought, AlreadyOwned, NotEnoughCoins, NotForCoins };
// Charges the price and adds the skin in one write to the store: a killed process keeps both
// or neither. The skin in use does not change.
BuyResult BuySkin(MyData& profile, int index);

}  // namespace shop
