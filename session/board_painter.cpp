#include "session/board_painter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "board/ball.h"
#include "board/block_base.h"
#include "board/block_picture.h"
#include "board/game_layout.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/scatter.h"
#include "engine/text_layout.h"
#include "gui/ui_package.h"
#include "progress/access_settings.h"
#include "progress/my_data.h"
#include "session/aim_guide.h"
#include "session/board_effects.h"
#include "session/game_wnd.h"

namespace {

using engine::Canvas;
using engine::Color;
using engine::Image;

constexpr float kPx = GameLayout::PX;
constexpr float kDesignWidth = 640.0f;
constexpr int kColours = 7;  // colour classes of the hit points (hp mod 7)

// The look of the field.
constexpr Color kField = Color::Hex(0x222c52);
constexpr Color kTileLight = Color::Hex(0x2a3562);
constexpr Color kTileDark = Color::Hex(0x263059);
constexpr Color kGridLine = Color::Hex(0x3a4680);
constexpr Color kWall = Color::Hex(0x6c7bd0);
constexpr Color kBottomWall = Color::Hex(0xe0a040);
constexpr Color kFlash = Color::Hex(0xffffff);
constexpr Color kDanger = Color::Hex(0xef4444);
constexpr Color kDigit = Color::Hex(0xffffff);
constexpr Color kDigitEdge = Color::Hex(0x12152b);
constexpr Color kDot = Color::Hex(0xffffff, 0.9f);
constexpr Color kGoldDot = Color::Hex(0xffc53d);
constexpr std::array<std::uint32_t, kColours> kBrickFill = {0xff6b6b, 0xffa94d, 0xffd43b, 0x69db7c,
                                                            0x38d9a9, 0x4dabf7, 0xb197fc};
constexpr std::array<std::uint32_t, kColours> kBrickEdge = {0xb23b3b, 0xc26d1c, 0xc99a00, 0x2f9a45,
                                                            0x14997a, 0x1f73b8, 0x6e55c9};

// The colour-blind scheme: the colour classes from dark to light (told apart by brightness
// alone, on a blue-to-yellow ramp that the common kinds of colour blindness keep), each with a
// pattern of its own.
constexpr std::array<std::uint32_t, kColours> kBlindFill = {0x00224e, 0x263d6e, 0x545b6d, 0x7c7b76,
                                                            0xa69d75, 0xd3c061, 0xfee838};
constexpr std::array<std::uint32_t, kColours> kBlindEdge = {0x6f8fd0, 0x8aa6e0, 0xb6bdd0, 0x3b3b3b,
                                                            0x4a4430, 0x5a5020, 0x6a6010};
enum class Pattern { None, Slashes, Dots, Rows, Hatch, Columns, Checks };
constexpr std::array<Pattern, kColours> kBlindPattern = {
    Pattern::None,  Pattern::Slashes, Pattern::Dots,  Pattern::Rows,
    Pattern::Hatch, Pattern::Columns, Pattern::Checks};

// Draws `pattern` inside the square (x, y, size), light on a dark fill and dark on a light one.
void DrawPattern(Canvas& c, Pattern pattern, float x, float y, float size, bool darkFill) {
  if (pattern == Pattern::None) return;
  const Color ink = darkFill ? Color::White().WithAlpha(0.3f) : Color::Black().WithAlpha(0.3f);
  c.Save();
  c.ClipRect(x, y, size, size);
  constexpr float kGap = 11.0f;
  const int n = static_cast<int>(size / kGap) + 2;
  for (int i = -n; i <= n; ++i) {
    const float o = static_cast<float>(i) * kGap;
    switch (pattern) {
      case Pattern::Slashes:
        c.DrawLine({x + o, y + size}, {x + o + size, y}, 3.0f, ink);
        break;
      case Pattern::Hatch:
        c.DrawLine({x + o, y + size}, {x + o + size, y}, 2.5f, ink);
        c.DrawLine({x + o, y}, {x + o + size, y + size}, 2.5f, ink);
        break;
      case Pattern::Rows:
        c.DrawLine({x, y + o}, {x + size, y + o}, 3.0f, ink);
        break;
      case Pattern::Columns:
        c.DrawLine({x + o, y}, {x + o, y + size}, 3.0f, ink);
        break;
      case Pattern::Dots:
      case Pattern::Checks:
        for (int j = 0; j <= n; ++j) {
          const float px = x + static_cast<float>(j) * kGap;
          const float py = y + o;
          if (pattern == Pattern::Dots) {
            c.FillCircle(px + kGap / 2, py + kGap / 2, 2.5f, ink);
          } else if ((i + j) % 2 == 0) {
            c.FillRect(px + kGap / 4, py + kGap / 4, kGap / 2, kGap / 2, ink);
          }
        }
        break;
      case Pattern::None:
        break;
    }
  }
  c.Restore();
}

constexpr float kDigitFont = 30.0f;  // font size of the brick numbers, units
constexpr float kNumberWidth = 60.0f;
constexpr float kTriangleNumberWidth = 38.0f;

// The three corners of a triangle kind in its 68-unit cell (top-left at 0, 0).
std::array<engine::Vector2, 3> TriangleCorners(BlockLook look) {
  // The corners sit one unit inside the cell, which leaves room for part of the outline. Looks
  // that are not triangles also end in the default case, so callers check IsTriangle first.
  switch (look) {
    case BlockLook::TriLD:
      return {{{67, 67}, {1, 67}, {1, 1}}};
    case BlockLook::TriRD:
      return {{{67, 67}, {1, 67}, {67, 1}}};
    case BlockLook::TriRU:
      return {{{67, 67}, {1, 1}, {67, 1}}};
    default:
      return {{{1, 67}, {1, 1}, {67, 1}}};
  }
}

bool IsTriangle(BlockLook look) {
  // Relies on the triangle looks being neighbours in BlockLook, with TriLD first and TriLU last.
  return look >= BlockLook::TriLD && look <= BlockLook::TriLU;
}

bool IsRing(BlockLook look) {
  // RingRow and whatever follows it in BlockLook count as rings, so a look added at the end of the
  // enum would be drawn as one.
  return look >= BlockLook::RingRow;
}

// The package's picture name of a row of kBlockPictures ("brick_3", "tri_ld_0", ...).
std::string PictureName(const BlockPicture& picture, int colour) {
  std::string name(picture.name);
  if (picture.coloured) name += std::to_string(colour);
  return name;
}

// Folds one value into a running hash. The result depends on the order of the calls, so the same
// values in another order give another hash.
void Mix(std::uint64_t& h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
void MixF(std::uint64_t& h, float f) {
  // Hashes the exact bits of the float, so even the smallest movement counts as a change.
  Mix(h, std::bit_cast<std::uint32_t>(f));
}

// A picture of `w` x `h` units rasterised at `scale` pixels per unit, drawn in units.
std::unique_ptr<Image> MakePicture(float w, float h, float scale) {
  // Rounding up keeps a partly covered last pixel: 12 units at scale 1.3 are 15.6 pixels and
  // become 16. The lower bound of 1 avoids an empty image. The result can be null, and callers
  // test for that.
  auto img = Image::Create(std::max(1, static_cast<int>(std::ceil(w * scale))),
                           std::max(1, static_cast<int>(std::ceil(h * scale))));
  if (img) img->canvas().Scale(scale, scale);
  return img;
}

// Pixels per unit of the canvas's current transform (along x).
float DeviceScale(const Canvas& canvas) {
  // Maps the origin and the point one unit to its right, then measures their distance. The
  // translation cancels out and a rotation does not alter the length.
  const engine::Vector2 a = canvas.UserToDevice({0, 0});
  const engine::Vector2 b = canvas.UserToDevice({1, 0});
  const float s = std::hypot(b.x - a.x, b.y - a.y);
  // Quantised, so that float noise in a transform never rebuilds the caches.
  return std::clamp(std::round(s * 64.0f) / 64.0f, 0.25f, 4.0f);
}

}  // namespace

// The pictures the painter composites: from the package when it is loaded, else its own.
struct BoardPainter::Pictures {
  struct Pic {
    const Image* image = nullptr;
    std::unique_ptr<Image> own;
    bool resolved = false;
  };
  gui::UIPackage* package = nullptr;
  float scale = 1.0f;
  bool colourBlind = false;  // the bricks in the colour-blind scheme
  // One slot per picture row and colour class, filled by Block on first use. Rows without colours
  // use slot 0 alone.
  std::array<std::array<Pic, kColours>, kBlockPictures.size()> blocks;
  std::array<std::unique_ptr<Image>, 10> digits;
  float digitW = 0.0f, digitH = 0.0f;  // units
  Pic ball;
  int ballSkin = -2;
  Pic wudi, taotao;
  std::unique_ptr<Image> dot, goldDot;

  // A copy of a package picture at this scale, `w` x `h` units (its own size when 0); null when
  // the package lacks it. The copy keeps nothing of a package that may be unloaded later.
  std::unique_ptr<Image> FromPackage(std::string_view name, float w = 0, float h = 0) const {
    const Image* src = package != nullptr ? package->GetPicture(name) : nullptr;
    if (src == nullptr) return nullptr;
    // Unless both sizes are given, the source's own pixel size is taken as its size in units.
    if (w <= 0 || h <= 0) {
      w = static_cast<float>(src->Width());
      h = static_cast<float>(src->Height());
    }
    auto img = MakePicture(w, h, scale);
    if (img) img->canvas().DrawImage(*src, 0, 0, w, h);
    return img;
  }

  // The picture of row `row` of kBlockPictures in colour class `colour`.
  const Image* Block(int row, int colour) {
    const BlockPicture& picture = kBlockPictures[static_cast<std::size_t>(row)];
    if (!picture.coloured) colour = 0;
    Pic& pic = blocks[static_cast<std::size_t>(row)][static_cast<std::size_t>(colour)];
    if (!pic.resolved) {
      pic.resolved = true;
      // The package's pictures are in the hue scheme only.
      if (!(colourBlind && picture.coloured))
        pic.own = FromPackage(PictureName(picture, colour), kPx, kPx);
      if (!pic.own) pic.own = DrawBlock(picture.look, colour);
      pic.image = pic.own.get();
    }
    return pic.image;
  }

  std::unique_ptr<Image> DrawBlock(BlockLook look, int colour) const {
    auto img = MakePicture(kPx, kPx, scale);
    if (!img) return img;
    Canvas& c = img->canvas();
    const auto k = static_cast<std::size_t>(colour);
    const Color fill = Color::Hex(colourBlind ? kBlindFill[k] : kBrickFill[k]);
    const Color edge = Color::Hex(colourBlind ? kBlindEdge[k] : kBrickEdge[k]);
    const Pattern pattern = colourBlind ? kBlindPattern[k] : Pattern::None;
    const bool darkFill = k < 3;
    if (IsTriangle(look)) {
      const auto p = TriangleCorners(look);
      c.FillPolygon(p.data(), 3, fill);
      const engine::Vector2 centroid = (p[0] + p[1] + p[2]) / 3.0f;
      DrawPattern(c, pattern, centroid.x - 12, centroid.y - 12, 24, darkFill);
      c.StrokePolygon(p.data(), 3, 3.0f, edge);
    } else if (look == BlockLook::Fixed) {
      c.FillRoundedRect(1, 1, 66, 66, 6, Color::Hex(0x8a90b8));
      c.StrokeRoundedRect(1, 1, 66, 66, 6, 4, Color::Hex(0x4b5078));
      c.FillRoundedRect(8, 8, 52, 52, 4, fill);
      DrawPattern(c, pattern, 8, 8, 52, darkFill);
    } else if (look == BlockLook::Bomb) {
      c.FillRoundedRect(1, 1, 66, 66, 12, Color::Hex(0x2b2f52));
      c.StrokeRoundedRect(2.5f, 2.5f, 63, 63, 11, 5, fill);
    } else if (IsRing(look)) {
      // Special blocks without hit points: a ring with a mark of their kind.
      const Color tone = Color::Hex(look == BlockLook::RingPlus  ? 0x34d399
                                    : look == BlockLook::RingDot ? 0xa78bfa
                                                                 : 0xef4444);
      c.FillCircle(34, 34, 22, tone.WithAlpha(0.35f));
      c.StrokeEllipse(34, 34, 22, 22, 4, tone);
      const bool cross = look == BlockLook::RingCross;
      if (look == BlockLook::RingRow || cross) c.DrawLine({14, 34}, {54, 34}, 5, tone);
      if (look == BlockLook::RingColumn || cross) c.DrawLine({34, 14}, {34, 54}, 5, tone);
      if (look == BlockLook::RingPlus) {
        c.DrawLine({22, 34}, {46, 34}, 5, Color::White());
        c.DrawLine({34, 22}, {34, 46}, 5, Color::White());
      }
      if (look == BlockLook::RingDot) c.FillCircle(34, 34, 7, Color::White());
    } else {
      c.FillRoundedRect(1, 1, 66, 66, 12, fill);
      DrawPattern(c, pattern, 7, 7, 54, darkFill);
      const bool two = look == BlockLook::Double;
      c.StrokeRoundedRect(2.5f, 2.5f, 63, 63, 11, two ? 4.0f : 3.0f, two ? Color::White() : edge);
      if (two) c.StrokeRoundedRect(7, 7, 54, 54, 8, 3, edge);
    }
    return img;
  }

  // Gives all ten digits a cell measured from "0", so that DrawNumber can advance by one fixed
  // width. Half of the padding goes on each side, which keeps the outline from being cut at the
  // image border.
  void MakeDigits() {
    engine::TextLayout layout;
    layout.SetFontSize(kDigitFont);
    layout.SetBold(true);
    layout.SetText("0");
    const engine::TextSize size = layout.Size();
    constexpr float kPad = 4.0f;  // room for the outline
    digitW = size.width + kPad;
    digitH = size.height + kPad;
    for (int d = 0; d < 10; ++d) {
      const char text[2] = {static_cast<char>('0' + d), '\0'};
      layout.SetText(text);
      digits[static_cast<std::size_t>(d)] = MakePicture(digitW, digitH, scale);
      if (digits[static_cast<std::size_t>(d)]) {
        digits[static_cast<std::size_t>(d)]->canvas().DrawText(layout, kPad / 2, kPad / 2, kDigit,
                                                               3.0f, kDigitEdge);
      }
    }
  }

  // Keeps the picture of one skin at a time; asking for another skin drops the previous one.
  // Pointers returned earlier are dangling after such a switch, so they must not be kept across
  // calls.
  const Image* Ball(int skin) {
    if (skin != ballSkin || !ball.resolved) {
      ballSkin = skin;
      ball = Pic{};
      ball.resolved = true;
      ball.own = FromPackage(MyData::GetBallName(skin));
      if (!ball.own) {
        // A skin's own colour, so that skins stay distinct without the package.
        const int d = std::max(8, MyData::GetBallDiameter(skin));
        // Stepping by 47 degrees spreads neighbouring skins around the colour wheel: skin 1 gets
        // 47, skin 2 gets 94, and skin 8 wraps from 376 to 16.
        const float hue = static_cast<float>((skin * 47) % 360);
        const Color tone = HueColour(hue);
        ball.own = MakePicture(static_cast<float>(d), static_cast<float>(d), scale);
        if (ball.own) {
          Canvas& c = ball.own->canvas();
          const float r = static_cast<float>(d) * 0.5f;
          c.FillCircle(r, r, r - 0.5f, tone);
          c.FillCircle(r * 0.7f, r * 0.7f, r * 0.3f, Color::White().WithAlpha(0.55f));
        }
      }
      ball.image = ball.own.get();
    }
    return ball.image;
  }

  // Resolves the slot passed in on first use. `tone` matters just for the drawn fallback; later
  // calls return the stored picture whatever name or tone they pass.
  const Image* Ring(Pic& pic, std::string_view name, Color tone) {
    if (!pic.resolved) {
      pic.resolved = true;
      pic.own = FromPackage(name);
      if (!pic.own) {
        pic.own = MakePicture(40, 40, scale);
        if (pic.own) pic.own->canvas().StrokeEllipse(20, 20, 18, 18, 3, tone);
      }
      pic.image = pic.own.get();
    }
    return pic.image;
  }

  void MakeDots() {
    dot = MakePicture(12, 12, scale);
    if (dot) dot->canvas().FillCircle(6, 6, 5, kDot);
    goldDot = MakePicture(12, 12, scale);
    if (goldDot) goldDot->canvas().FillCircle(6, 6, 5, kGoldDot);
  }

  // The usual hue to RGB conversion at full saturation, for a hue from 0 up to 360. Hue 47 gives h
  // = 0.783 and x = 0.783, so sector 0 yields red 1 and green 0.783; after mixing with white the
  // colour is about (1.0, 0.86, 0.35).
  static Color HueColour(float hue) {
    const float h = hue / 60.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h) % 6) {
      case 0:
        r = 1, g = x;
        break;
      case 1:
        r = x, g = 1;
        break;
      case 2:
        g = 1, b = x;
        break;
      case 3:
        g = x, b = 1;
        break;
      case 4:
        r = x, b = 1;
        break;
      default:
        r = 1, b = x;
        break;
    }
    // Pastel: mixed with white so that every skin reads on the dark field.
    return {0.35f + 0.65f * r, 0.35f + 0.65f * g, 0.35f + 0.65f * b, 1.0f};
  }
};

// The spans borrow the window's lists without copying them, so the view is meant for immediate
// use: changing those lists or destroying the window invalidates it.
BoardView BoardView::Of(const GameWnd& wnd, double time, bool warning, const Guidelines* guide) {
  BoardView v;
  v.blocks = wnd.blocks.blocks_list;
  v.balls = wnd._ballmgr.balls;
  const std::vector<Ball*>& lasts = wnd._ballmgr.lasts;
  // Entries before lastsHead are skipped: with five entries and a head of 2, the last three are
  // shown. The clamp is needed because subspan with an offset beyond the size is undefined; a head
  // past the end gives an empty list.
  v.landed = std::span<Ball* const>(lasts).subspan(std::min(wnd._ballmgr.lastsHead, lasts.size()));
  v.guide = guide;
  v.wallHits = wnd.wallMgr.flashes;
  v.warning = warning;
  v.time = time;
  v.ballSkin = MyData::inst != nullptr ? MyData::inst->curBallIndex() : MyData::_DefultBallIndex;
  v.effects = &wnd.Effects();
  return v;
}

BoardPainter::BoardPainter() : pics_(std::make_unique<Pictures>()) {
  // Every tile of the board and below it: a warm frame allocates nothing.
  drawnBricks_.reserve(tiles_.size());
  nextBricks_.reserve(tiles_.size());
  changedCells_.reserve(2 * tiles_.size());
}
BoardPainter::~BoardPainter() = default;

void BoardPainter::EnsureScale(float scale) {
  gui::UIPackage* package = gui::UIPackage::GetByName("Game");
  const bool colourBlind = AccessSettings::Get().colourBlind();
  if (scale == scale_ && package == pics_->package && colourBlind == pics_->colourBlind && field_)
    return;
  scale_ = scale;
  pics_ = std::make_unique<Pictures>();
  pics_->package = package;
  pics_->scale = scale;
  pics_->colourBlind = colourBlind;
  pics_->MakeDigits();
  pics_->MakeDots();
  field_.reset();
  bricks_.reset();
  frame_.reset();
  bricksWhole_ = false;
  BuildField();
  bricks_ = MakePicture(kWidth, kHeight, scale);
  frame_ = MakePicture(kWidth, kHeight, scale);
  for (Image* img : {bricks_.get(), frame_.get()}) {
    if (img) img->canvas().Translate(-kLeft, -kTop);
  }
  drawn_ = false;
}

void BoardPainter::BuildField() {
  ++stats_.fieldBuilds;
  field_ = MakePicture(kWidth, kHeight, scale_);
  if (!field_) return;
  Canvas& c = field_->canvas();
  c.Translate(-kLeft, -kTop);
  // Tiles count leftwards and upwards from the bottom-right corner of the grid, so tile (0, 0) is
  // the bottom-right cell and x = 1 lies one cell to its left.
  constexpr int kAnchorX = GameLayout::offx + GameLayout::width;
  constexpr int kAnchorY = GameLayout::height;
  c.FillRect(10, 0, 620, static_cast<float>(kAnchorY), kField);
  for (int y = 0; y < GameLayout::MaxLine; ++y) {
    for (int x = 0; x < GameLayout::row; ++x) {
      // A tile's anchor is the bottom-right corner of its cell.
      const float ax = static_cast<float>(kAnchorX - GameLayout::PX * x);
      const float ay = static_cast<float>(kAnchorY - GameLayout::PX * y);
      c.FillRect(ax - kPx, ay - kPx, kPx, kPx, (x + y) % 2 == 0 ? kTileLight : kTileDark);
    }
  }
  const float left = static_cast<float>(kAnchorX - GameLayout::PX * GameLayout::row);
  // The loop includes the upper bound because a grid of n cells needs n + 1 lines to be closed on
  // both sides.
  for (int x = 0; x <= GameLayout::row; ++x) {
    const float gx = static_cast<float>(kAnchorX - GameLayout::PX * x);
    c.DrawLine({gx, 0}, {gx, static_cast<float>(kAnchorY)}, 1.0f, kGridLine);
  }
  for (int y = 0; y <= GameLayout::MaxLine; ++y) {
    const float gy = static_cast<float>(kAnchorY - GameLayout::PX * y);
    c.DrawLine({left, gy}, {static_cast<float>(kAnchorX), gy}, 1.0f, kGridLine);
  }
  for (const GameLayout::WallData& wall : GameLayout::kWalls) {
    const engine::Vector2 corners[4] = {wall.p1, wall.p2, wall.p3, wall.p4};
    c.FillPolygon(corners, 4, wall.isBottom ? kBottomWall : kWall);
  }
}

BoardPainter::Signature BoardPainter::Sign(float scale, const BoardView& view) const {
  Signature s;
  s.scale = scale;
  std::uint64_t b = 1469598103934665603ull;
  for (const BlockBase* block : view.blocks) {
    if (block == nullptr || !block->box.visible) continue;
    Mix(b, static_cast<std::uint64_t>(static_cast<std::uint16_t>(block->index)));
    Mix(b, static_cast<std::uint64_t>(static_cast<int>(block->_Type()) + 64));
    Mix(b, static_cast<std::uint64_t>(block->box.colorPage));
    MixF(b, block->box.pos.x);
    MixF(b, block->box.pos.y);
    for (char ch : block->box.Title()) Mix(b, static_cast<std::uint64_t>(ch));
    Mix(b, static_cast<std::uint64_t>(std::lround(HitStep(*block, view.time) * 16.0f)));
  }
  s.bricks = b;
  std::uint64_t f = b;
  Mix(f, static_cast<std::uint64_t>(view.ballSkin + 2));
  for (std::span<Ball* const> list : {view.balls, view.landed}) {
    for (const Ball* ball : list) {
      if (ball == nullptr || !ball->box.visible) continue;
      MixF(f, ball->box.pos.x);
      MixF(f, ball->box.pos.y);
      Mix(f, static_cast<std::uint64_t>(ball->radius()) * 4 + (ball->_Wudi.shown ? 1 : 0) +
                 (ball->_Taotaobuff.shown ? 2 : 0));
    }
  }
  if (view.guide != nullptr) {
    Mix(f, view.guide->golden() ? 7 : 5);
    for (const Guidelines::Dot& dot : view.guide->Dots()) {
      if (!dot.visible) continue;
      MixF(f, dot.pos.x);
      MixF(f, dot.pos.y);
    }
    const Ball& marker = view.guide->Marker();
    if (marker.box.visible) {
      MixF(f, marker.box.pos.x);
      MixF(f, marker.box.pos.y);
    }
  }
  for (int i = 0; i < 4; ++i) {
    Mix(f, static_cast<std::uint64_t>(std::lround(FlashAlpha(i, view.time) * 32.0f)));
  }
  Mix(f, view.warning ? static_cast<std::uint64_t>(std::lround(WarningAlpha(view.time) * 32.0f)) + 1
                      : 0);
  const AccessSettings& access = AccessSettings::Get();
  Mix(f, (access.contrastAim() ? 1u : 0u) + (access.reducedMotion() ? 2u : 0u));
  s.frame = f;
  return s;
}

bool BoardPainter::Changed(const Canvas& canvas, const BoardView& view) const {
  // Hit counters are compared directly because this const method does not start flashes; a new hit
  // is not yet visible in FlashAlpha and so not in the signature.
  if (!drawn_ || view.wallHits != seenHits_) return true;
  // Live effects move all the time, so they always ask for a redraw. effectsShown_ asks for one
  // more after the last effect ends, which wipes it off the canvas.
  if (effectsShown_ || (view.effects != nullptr && view.effects->Live() > 0)) return true;
  const Signature s = Sign(DeviceScale(canvas), view);
  return s.scale != last_.scale || s.frame != last_.frame;
}

bool BoardPainter::Changed(const BoardView& view) const {
  if (!drawn_ || view.wallHits != seenHits_) return true;
  if (effectsShown_ || (view.effects != nullptr && view.effects->Live() > 0)) return true;
  // Comparing at the stored scale works because the frame hash does not contain the scale.
  return Sign(last_.scale, view).frame != last_.frame;
}

// Compares the running hit counts with those seen last. Must run before Sign, so that a flash
// starting now is already part of this frame's signature.
void BoardPainter::TrackFlashes(const BoardView& view) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (!drawn_) seenHits_[i] = view.wallHits[i];  // hits before the first frame do not flash
    if (view.wallHits[i] == seenHits_[i]) continue;
    // The count is taken over even when a flash is still showing, so that hit is used up and does
    // not start a late flash afterwards.
    seenHits_[i] = view.wallHits[i];
    // A flash that is still showing is not restarted.
    if (FlashAlpha(static_cast<int>(i), view.time) <= 0.0f) flashStart_[i] = view.time;
  }
}

// Falls linearly from 1 to 0 over kFlashSeconds: 0.1 s after the start it is about 0.67. A
// negative start means no flash yet, and a time before the start also gives 0.
float BoardPainter::FlashAlpha(int wall, double time) const {
  const double start = flashStart_[static_cast<std::size_t>(wall)];
  if (start < 0.0) return 0.0f;
  const double t = time - start;
  if (t < 0.0 || t >= kFlashSeconds) return 0.0f;
  return 1.0f - static_cast<float>(t / kFlashSeconds);
}

// Remembers block and title for each tile, and takes a changed title on the same block as a hit.
// Unlike a wall flash, a further hit restarts the highlight.
void BoardPainter::TrackHits(const BoardView& view) {
  for (const BlockBase* block : view.blocks) {
    if (block == nullptr) continue;
    const int slot = block->index - kLowestTile;
    // Index -27 maps to slot 0 and 98 to slot 125. Blocks outside this range are still drawn but
    // do not light up, since HitAlpha returns 0 for them.
    if (slot < 0 || slot >= static_cast<int>(tiles_.size())) continue;
    TileState& tile = tiles_[static_cast<std::size_t>(slot)];
    if (tile.block != block) {
      // A block arrived (laid out, moved down, or a new one): no hit.
      tile.block = block;
      tile.title = block->box.title;
      tile.hitStart = -1.0;
    } else if (tile.title != block->box.title) {
      tile.title = block->box.title;
      // Before the first frame on a set of layers the new title is noted without lighting the
      // brick.
      if (drawn_) tile.hitStart = view.time;
    }
  }
}

float BoardPainter::HitAlpha(const BlockBase& block, double time) const {
  const int slot = block.index - kLowestTile;
  if (slot < 0 || slot >= static_cast<int>(tiles_.size())) return 0.0f;
  const TileState& tile = tiles_[static_cast<std::size_t>(slot)];
  // The highlight belongs to the block and not to the tile, so a block that has just taken over
  // the tile does not inherit it. The stored pointer is compared here and not read through, as the
  // block may be gone.
  if (tile.block != &block || tile.hitStart < 0.0) return 0.0f;
  const double t = time - tile.hitStart;
  if (t < 0.0 || t >= kHitSeconds) return 0.0f;
  return 1.0f - static_cast<float>(t / kHitSeconds);
}

float BoardPainter::WarningAlpha(double time) const {
  if (AccessSettings::Get().reducedMotion()) return 0.5f;  // steady: no pulse
  // A slow pulse, once a second.
  const double phase = time - std::floor(time);
  return 0.35f + 0.25f * static_cast<float>(std::sin(phase * 2.0 * M_PI));
}

void BoardPainter::Draw(Canvas& canvas, const BoardView& view) {
  ++stats_.framesDrawn;
  const float scale = DeviceScale(canvas);
  // Has to come first: it can clear drawn_, which both Track methods and the brick test below
  // depend on.
  EnsureScale(scale);
  TrackFlashes(view);
  TrackHits(view);
  // DrawBlock gets no view, so it reads the time for the hit highlight from here. It must match
  // the time passed to Sign, or the drawn fade would differ from the hashed one.
  now_ = view.time;
  const Signature sig = Sign(scale, view);
  bool bricksChanged = false;
  if (!drawn_ || sig.bricks != last_.bricks) {
    BuildBricks(view);
    bricksChanged = true;
  }
  // A brick rebuild forces a new frame, because the frame holds its own copy of the brick layer.
  if (bricksChanged || sig.frame != last_.frame) BuildFrame(view);
  if (frame_) canvas.DrawImage(*frame_, kLeft, kTop, kWidth, kHeight);
  effectsShown_ = view.effects != nullptr && view.effects->Live() > 0;
  // Drawn on the target and not into frame_, so moving effects do not make the cached layers
  // rebuild.
  if (effectsShown_) DrawEffects(canvas, *view.effects, view.time);
  last_ = sig;
  drawn_ = true;
}

void BoardPainter::BuildBricks(const BoardView& view) {
  nextBricks_.clear();
  for (const BlockBase* block : view.blocks) {
    if (block == nullptr || !block->box.visible || PictureIndex(block->_Type()) < 0) continue;
    nextBricks_.push_back({block->box.pos - engine::Vector2{kPx, kPx}, BrickLook(*block), block});
  }
  ++stats_.brickBuilds;
  if (!bricksWhole_ || !RedrawChangedCells()) {
    if (!bricks_) return;
    Canvas& c = bricks_->canvas();
    c.Clear(Color::Transparent());
    if (field_) c.DrawImage(*field_, kLeft, kTop, kWidth, kHeight);
    for (const DrawnBrick& brick : nextBricks_) DrawBlock(c, *brick.block);
  }
  bricksWhole_ = bricks_ != nullptr;
  drawnBricks_.swap(nextBricks_);
}

bool BoardPainter::RedrawChangedCells() {
  // A cell of one brick shows only the field's opaque tiles and that brick, so a changed cell is
  // drawn over by the field and the bricks that reach into it, clipped to whole device pixels
  // round it: the same pixels as a whole build. Past a handful of cells a whole build is cheaper.
  constexpr std::size_t kMostCells = 12;
  changedCells_.clear();
  auto listChanges = [&](const std::vector<DrawnBrick>& from, const std::vector<DrawnBrick>& in) {
    for (const DrawnBrick& brick : from) {
      if (std::find(in.begin(), in.end(), brick) != in.end()) continue;
      if (changedCells_.size() == kMostCells) return false;
      changedCells_.push_back(brick.topLeft);
    }
    return true;
  };
  if (!listChanges(drawnBricks_, nextBricks_) || !listChanges(nextBricks_, drawnBricks_)) {
    return false;
  }
  constexpr float kFieldLeft = GameLayout::offx;
  constexpr float kFieldRight = GameLayout::offx + GameLayout::width;
  constexpr float kFieldBottom = GameLayout::height;
  for (engine::Vector2 at : changedCells_) {
    if (at.x < kFieldLeft || at.x + kPx > kFieldRight || at.y < 0 || at.y + kPx > kFieldBottom) {
      return false;  // off the field's opaque tiles
    }
  }
  Canvas& c = bricks_->canvas();
  const float s = scale_;
  for (engine::Vector2 at : changedCells_) {
    // The cell widened to the device pixels it touches.
    const float x0 = std::floor((at.x - kLeft) * s) / s + kLeft;
    const float y0 = std::floor((at.y - kTop) * s) / s + kTop;
    const float x1 = std::ceil((at.x + kPx - kLeft) * s) / s + kLeft;
    const float y1 = std::ceil((at.y + kPx - kTop) * s) / s + kTop;
    c.Save();
    c.ClipRect(x0, y0, x1 - x0, y1 - y0);
    if (field_) c.DrawImage(*field_, kLeft, kTop, kWidth, kHeight);
    for (const DrawnBrick& brick : nextBricks_) {
      const bool reaches = brick.topLeft.x < x1 && brick.topLeft.x + kPx > x0 &&
                           brick.topLeft.y < y1 && brick.topLeft.y + kPx > y0;
      if (reaches) DrawBlock(c, *brick.block);
    }
    c.Restore();
    ++stats_.cellRedraws;
  }
  return true;
}

std::uint64_t BoardPainter::BrickLook(const BlockBase& block) const {
  std::uint64_t h = 1469598103934665603ull;
  Mix(h, static_cast<std::uint64_t>(static_cast<int>(block._Type()) + 64));
  Mix(h, static_cast<std::uint64_t>(block.box.colorPage));
  for (char ch : block.box.Title()) Mix(h, static_cast<std::uint64_t>(ch));
  Mix(h, static_cast<std::uint64_t>(std::lround(HitStep(block, now_) * 16.0f)));
  return h;
}

float BoardPainter::HitStep(const BlockBase& block, double time) const {
  return std::round(HitAlpha(block, time) * 16.0f) / 16.0f;
}

void BoardPainter::DrawBlock(Canvas& c, const BlockBase& block) {
  const int row = PictureIndex(block._Type());
  if (row < 0) return;
  const BlockLook look = kBlockPictures[static_cast<std::size_t>(row)].look;
  const int colour = ((block.box.colorPage % kColours) + kColours) % kColours;
  // The picture's position is the bottom-right corner of the block's cell.
  const engine::Vector2 topLeft = block.box.pos - engine::Vector2{kPx, kPx};
  if (const Image* pic = pics_->Block(row, colour)) {
    c.DrawImage(*pic, topLeft.x, topLeft.y, kPx, kPx);
  }
  if (const float hit = HitStep(block, now_); hit > 0.0f) {
    if (AccessSettings::Get().reducedMotion()) {
      // The hit still shows, as a steady outline instead of a flash.
      c.StrokeRoundedRect(topLeft.x + 3, topLeft.y + 3, kPx - 6, kPx - 6, 10, 4,
                          Color::White().WithAlpha(0.9f));
    } else {
      c.FillRoundedRect(topLeft.x + 1, topLeft.y + 1, kPx - 2, kPx - 2, 12,
                        Color::White().WithAlpha(0.45f * hit));
    }
  }
  const std::string_view title = block.box.Title();
  if (title.empty()) return;
  if (IsTriangle(look)) {
    const auto p = TriangleCorners(look);
    const engine::Vector2 centroid = (p[0] + p[1] + p[2]) / 3.0f;
    DrawNumber(c, title, topLeft + centroid, kTriangleNumberWidth);
  } else {
    DrawNumber(c, title, topLeft + engine::Vector2{kPx / 2, kPx / 2}, kNumberWidth);
  }
}

// Centres a row of equal digit cells on `centre` and scales both directions by the same factor.
// With cells 20 wide, four digits need 80; a limit of 60 gives k = 0.75 and cells of 15. The
// number is never enlarged.
void BoardPainter::DrawNumber(Canvas& c, std::string_view digits, engine::Vector2 centre,
                              float maxWidth) {
  const Pictures& p = *pics_;
  const float total = p.digitW * static_cast<float>(digits.size());
  // Long numbers shrink to stay inside the block.
  const float k = total > maxWidth ? maxWidth / total : 1.0f;
  const float w = p.digitW * k;
  const float h = p.digitH * k;
  float x = centre.x - total * k * 0.5f;
  const float y = centre.y - h * 0.5f;
  for (char ch : digits) {
    // Other characters draw nothing but still take up a cell, so the digits after them keep their
    // places.
    if (ch >= '0' && ch <= '9') {
      if (const Image* img = p.digits[static_cast<std::size_t>(ch - '0')].get()) {
        c.DrawImage(*img, x, y, w, h);
      }
    }
    x += w;
  }
}

void BoardPainter::BuildFrame(const BoardView& view) {
  ++stats_.frameBuilds;
  if (!frame_) return;
  Canvas& c = frame_->canvas();
  c.Clear(Color::Transparent());
  if (bricks_) c.DrawImage(*bricks_, kLeft, kTop, kWidth, kHeight);
  // Invalid indices are replaced here, so that the guide's marker and the balls use the same skin.
  const int skin = MyData::IsBallIndex(view.ballSkin) ? view.ballSkin : MyData::_DefultBallIndex;
  // The order sets what covers what: the guide lies under the balls, while flashes and warning go
  // over everything.
  if (view.guide != nullptr) DrawGuide(c, *view.guide, skin);
  // Double-attack balls above the others.
  DrawBalls(c, view.balls, skin, false);
  DrawBalls(c, view.landed, skin, false);
  DrawBalls(c, view.balls, skin, true);
  DrawBalls(c, view.landed, skin, true);
  DrawFlashes(c, view);
  DrawWarning(c, view);
}

void BoardPainter::DrawBalls(Canvas& c, std::span<Ball* const> balls, int skin, bool doubles) {
  const Image* pic = pics_->Ball(skin);
  for (const Ball* ball : balls) {
    if (ball == nullptr || !ball->box.visible) continue;
    if ((ball->_AtkNum() == 2) != doubles) continue;
    const engine::Vector2 p = ball->box.pos;
    // Balls more than 100 units outside the left or right edge or above the top are left out.
    // There is no test for the lower side.
    if (p.x < -100.0f || p.x > kWidth + 100.0f || p.y < kTop - 100.0f) continue;  // parked
    const float r = static_cast<float>(ball->radius());
    if (pic != nullptr) c.DrawImage(*pic, p.x - r, p.y - r, 2 * r, 2 * r);
    if (doubles) c.StrokeEllipse(p.x, p.y, r + 2, r + 2, 2.5f, Color::Hex(0xff8c42));
    if (ball->_Wudi.shown) {
      if (const Image* ring = pics_->Ring(pics_->wudi, "wudi", Color::Hex(0xef4444))) {
        const float s = ball->_Wudi.size;
        c.DrawImage(*ring, p.x - s / 2, p.y - s / 2, s, s);
      }
    }
    if (ball->_Taotaobuff.shown) {
      if (const Image* ring = pics_->Ring(pics_->taotao, "taotaobuff", Color::Hex(0x4aa8ff))) {
        const float s = ball->_Taotaobuff.size;
        c.DrawImage(*ring, p.x - s / 2, p.y - s / 2, s, s);
      }
    }
  }
}

void BoardPainter::DrawGuide(Canvas& c, const Guidelines& guide, int skin) {
  const Image* dot = guide.golden() ? pics_->goldDot.get() : pics_->dot.get();
  if (AccessSettings::Get().contrastAim()) {
    // High contrast: a dark band joins the dots, each a large light disc with a dark rim.
    const Guidelines::Dot* last = nullptr;
    for (const Guidelines::Dot& d : guide.Dots()) {
      if (!d.visible) continue;
      if (last != nullptr) c.DrawLine(last->pos, d.pos, 8.0f, Color::Black().WithAlpha(0.85f));
      last = &d;
    }
    const Color light = guide.golden() ? Color::Hex(0xffe066) : Color::White();
    for (const Guidelines::Dot& d : guide.Dots()) {
      if (!d.visible) continue;
      c.FillCircle(d.pos.x, d.pos.y, 7.5f, light);
      c.StrokeEllipse(d.pos.x, d.pos.y, 7.5f, 7.5f, 2.5f, Color::Black());
    }
    dot = nullptr;
  }
  if (dot != nullptr) {
    for (const Guidelines::Dot& d : guide.Dots()) {
      if (d.visible) c.DrawImage(*dot, d.pos.x - 6, d.pos.y - 6, 12, 12);
    }
  }
  const Ball& marker = guide.Marker();
  if (marker.box.visible && marker.box.pos != Guidelines::O) {
    if (const Image* pic = pics_->Ball(skin)) {
      const float r = static_cast<float>(marker.radius());
      c.DrawImage(*pic, marker.box.pos.x - r, marker.box.pos.y - r, 2 * r, 2 * r, 0.6f);
    }
  }
}

void BoardPainter::DrawFlashes(Canvas& c, const BoardView& view) {
  if (AccessSettings::Get().reducedMotion()) return;  // no flashing walls
  // The visible part of each wall: left, right, top, bottom.
  static constexpr std::array<std::array<float, 4>, 4> kRects = {{
      {0, 0, GameLayout::kLeftFace, GameLayout::height},
      {GameLayout::kRightFace, 0, kDesignWidth - GameLayout::kRightFace, GameLayout::height},
      {0, -20, kDesignWidth, 20},
      {0, GameLayout::height, kDesignWidth, 60},
  }};
  for (int i = 0; i < 4; ++i) {
    const float a = FlashAlpha(i, view.time);
    if (a <= 0.0f) continue;
    const auto& r = kRects[static_cast<std::size_t>(i)];
    c.FillRect(r[0], r[1], r[2], r[3], kFlash.WithAlpha(0.85f * a));
  }
}

void BoardPainter::DrawWarning(Canvas& c, const BoardView& view) {
  if (!view.warning) return;
  const float a = WarningAlpha(view.time);
  // The lowest row, next to the launch line, glows red.
  constexpr float kLeft = GameLayout::kLeftFace;
  // Together with kLeft above, this is the inner face of a side wall. That local kLeft hides the
  // class constant of the same name, which is the edge of the painted area.
  constexpr float kRight = GameLayout::kRightFace;
  c.FillRect(kLeft, GameLayout::height - kPx, kRight - kLeft, kPx, kDanger.WithAlpha(0.25f * a));
  c.DrawLine({kLeft, GameLayout::kLaunchLine}, {kRight, GameLayout::kLaunchLine}, 4.0f,
             kDanger.WithAlpha(a));
}

namespace {

// The standard back-out easing: an ease-out that overshoots a little.
float BackOut(float t) {
  // Runs from 0 at t = 0 to 1 at t = 1, passing above 1 on the way: t = 0.5 already gives about
  // 1.09. Callers cap t at 1, after which the value stays put.
  constexpr float s = 1.70158f;
  const float u = t - 1.0f;
  return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

constexpr float kTwoPi = 6.2831853f;

constexpr Color kShard = Color::Hex(0xFFD678);
constexpr Color kBeam = Color::Hex(0x8CE6FF);
constexpr Color kBlast = Color::Hex(0xFF963C);
constexpr Color kConfetti[] = {Color::Hex(0xFF5C5C), Color::Hex(0xFFD140), Color::Hex(0x5CD678),
                               Color::Hex(0x50AAFF), Color::Hex(0xC878FF)};

}  // namespace

void BoardPainter::DrawEffects(Canvas& c, const BoardEffects& effects, double now) {
  for (int i = 0; i < effects.Live(); ++i) {
    const BoardEffect& e = effects.At(i);
    const float age = static_cast<float>(now - e.start);
    // Skips effects that have not begun or are over. What passes has 0 <= age < life, so life is
    // positive and DrawEffect can divide by it.
    if (age < 0.0f || age >= e.life) continue;
    DrawEffect(c, e, age);
  }
}

void BoardPainter::DrawEffect(Canvas& c, const BoardEffect& e, float age) {
  const float u = age / e.life;  // 0 at the start, 1 at the end
  const float fade = 1.0f - u;
  // Reduced motion: a third of the particles and no flashes; what happened still shows.
  const bool calm = AccessSettings::Get().reducedMotion();
  const int share = calm ? 3 : 1;
  switch (e.kind) {
    case PoolType::ZfxEffect:
    case PoolType::SjxEffect: {
      // Shards fly out of the broken block; a triangle's lean its way.
      const int pieces = (e.kind == PoolType::ZfxEffect ? 8 : 6) / share;
      c.StrokeEllipse(e.pos.x, e.pos.y, 20 + 30 * u, 20 + 30 * u, 3 * fade,
                      kShard.WithAlpha(0.5f * fade));
      for (int i = 0; i < pieces; ++i) {
        const float a = kTwoPi * (static_cast<float>(i) + engine::Scatter(e.seed, i)) / pieces;
        engine::Vector2 d{std::cos(a), std::sin(a)};
        if (e.kind == PoolType::SjxEffect) d = (d + e.dir * 0.8f) * 0.6f;
        const float dist =
            (20 + 40 * engine::Scatter(e.seed, i + 17)) * BackOut(std::min(1.0f, u * 1.4f));
        const float size = 9 * fade + 2;
        const engine::Vector2 p = e.pos + d * dist + engine::Vector2{0, 30 * u * u};
        c.FillRect(p.x - size / 2, p.y - size / 2, size, size, kShard.WithAlpha(fade));
      }
      break;
    }
    case PoolType::HitTxt: {
      // The step's score grows in, rises and fades.
      char digits[12];
      const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, e.value);
      if (ec != std::errc()) break;
      const float grow = BackOut(std::min(1.0f, age / 0.25f));
      const engine::Vector2 at = e.pos + engine::Vector2{15, -10 - 25 * u};
      c.Save();
      c.MultiplyAlpha(u > 0.7f ? (1.0f - u) / 0.3f : 1.0f);
      DrawNumber(c, std::string_view(digits, static_cast<std::size_t>(end - digits)), at,
                 34 * grow);
      c.Restore();
      break;
    }
    case PoolType::FireEffect: {
      // A beam along the row (dir x) or the column (dir y).
      const float half = 16 * fade + 3;
      if (e.dir.x != 0.0f) {
        c.FillRect(kLeft, e.pos.y - half, kWidth, 2 * half, kBeam.WithAlpha(0.55f * fade));
        if (!calm)
          c.FillRect(kLeft, e.pos.y - half / 3, kWidth, 2 * half / 3,
                     Color::White().WithAlpha(fade));
      } else {
        c.FillRect(e.pos.x - half, kTop, 2 * half, kHeight, kBeam.WithAlpha(0.55f * fade));
        if (!calm)
          c.FillRect(e.pos.x - half / 3, kTop, 2 * half / 3, kHeight,
                     Color::White().WithAlpha(fade));
      }
      break;
    }
    case PoolType::BomBoxEffect: {
      // A blast over the bomb's cell.
      c.FillRoundedRect(e.pos.x - 34, e.pos.y - 34, 68, 68, 12, kBlast.WithAlpha(0.7f * fade));
      c.StrokeEllipse(e.pos.x, e.pos.y, 30 + 50 * u, 30 + 50 * u, 6 * fade, kBlast.WithAlpha(fade));
      break;
    }
    case PoolType::BomEffect: {
      // The screen bomb: a flash and a ring over the whole board.
      if (!calm)
        c.FillRect(kLeft, kTop, kWidth, kHeight, Color::White().WithAlpha(0.35f * fade * fade));
      const float r = 60 + 460 * BackOut(std::min(1.0f, u * 1.2f));
      c.StrokeEllipse(e.pos.x, e.pos.y, r, r, 14 * fade, kBlast.WithAlpha(fade));
      break;
    }
    case PoolType::AddBallEffect: {
      for (int i = 0; i < 6 / share; ++i) {
        const float x = e.pos.x + (engine::Scatter(e.seed, i) - 0.5f) * 40;
        const float y = e.pos.y - 50 * u * (0.6f + engine::Scatter(e.seed, i + 9));
        c.FillCircle(x, y, 4 * fade + 1, Color::Hex(0x78FFA0).WithAlpha(fade));
      }
      break;
    }
    case PoolType::Lipao: {
      // Confetti bursts up from the top and falls over the board.
      for (int i = 0; i < 48 / share; ++i) {
        const float a = kTwoPi * engine::Scatter(e.seed, i);
        const float speed = 180 + 260 * engine::Scatter(e.seed, i + 50);
        const float x = e.pos.x + std::cos(a) * speed * age;
        const float y = e.pos.y + std::sin(a) * speed * age * 0.6f + 260 * age * age;
        const Color colour = kConfetti[i % 5];
        c.Save();
        c.Translate(x, y);
        c.Rotate(a + age * 8 * (engine::Scatter(e.seed, i + 99) - 0.5f));
        c.FillRect(-5, -3, 10, 6, colour.WithAlpha(u > 0.75f ? (1 - u) * 4 : 1.0f));
        c.Restore();
      }
      break;
    }
    case PoolType::Firework: {
      // Three bursts, one after another, their sparks falling as they fade.
      for (int b = 0; b < 3; ++b) {
        const float t = age - 0.45f * static_cast<float>(b);
        if (t < 0.0f || t > 1.3f) continue;
        const float v = t / 1.3f;
        const engine::Vector2 centre{110 + 420 * engine::Scatter(e.seed, b),
                                     120 + 260 * engine::Scatter(e.seed, b + 7)};
        const Color colour = kConfetti[(static_cast<std::uint32_t>(b) + e.seed) % 5u];
        const int sparks = 24 / share;
        for (int i = 0; i < sparks; ++i) {
          const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(sparks);
          const float dist = 110 * BackOut(std::min(1.0f, v * 1.6f));
          const engine::Vector2 p = centre + engine::Vector2{std::cos(a), std::sin(a)} * dist +
                                    engine::Vector2{0, 60 * v * v};
          c.FillCircle(p.x, p.y, 4.5f * (1 - v) + 1, colour.WithAlpha(1 - v));
        }
      }
      break;
    }
    default:
      break;
  }
}
