#pragma once
// Reading the newest published version from the application's public store page.
#include <optional>
#include <string>
#include <string_view>

namespace store_version {

// The page's address: `storeHost` + "/store/apps/details?id=<package>&hl=zh_HK"; empty when
// no store host is configured.
std::string PageAddress(std::string_view storeHost, std::string_view packageName);

// The version the page announces: in each "AF_initDataCallback(...)" block on one line
// (the text up to the first ')') that mentions "包含廣告", the first run
// [[["<digits>.<digits>"]], read as a number. Nullopt when the page has none.
std::optional<float> Parse(std::string_view page);

// A version text read as a number ("1.5" -> 1.5); 0 when it is not a number.
float ToNumber(std::string_view version);

}  // namespace store_version
