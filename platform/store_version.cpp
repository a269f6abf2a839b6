#include "platform/store_version.h"

#include <cctype>

#include "engine/json.h"
#include "platform/download_json.h"

namespace store_version {
namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The length of a run [[["<digits>.<digits>"]], starting at `at`, or 0.
std::size_t VersionRunAt(std::string_view s, std::size_t at) {
  std::size_t i = at;
  if (s.substr(i, 4) != "[[[\"") return 0;
  i += 4;
  const std::size_t major = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == major || i >= s.size() || s[i] != '.') return 0;
  const std::size_t minor = ++i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == minor || s.substr(i, 4) != "\"]],") return 0;
  return i + 4 - at;
}

}  // namespace

std::string PageAddress(std::string_view storeHost, std::string_view packageName) {
  if (storeHost.empty()) return {};
  std::string host(storeHost);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/store/apps/details?id=" + DownloadJson::EncodeQueryValue(packageName) +
         "&hl=zh_HK";
}

std::optional<float> Parse(std::string_view page) {
  constexpr std::string_view kOpen = "AF_initDataCallback(";
  for (std::size_t at = page.find(kOpen); at != std::string_view::npos;
       at = page.find(kOpen, at + 1)) {
    // The block's text up to the first ')' of the same line (a lazy match).
    const std::size_t start = at + kOpen.size();
    const std::size_t close = page.find(')', start);
    if (close == std::string_view::npos) break;
    const std::string_view group = page.substr(start, close - start);
    if (group.find('\n') != std::string_view::npos || group.find('\r') != std::string_view::npos)
      continue;
    if (group.find("包含廣告") == std::string_view::npos) continue;
    for (std::size_t i = group.find("[[[\""); i != std::string_view::npos;
         i = group.find("[[[\"", i + 1)) {
      const std::size_t length = VersionRunAt(group, i);
      if (length == 0) continue;
      // Brackets, quotes and the comma become blanks; what remains is the number.
      const std::string_view run = group.substr(i + 4, length - 8);
      return ToNumber(run);
    }
  }
  return std::nullopt;
}

float ToNumber(std::string_view version) {
  while (!version.empty() && std::isspace(static_cast<unsigned char>(version.front())))
    version.remove_prefix(1);
  while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back())))
    version.remove_suffix(1);
  float value = 0.0f;
  return engine::ParseFloat(version, value) ? value : 0.0f;
}

}  // namespace store_version
