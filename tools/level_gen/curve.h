#pragma once
// The difficulty curve of the level set, as the level designers write it in curve.json:
// anchors of a few figures at chosen levels (interpolated between them), a ten-level rhythm
// of harder and easier levels, and the special block kinds with the level at which each is
// taught and how often it turns up once taught.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CurvePoint {
  int level = 1;
  double rows = 3;       // block rows of the level
  double fill = 0.5;     // share of a row's nine tiles holding a block
  double hp = 1;         // mean number of a block in the lowest row
  double hpRise = 0;     // extra share of hp per row further up
  double balls = 3;      // starting balls
  double start = 5;      // lowest row holding blocks
  double minRounds = 1;  // rounds the bot should need at least (past level 3)
};

struct SpecialKind {
  std::string name;
  std::vector<int> codes;  // block codes of the kind (one is drawn per block)
  int teach = 1;           // first teaching level
  double mix = 0;          // share of blocks of this kind once it has been taught
};

struct Curve {
  std::uint64_t seed = 1;
  int levels = 500;
  std::vector<CurvePoint> anchors;  // by ascending level
  std::vector<double> rhythm;       // multiplier of hp by level % size (level 1 is entry 1)
  int teachLevels = 3;              // teaching levels of each kind
  int teachCount = 4;               // blocks of the kind in a teaching level
  std::vector<SpecialKind> specials;

  // The figures at `level`, interpolated between the anchors (held flat past both ends).
  CurvePoint At(int level) const;
  // The hp multiplier of the rhythm at `level`.
  double Rhythm(int level) const;
};

// Reads a curve from its JSON text; nullopt, with the reason in `error`, for a text that is
// not a curve (missing anchors, anchors out of order, figures out of range).
std::optional<Curve> ParseCurve(const std::string& text, std::string& error);
