#pragma once
// The game's thin wrapper around the analytics service: events with a label, the player's
// level, levels started, finished and failed, and items used. Without a service (before the
// start, or in tests) the calls do nothing.
#include <string_view>

namespace services {
class Analytics;
}

class AnalyseUtils {
 public:
  AnalyseUtils() = delete;

  // The service the calls go to (borrowed; null removes it).
  static void SetService(services::Analytics* service) { service_ = service; }
  // Starts sending with the account named by the bridge's RequestSign ("x|key|channel");
  // an empty answer leaves the service unstarted.
  static void Start();

  static void Event(std::string_view eve, std::string_view desc);
  // The event "star" with the level in decimal.
  static void SetUserLevel(int lv);
  // "level_start", "level_finish", "level_fail" with the level in decimal; `name` is not sent.
  static void StartLevel(std::string_view name, int lv);
  static void FinishLevel(std::string_view name, int lv);
  static void FailLevel(std::string_view name, int lv);
  // "use" with "<desc>|<num>|<coin>": num items of desc bought for coin coins.
  static void Use(std::string_view desc, int num, int coin);

 private:
  static inline services::Analytics* service_ = nullptr;
};
