#pragma once
// Reading the newest published version from the application's public store page.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace store_version {

// The game's own store page as the version check reads it: `storePage` in the store's
// Hong Kong Chinese ("hl=zh_HK" in its query, in place of any other "hl"); empty when no page
// is configured.
std::string PageAddress(std::string_view storePage);

// The longest store page the version check reads (the store's pages are about 1 MiB).
inline constexpr std::size_t kMaxPageBytes = 4u << 20;

// The version the page announces: in each "AF_initDataCallback(...)" block on one line
// (the text up to the first ')'; blocks do not overlap) that mentions "包含廣告", the first
// run [[["<digits>.<digits>"]], read as a number. Nullopt when the page has none. Linear in
// the page's length.
std::optional<float> Parse(std::string_view page);

// A version text read as a number ("1.5" -> 1.5); 0 when it is not a number.
float ToNumber(std::string_view version);

}  // namespace store_version
