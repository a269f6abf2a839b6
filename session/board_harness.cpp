#include "session/board_harness.h"

#include <bit>
#include <charconv>

#include "board/game_layout.h"
#include "board/hp_block.h"
#include "session/game_wnd.h"
#include "session/game_wnd_target.h"
#include "session/lv_data.h"

namespace {

// One cell of a text board; false when it is not a cell.
bool ParseCell(std::string_view cell, BoardHarness::Block& block, bool& empty) {
  empty = cell == ".";
  if (empty) return true;
  block.type = BlockType::ZfxBlock;
  if (cell.front() == '#') {
    // "#<code>" or "#<code>:<n>": any kind by its code.
    cell.remove_prefix(1);
    int code = 0;
    auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), code);
    // For "#7:30" this reads 7 and stops at the colon, leaving 30 for the number parse at the end.
    // Codes outside 1 to 127 are refused before the cast.
    if (ec != std::errc() || code <= 0 || code > 127) return false;
    block.type = static_cast<BlockType>(code);
    // A bare code such as "#18" carries no number, so the default of 1 must not remain.
    block.num = 0;
    cell.remove_prefix(static_cast<std::size_t>(end - cell.data()));
    if (cell.empty()) return true;
    if (cell.front() != ':') return false;
    cell.remove_prefix(1);
  } else if (cell.front() == 'd') {
    block.type = BlockType::ZfxBlockDouble;
    cell.remove_prefix(1);
  } else if (cell.front() == 'f') {
    block.type = BlockType::FixedBlock;
    cell.remove_prefix(1);
  }
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), block.num);
  // The number must use up the rest of the cell, so "40x", a lone "d" and "f0" all fail.
  return ec == std::errc() && end == cell.data() + cell.size() && block.num > 0;
}

void Mix(std::uint64_t& h, std::uint64_t value) {
  // All eight bytes go in, lowest first, whatever the width of the value, so the result does not
  // depend on the machine's byte order.
  for (int i = 0; i < 8; ++i) {
    h ^= (value >> (8 * i)) & 0xffu;
    h *= 1099511628211ull;
  }
}

}  // namespace

BoardHarness::BoardHarness() : wnd_(std::make_unique<GameWnd>()) {}

// The harness takes ownership, and the screen must not be null, since the methods use it
// unchecked.
BoardHarness::BoardHarness(std::unique_ptr<GameWnd> wnd) : wnd_(std::move(wnd)) {}

// Defined here because the header only forward-declares GameWnd, and unique_ptr needs the complete
// type to delete it.
BoardHarness::~BoardHarness() = default;

void BoardHarness::Place(int balls, int radius) {
  wnd_->initBox(balls);
  if (radius > 0) {
    // The centre sits one radius above the bottom line, so that a ball of this size just touches
    // it. The balls are already placed by initBox, so each is moved along with the launch point.
    const Vector2 launch{wnd_->LaunchPoint().x, GameWnd::btm - static_cast<float>(radius)};
    wnd_->PlaceLaunchPoint(launch);
    for (Ball* ball : wnd_->_ballmgr.balls) {
      ball->radius(radius);
      ball->SetPos(launch);
    }
  }
  destroyedAtLayout_ = wnd_->BrokenBoxes();
}

void BoardHarness::Layout(std::span<const Block> blocks, int balls, int radius) {
  for (const Block& b : blocks) {
    // Blocks go in as model rows first; InitBlock then works from those rows, so it has to follow
    // the whole loop.
    wnd_->AddData(GameLayout::Row(b.index), static_cast<std::uint16_t>(b.index), b.type, b.num);
  }
  wnd_->InitBlock();
  Place(balls, radius);
}

bool BoardHarness::LayoutText(std::string_view rows, int balls, int radius) {
  std::vector<std::vector<std::string_view>> lines;
  while (!rows.empty()) {
    std::size_t eol = rows.find('\n');
    std::string_view line = rows.substr(0, eol);
    rows = eol == std::string_view::npos ? std::string_view{} : rows.substr(eol + 1);
    std::vector<std::string_view> cells;
    while (!line.empty()) {
      std::size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      std::size_t stop = line.find_first_of(" \t");
      cells.push_back(line.substr(0, stop));
      line = stop == std::string_view::npos ? std::string_view{} : line.substr(stop);
    }
    // Blank lines are dropped here and do not count as empty rows; an empty row needs nine dots.
    if (!cells.empty()) lines.push_back(std::move(cells));
  }
  if (lines.empty() || lines.size() > GameLayout::MaxVis) return false;
  std::vector<Block> blocks;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    if (lines[r].size() != GameLayout::row) return false;
    // Text runs top down while rows count up from the bottom: of five lines, the first is row 5
    // and the last row 1. Its leftmost cell is column 8, so the top left cell gets index 8 + 9 * 5
    // = 53.
    const int row = static_cast<int>(lines.size() - r);
    for (int c = 0; c < GameLayout::row; ++c) {
      Block block;
      bool empty = false;
      if (!ParseCell(lines[r][static_cast<std::size_t>(c)], block, empty)) return false;
      if (empty) continue;
      block.index = GameLayout::GetIndex(GameLayout::row - 1 - c, row);
      blocks.push_back(block);
    }
  }
  // Reached only once every cell has parsed, so that bad text leaves the screen untouched.
  Layout(blocks, balls, radius);
  return true;
}

bool BoardHarness::LayoutLevel(const LvData& data, int level) {
  LevelRequest request;
  request.level = level;
  request.sumLevels = 2 * static_cast<int>(data.LvDatas.size());
  GameWndTarget target(*wnd_);
  const bool built = BuildLevelModel(data, request, target);
  // This path does not go through Place, so it takes the baseline itself, even when the build
  // fails.
  destroyedAtLayout_ = wnd_->BrokenBoxes();
  return built;
}

void BoardHarness::Launch(Vector2 dir) {
  wnd_->LaunchVolley(dir);
}

bool BoardHarness::Tick() {
  const bool landed = wnd_->World().Step(kTickMs).allLanded;
  wnd_->TakeBoardEvents();
  if (!landed) return false;
  wnd_->_ballmgr.ResetBallNum(wnd_->LaunchPoint());
  return true;
}

int BoardHarness::RunUntilLanded(int maxTicks) {
  // Counting starts at 1, so a volley that lands in the first tick returns 1. After -1 the balls
  // are still in flight and the run can be continued.
  for (int t = 1; t <= maxTicks; ++t) {
    if (Tick()) return t;
  }
  return -1;
}

bool BoardHarness::EndRound(bool descend) {
  GameWnd& w = *wnd_;
  w.EndVolley();
  bool lost = false;
  if (descend) {
    bool lastPush = false;
    lost = w.blocks.DownBoxing(lastPush);
    // A lost board skips this step, but ChangeLine below runs in every case, with or without a
    // descent.
    if (!lost) w.blocks.ClearLastLayerBuff();
  }
  w.blocks.ChangeLine();
  return lost;
}

std::vector<BoardHarness::Remaining> BoardHarness::Blocks() const {
  std::vector<Remaining> out;
  for (BlockBase* block : wnd_->blocks.blocks_list) {
    HPBlock* hp = BlockMgr::AsHP(block);
    out.push_back({block->index, block->_Type(), hp != nullptr ? hp->HP() : 0});
  }
  return out;
}

int BoardHarness::Destroyed() const {
  return wnd_->BrokenBoxes() - destroyedAtLayout_;
}

Vector2 BoardHarness::LaunchPoint() const {
  return wnd_->LaunchPoint();
}

int BoardHarness::BallCount() const {
  return wnd_->_BallNum();
}

int BoardHarness::Flying() const {
  return static_cast<int>(wnd_->_ballmgr.balls.size());
}

// The order of balls and blocks counts: the same blocks listed in another order give another hash.
std::uint64_t BoardHash(const GameWnd& wnd) {
  std::uint64_t h = 14695981039346656037ull;
  const BallMgr& balls = wnd._ballmgr;
  auto mixBall = [&h](const Ball* ball) {
    // The raw bits are hashed, so even the smallest rounding difference in a position shows.
    Mix(h, std::bit_cast<std::uint32_t>(ball->_Pos.x));
    Mix(h, std::bit_cast<std::uint32_t>(ball->_Pos.y));
  };
  for (const Ball* ball : balls.balls) mixBall(ball);
  // Entries of lasts before lastsHead are left out.
  for (std::size_t i = balls.lastsHead; i < balls.lasts.size(); ++i) mixBall(balls.lasts[i]);
  for (BlockBase* block : wnd.blocks.blocks_list) {
    HPBlock* hp = BlockMgr::AsHP(block);
    // The unsigned cast keeps a negative index from being sign-extended to 64 bits.
    Mix(h, static_cast<std::uint16_t>(block->index));
    Mix(h, static_cast<std::uint32_t>(hp != nullptr ? hp->HP() : block->Num));
  }
  return h;
}
