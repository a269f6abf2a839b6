#pragma once
// The board painter: draws the game screen's board container onto a canvas, in board units at
// the canvas's current transform: the field, the tile grid and the walls, the bricks with their
// numbers and colours by hit points, the special blocks, the balls with their rings, the aim
// guide's dots and marker, the walls' hit flashes and the danger warning near the launch line.
//
// Pictures (bricks, ball skins, rings) come from the interface package "Game" when it is
// loaded (copied at the canvas's scale), else from shapes rasterised here; numbers are composited
// from digit pictures rasterised once. What does not move is cached: the field layer is drawn once,
// the brick layer again only when a block changed, and a frame in which nothing changed is a single
// copy.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/vector2.h"

namespace engine {
class Canvas;
class Image;
}  // namespace engine

class Ball;
class BlockBase;
class BoardEffects;
struct BoardEffect;
class GameWnd;
class Guidelines;

// What one frame of the board shows; the painter only reads it.
struct BoardView {
  std::span<BlockBase* const> blocks;     // the blocks on the board
  std::span<Ball* const> balls;           // balls not landed this round (between rounds: all)
  std::span<Ball* const> landed;          // balls landed this round
  const Guidelines* guide = nullptr;      // the aim guide, when one is shown
  std::array<int, 4> wallHits{};          // hit flashes started per wall so far (left, right, top,
                                          // bottom); a change starts a flash
  bool warning = false;                   // the danger warning is up
  double time = 0.0;                      // seconds of game time, for the flashes and the warning
  int ballSkin = -1;                      // skin index of the balls (-1: the default skin)
  const BoardEffects* effects = nullptr;  // the effects drawn over the board

  // The board of a game screen.
  static BoardView Of(const GameWnd& wnd, double time, bool warning,
                      const Guidelines* guide = nullptr);
};

class BoardPainter {
 public:
  // The painted area in board units: the play field with the top wall above it and the
  // bottom wall below the launch line.
  static constexpr float kLeft = 0.0f;
  static constexpr float kTop = -20.0f;
  static constexpr float kWidth = 640.0f;
  static constexpr float kHeight = 828.0f;
  static constexpr float kFlashSeconds = 0.3f;  // a wall's hit flash
  static constexpr float kHitSeconds = 0.15f;   // a brick lights up when its number drops

  BoardPainter();
  ~BoardPainter();
  BoardPainter(const BoardPainter&) = delete;
  BoardPainter& operator=(const BoardPainter&) = delete;

  // Draws the board with the board's origin at the canvas's current (0, 0).
  void Draw(engine::Canvas& canvas, const BoardView& view);
  // True when Draw would show something else than it showed last time (or it never drew);
  // a host redraws only then.
  bool Changed(const engine::Canvas& canvas, const BoardView& view) const;
  // The same at the scale of the last drawing.
  bool Changed(const BoardView& view) const;

  // Counters of the caches, for tests and benchmarks.
  struct Stats {
    int fieldBuilds = 0;  // the field layer was rasterised
    int brickBuilds = 0;  // the brick layer was redrawn (whole, or only its changed cells)
    int cellRedraws = 0;  // cells of the brick layer redrawn alone (a brick hit, one destroyed)
    int frameBuilds = 0;  // the frame was composed again
    int framesDrawn = 0;  // Draw calls
  };
  const Stats& stats() const { return stats_; }

 private:
  struct Pictures;
  struct Signature {
    std::uint64_t bricks = 0;
    std::uint64_t frame = 0;
    float scale = 0.0f;
  };

  Signature Sign(float scale, const BoardView& view) const;
  void EnsureScale(float scale);
  void BuildField();
  void BuildBricks(const BoardView& view);
  // Redraws only the cells whose brick changed since the last build; false when that cannot
  // stand for a whole build (a first build, many changes, a brick off the field).
  bool RedrawChangedCells();
  // What one brick of the brick layer shows, to find the cells that changed.
  struct DrawnBrick {
    engine::Vector2 topLeft;
    std::uint64_t look = 0;
    const BlockBase* block = nullptr;  // valid only for the build it was listed in
    bool operator==(const DrawnBrick& o) const { return topLeft == o.topLeft && look == o.look; }
  };
  std::uint64_t BrickLook(const BlockBase& block) const;
  // A brick's hit light in the steps the brick layer is drawn in.
  float HitStep(const BlockBase& block, double time) const;
  void BuildFrame(const BoardView& view);
  void DrawBlock(engine::Canvas& c, const BlockBase& block);
  void DrawEffects(engine::Canvas& c, const BoardEffects& effects, double now);
  void DrawEffect(engine::Canvas& c, const BoardEffect& e, float age);
  void DrawNumber(engine::Canvas& c, std::string_view digits, engine::Vector2 centre,
                  float maxWidth);
  // The balls of `balls` that hit double (`doubles`) or the others.
  void DrawBalls(engine::Canvas& c, std::span<Ball* const> balls, int skin, bool doubles);
  void DrawGuide(engine::Canvas& c, const Guidelines& guide, int skin);
  void DrawFlashes(engine::Canvas& c, const BoardView& view);
  void DrawWarning(engine::Canvas& c, const BoardView& view);
  // Wall flash progress: starts flashes for walls hit since the last frame.
  void TrackFlashes(const BoardView& view);
  float FlashAlpha(int wall, double time) const;
  // Brick hits: a block whose number changed since the last frame lights up briefly.
  void TrackHits(const BoardView& view);
  float HitAlpha(const BlockBase& block, double time) const;
  float WarningAlpha(double time) const;

  std::unique_ptr<Pictures> pics_;
  std::unique_ptr<engine::Image> field_;
  std::unique_ptr<engine::Image> bricks_;
  bool bricksWhole_ = false;  // the brick layer shows drawnBricks_ (else it must be built whole)
  std::vector<DrawnBrick> drawnBricks_;        // the bricks the brick layer shows
  std::vector<DrawnBrick> nextBricks_;         // scratch: the bricks of the build being made
  std::vector<engine::Vector2> changedCells_;  // scratch: top-left corners to redraw
  std::unique_ptr<engine::Image> frame_;
  float scale_ = 0.0f;
  Signature last_{};
  bool drawn_ = false;
  bool effectsShown_ = false;  // the last frame showed effects (the next must clear them)
  std::array<int, 4> seenHits_{};
  std::array<double, 4> flashStart_{-1.0, -1.0, -1.0, -1.0};
  // What each tile showed at the last frame (tile indices -27..98, rows below the board
  // included), and when its block was last hit.
  struct TileState {
    const BlockBase* block = nullptr;
    std::array<char, 12> title{};
    double hitStart = -1.0;
  };
  static constexpr int kLowestTile = -27;
  std::array<TileState, 126> tiles_{};
  double now_ = 0.0;
  Stats stats_;
};
