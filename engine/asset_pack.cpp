/*
 * Writes named assets into one framed file and reads them back only when the whole file checks
 * out. PackAssets emits the magic line, the entries and an end line with their count; UnpackAssets
 * walks the same layout with a single position that moves past each piece once it is read. The
 * first mismatch drops what was collected so far and gives a reason, so a caller gets the complete
 * list or nothing.
 */
#include "engine/asset_pack.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kMagic = "NFPACK 1\n";
// A limit for reading: 1024 entries still pass, and the entry line of a 1025th is refused.
constexpr std::size_t kMaxEntries = 1024;

std::array<unsigned, 256> MakeCrcTable() {
  std::array<unsigned, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

// Reads one line from `file` at `pos` (without its '\n'); false when no line feed follows.
bool ReadLine(std::string_view file, std::size_t& pos, std::string_view& line) {
  const std::size_t end = file.find('\n', pos);
  if (end == std::string_view::npos) return false;
  line = file.substr(pos, end - pos);
  pos = end + 1;
  return true;
}

// Splits off the next field ended by a blank.
bool NextField(std::string_view& rest, std::string_view& field) {
  const std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) return false;
  field = rest.substr(0, blank);
  rest.remove_prefix(blank + 1);
  return true;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars stops at the first character that is no digit, so the end test refuses "12x"; a
  // number too large for T fails through ec.
  return ec == std::errc() && end == text.data() + text.size();
}

std::optional<std::vector<AssetEntry>> Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

unsigned Crc32(std::string_view bytes) {
  static const std::array<unsigned, 256> table = MakeCrcTable();
  // Starting from all ones makes leading zero bytes count; from a zero start they would leave the
  // sum unchanged.
  unsigned c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string PackAssets(const std::vector<AssetEntry>& entries) {
  std::string out(kMagic);
  for (const AssetEntry& e : entries) {
    std::string name = e.name;
    // A line feed here would end the entry line early, and the reader would take the rest of the
    // name for content.
    for (char& c : name) c = c == '\n' ? ' ' : c;
    char crc[16];
    // Padded with zeros because the reader insists on exactly eight digits.
    std::snprintf(crc, sizeof crc, "%08x", Crc32(e.bytes));
    out += e.text ? "T " : "B ";
    out += std::to_string(e.bytes.size()) + " " + crc + " " + name + "\n";
    out += e.bytes;
    out += '\n';
  }
  out += "END " + std::to_string(entries.size()) + "\n";
  return out;
}

bool LooksPacked(std::string_view file) {
  return file.starts_with("NFPACK ");
}

std::optional<std::vector<AssetEntry>> UnpackAssets(std::string_view file, std::string* why) {
  if (!file.starts_with(kMagic)) return Fail(why, "not a packed asset file");
  std::size_t pos = kMagic.size();
  std::vector<AssetEntry> entries;
  for (;;) {
    std::string_view line;
    if (!ReadLine(file, pos, line)) return Fail(why, "cut off (no end line)");
    if (line.starts_with("END ")) {
      std::size_t count = 0;
      if (!ParseNumber(line.substr(4), count) || count != entries.size())
        return Fail(why, "damaged (entry count)");
      if (pos != file.size()) return Fail(why, "damaged (bytes after the end line)");
      return entries;
    }
    if (entries.size() >= kMaxEntries) return Fail(why, "damaged (too many entries)");
    std::string_view kind, sizeText, crcText;
    std::string_view rest = line;
    if (!NextField(rest, kind) || !NextField(rest, sizeText) || !NextField(rest, crcText) ||
        (kind != "T" && kind != "B"))
      return Fail(why, "damaged (entry line)");
    std::size_t size = 0;
    unsigned crc = 0;
    if (!ParseNumber(sizeText, size) || crcText.size() != 8 || !ParseNumber(crcText, crc, 16))
      return Fail(why, "damaged (entry line)");
    // The size is compared with what is left before it is subtracted, so a huge number cannot wrap
    // around. One byte must remain for the closing line feed: with 10 bytes left, a size of 9
    // passes and 10 fails.
    if (size > file.size() - pos || file.size() - pos - size < 1)
      return Fail(why, "cut off (entry shorter than announced)");
    std::string_view bytes = file.substr(pos, size);
    pos += size;
    if (file[pos] != '\n') return Fail(why, "damaged (entry length)");
    ++pos;
    if (Crc32(bytes) != crc) return Fail(why, "damaged (checksum)");
    // The name is what remains after three fields, so it may contain blanks.
    entries.push_back(AssetEntry{std::string(rest), kind == "T", std::string(bytes)});
  }
}

std::optional<std::string> FirstTextAsset(std::string_view file, std::string* why) {
  std::optional<std::vector<AssetEntry>> entries = UnpackAssets(file, why);
  if (!entries) return std::nullopt;
  for (AssetEntry& e : *entries) {
    // The list is local, so its bytes can be moved out.
    if (e.text) return std::move(e.bytes);
  }
  if (why) *why = "holds no text asset";
  return std::nullopt;
}

}  // namespace engine
