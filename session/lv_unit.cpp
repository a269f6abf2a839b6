/*
 * Reads and writes the level file and the ball-count file, checking everything before any data is
 * handed out. Both readers go through Parse, Target and ReadBytes; the level reader then checks
 * each record's shape, codes, rows and number count. The first fault is logged through Refuse and
 * ends the read with nullopt, so a partly filled result never leaves this code.
 */
#include "session/lv_unit.h"

#include "board/game_layout.h"
#include "engine/json.h"
#include "engine/log.h"

namespace {

using engine::Json;

void Refuse(std::string_view what, const std::string& why) {
  engine::Log::Error(std::string(what) + " refused: " + why);
}

// Reads an array of integers 0..255; on failure fills `why` and answers false.
bool ReadBytes(const Json& value, std::vector<std::uint8_t>& out, std::string& why) {
  if (!value.is_array()) {
    why = "not an array";
    return false;
  }
  out.clear();
  out.reserve(value.size());
  for (const Json& v : value) {
    // A fraction is refused here, and so is a number in quotes; nothing is rounded or converted.
    if (!v.is_number_integer()) {
      why = "holds a value that is not an integer";
      return false;
    }
    // Unsigned and signed integers both arrive here; compare as 64-bit to catch everything.
    const bool isUnsigned = v.is_number_unsigned();
    if (isUnsigned ? v.get<std::uint64_t>() > 255u
                   : (v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 255)) {
      why = "holds the number " + v.dump() + " outside 0..255";
      return false;
    }
    // The range check above makes this narrowing lossless. It must stay first, or 256 would be
    // stored as 0.
    out.push_back(static_cast<std::uint8_t>(v.get<int>()));
  }
  return true;
}

// Parses `text` and returns its "target" member, or null with `why` set.
const Json* Target(const Json& root, std::string& why) {
  if (!root.is_object()) {
    why = "not an object";
    return nullptr;
  }
  auto it = root.find("target");
  if (it == root.end()) {
    why = "no member \"target\"";
    return nullptr;
  }
  if (!it->is_array()) {
    why = "\"target\" is not an array";
    return nullptr;
  }
  // The pointer leads into `root`, so the caller must keep the parsed document alive while reading
  // from it.
  return &*it;
}

std::optional<Json> Parse(std::string_view text, std::string_view what) {
  std::optional<Json> root = engine::ParseJson(text);
  if (!root) Refuse(what, "not JSON");
  return root;
}

}  // namespace

std::optional<std::vector<LvUnit>> ParseLevelFile(std::string_view text) {
  constexpr std::string_view kWhat = "level file";
  std::optional<Json> root = Parse(text, kWhat);
  if (!root) return std::nullopt;
  std::string why;
  const Json* target = Target(*root, why);
  if (!target) {
    Refuse(kWhat, why);
    return std::nullopt;
  }
  // An empty set would replace a usable one and leave LevelOf with no record for any level.
  // ParseBallFile has no such test because BallsOf has a fallback count.
  if (target->empty()) {
    Refuse(kWhat, "it holds no level");
    return std::nullopt;
  }
  std::vector<LvUnit> levels(target->size());
  for (std::size_t i = 0; i < target->size(); ++i) {
    const Json& rec = (*target)[i];
    const std::string level = "level " + std::to_string(i + 1);
    // Both members are confirmed here because the lookups by key below, on a constant record,
    // require them to exist.
    if (!rec.is_object() || !rec.contains("LvNum") || !rec.contains("LvType")) {
      Refuse(kWhat, level + " is not a record with \"LvNum\" and \"LvType\"");
      return std::nullopt;
    }
    LvUnit& unit = levels[i];
    if (!ReadBytes(rec["LvNum"], unit.LvNum, why)) {
      Refuse(kWhat, level + ": \"LvNum\" " + why);
      return std::nullopt;
    }
    if (!ReadBytes(rec["LvType"], unit.LvType, why)) {
      Refuse(kWhat, level + ": \"LvType\" " + why);
      return std::nullopt;
    }
    // Eighteen tiles are two rows and pass; twenty are refused. The limit works out at 32751
    // tiles, whose last index is 32750 + 9 = 32759, within the signed 16-bit maximum of 32767.
    if (unit.LvType.size() % 9 != 0 || unit.LvType.size() > kMaxLevelTiles) {
      Refuse(kWhat, level + ": \"LvType\" has " + std::to_string(unit.LvType.size()) +
                        " tiles, not whole rows of nine within the board's index range");
      return std::nullopt;
    }
    for (std::size_t j = 0; j < unit.LvType.size(); ++j) {
      // Codes are checked before the numbers are counted, so the count below is taken over known
      // codes only.
      if (!LevelCodes::IsKnown(unit.LvType[j])) {
        Refuse(kWhat, level + ": unknown block code " + std::to_string(unit.LvType[j]) +
                          " at tile " + std::to_string(j));
        return std::nullopt;
      }
    }
    if (static_cast<int>(i) < kLevelsWithoutDescent) {
      // Entry j stands in row 1 + j / 9: above the rows shown it never comes down.
      const std::size_t shown = static_cast<std::size_t>(GameLayout::MaxVis) * 9;
      // `shown` is the first tile of row MaxVis + 1, so the loop meets only tiles above the
      // visible rows. Empty ones are allowed there, and a shorter level skips the loop.
      for (std::size_t j = shown; j < unit.LvType.size(); ++j) {
        if (unit.LvType[j] == 0) continue;
        Refuse(kWhat, level + ": the block at tile " + std::to_string(j) +
                          " stands above the board of a level that does not descend; the level "
                          "could never be won");
        return std::nullopt;
      }
    }
    // Only a shortage is a fault: three numbered tiles with two numbers are refused, while four
    // numbers pass. This keeps WalkTiles from running out of numbers on an accepted level.
    const int needed = LevelCodes::NumberedTiles(unit.LvType);
    if (static_cast<int>(unit.LvNum.size()) < needed) {
      Refuse(kWhat, level + ": " + std::to_string(unit.LvNum.size()) + " numbers for " +
                        std::to_string(needed) + " numbered tiles");
      return std::nullopt;
    }
  }
  return levels;
}

std::optional<std::vector<std::uint8_t>> ParseBallFile(std::string_view text) {
  constexpr std::string_view kWhat = "ball-count file";
  std::optional<Json> root = Parse(text, kWhat);
  if (!root) return std::nullopt;
  std::string why;
  const Json* target = Target(*root, why);
  if (!target) {
    Refuse(kWhat, why);
    return std::nullopt;
  }
  std::vector<std::uint8_t> balls;
  // The list itself is the byte array, so one bad count refuses the whole file rather than
  // shifting the counts of later levels.
  if (!ReadBytes(*target, balls, why)) {
    Refuse(kWhat, "\"target\" " + why);
    return std::nullopt;
  }
  return balls;
}

// Nothing is validated on writing: an empty set, for example, gives a file that ParseLevelFile
// refuses.
std::string WriteLevelFile(const std::vector<LvUnit>& levels) {
  Json list = Json::array();
  for (const LvUnit& u : levels) {
    Json rec = Json::object();
    // The members are added in the order the format shows, "LvNum" before "LvType", and each byte
    // vector becomes an array of numbers.
    rec["LvNum"] = u.LvNum;
    rec["LvType"] = u.LvType;
    list.push_back(std::move(rec));
  }
  Json root = Json::object();
  root["target"] = std::move(list);
  return engine::DumpJson(root);
}

std::string WriteBallFile(const std::vector<std::uint8_t>& balls) {
  Json root = Json::object();
  // Entry order is level order, so the vector is written as it stands, with the count of level 1
  // first.
  root["target"] = balls;
  return engine::DumpJson(root);
}
