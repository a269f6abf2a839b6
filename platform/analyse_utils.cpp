/*
 * Forwards game events to the analytics service as a name plus one text value. The level calls
 * turn their number into decimal and, like Use, go through Event, which drops the event while no
 * service is set.
 */
#include "platform/analyse_utils.h"

#include <string>

#include "platform/sdk_utils.h"
#include "services/analytics.h"

void AnalyseUtils::Start() {
  ISDKUtils* bridge = SDKUtils::inst();
  if (service_ == nullptr || bridge == nullptr) return;
  // For "x|key|channel" the bars are at 1 and 5, so Start gets "key" and "channel". With fewer
  // than two bars the service stays unstarted.
  const std::string sign = bridge->RequestSign();
  if (sign.empty()) return;
  const std::size_t first = sign.find('|');
  const std::size_t second = first == std::string::npos ? first : sign.find('|', first + 1);
  if (second == std::string::npos) return;
  service_->Start(sign.substr(first + 1, second - first - 1), sign.substr(second + 1));
}

void AnalyseUtils::Event(std::string_view eve, std::string_view desc) {
  if (service_ != nullptr) service_->Event(eve, desc);
}

void AnalyseUtils::SetUserLevel(int lv) {
  Event("star", std::to_string(lv));
}

void AnalyseUtils::StartLevel(std::string_view, int lv) {
  Event("level_start", std::to_string(lv));
}

void AnalyseUtils::FinishLevel(std::string_view, int lv) {
  Event("level_finish", std::to_string(lv));
}

void AnalyseUtils::FailLevel(std::string_view, int lv) {
  Event("level_fail", std::to_string(lv));
}

void AnalyseUtils::Use(std::string_view desc, int num, int coin) {
  Event("use", std::string(desc) + "|" + std::to_string(num) + "|" + std::to_string(coin));
}
