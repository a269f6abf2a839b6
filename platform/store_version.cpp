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
  // The length covers the four characters on each side: [[["1.25"]], measures 4 + 4 + 4 = 12, and
  // Parse cuts 8 off to leave 1.25.
  return i + 4 - at;
}

}  // namespace

std::string PageAddress(std::string_view storePage) {
  if (storePage.empty()) return {};
  std::string_view page = storePage.substr(0, storePage.find('#'));
  const std::size_t q = page.find('?');
  std::string address(page.substr(0, q));
  std::string query;
  if (q != std::string_view::npos) {
    std::string_view rest = page.substr(q + 1);
    while (!rest.empty()) {
      const std::size_t amp = rest.find('&');
      const std::string_view pair = rest.substr(0, amp);
      if (!pair.empty() && pair != "hl" && !pair.starts_with("hl=")) {
        query += pair;
        query += '&';
      }
      if (amp == std::string_view::npos) break;
      rest.remove_prefix(amp + 1);
    }
  }
  return address + "?" + query + "hl=zh_HK";
}

std::optional<float> Parse(std::string_view page) {
  constexpr std::string_view kOpen = "AF_initDataCallback(";
  std::size_t at = page.find(kOpen);
  while (at != std::string_view::npos) {
    // The block's text up to the first ')' of the same line (a lazy match that stops at the
    // line's end).
    const std::size_t start = at + kOpen.size();
    const std::size_t end = page.find_first_of(")\n\r", start);
    if (end == std::string_view::npos) break;
    if (page[end] != ')') {
      // Every other block opened before this line break ends at it too: none matches.
      at = page.find(kOpen, end + 1);
      continue;
    }
    const std::string_view group = page.substr(start, end - start);
    if (group.find("包含廣告") != std::string_view::npos) {
      for (std::size_t i = group.find("[[[\""); i != std::string_view::npos;
           i = group.find("[[[\"", i + 1)) {
        const std::size_t length = VersionRunAt(group, i);
        if (length == 0) continue;
        // Brackets, quotes and the comma become blanks; what remains is the number.
        return ToNumber(group.substr(i + 4, length - 8));
      }
    }
    // The next block starts after this one's end, as matches of a pattern do.
    at = page.find(kOpen, end + 1);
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
