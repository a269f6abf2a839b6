#pragma once
// The difficulty curve of a level set as a picture: per band of levels, the first-try win rate
// of the player model, its win rate with tools and continues, and the exact bot's, as lines
// over the levels, with the targets drawn as dashed lines.
#include <string>
#include <vector>

struct CurveBand {
  int from = 0, to = 0;   // levels
  double firstTry = 0.0;  // shares, 0..1
  double helped = 0.0;
  double bot = 0.0;
};

struct CurveLevel {
  int level = 0;
  double firstTry = 0.0;
};

// Writes the PNG; false when it could not be written.
bool DrawCurvePng(const std::string& path, const std::vector<CurveBand>& bands,
                  const std::vector<CurveLevel>& levels, const std::string& title);
