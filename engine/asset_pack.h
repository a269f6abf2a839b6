#pragma once
// Packed asset files: a few named entries (texts or raw bytes) in one file, each with its
// length and a CRC-32, closed by an end line that counts them. A file cut off anywhere or
// damaged in any byte is told from a whole one. The content server serves level data in this
// form and the downloader caches it unchanged.
//
// Layout (all lines end with '\n'):
//   NFPACK 1
//   <T|B> <size> <crc32, 8 hex digits> <name>     one line per entry, followed by
//   <size bytes>\n                                 the entry's bytes and a line feed
//   END <number of entries>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AssetEntry {
  std::string name;   // one line, no line feed
  bool text = true;   // T: a text asset; B: raw bytes
  std::string bytes;  // the content
};

// The packed file of `entries` (names with a line feed are written with it replaced by a blank).
std::string PackAssets(const std::vector<AssetEntry>& entries);

// Whether `file` starts like a packed asset file (whole or not).
bool LooksPacked(std::string_view file);

// The entries of a whole packed file; nullopt and a reason in `why` when the file is cut off,
// damaged or not a pack at all.
std::optional<std::vector<AssetEntry>> UnpackAssets(std::string_view file, std::string* why);

// The content of the first text entry of a whole packed file; nullopt (and `why`) when the
// file is not whole or holds no text entry.
std::optional<std::string> FirstTextAsset(std::string_view file, std::string* why);

// CRC-32 (the zlib/PNG polynomial) of `bytes`.
unsigned Crc32(std::string_view bytes);

}  // namespace engine
