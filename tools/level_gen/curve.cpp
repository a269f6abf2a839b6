/*
 * Turns the designers' JSON text into a Curve and answers what the figures are at a given level.
 * ParseCurve checks the anchors as it reads them, and At relies on the strictly rising order it
 * enforces. Rhythm is a separate multiplier that At does not apply, so callers combine the two
 * themselves.
 */
#include "tools/level_gen/curve.h"

#include <nlohmann/json.hpp>

CurvePoint Curve::At(int level) const {
  if (anchors.empty()) return {};
  // Outside the anchors the end anchor is returned whole, so its level field is the anchor's, not
  // the one asked for.
  if (level <= anchors.front().level) return anchors.front();
  for (std::size_t i = 1; i < anchors.size(); ++i) {
    const CurvePoint& a = anchors[i - 1];
    const CurvePoint& b = anchors[i];
    if (level > b.level) continue;
    // Rising anchors keep the divisor above zero. Between hp 2 at level 10 and hp 6 at level 20,
    // level 15 gives t 0.5 and hp 4.
    const double t = static_cast<double>(level - a.level) / static_cast<double>(b.level - a.level);
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    CurvePoint p;
    p.level = level;
    p.rows = mix(a.rows, b.rows);
    p.fill = mix(a.fill, b.fill);
    p.hp = mix(a.hp, b.hp);
    p.hpRise = mix(a.hpRise, b.hpRise);
    p.balls = mix(a.balls, b.balls);
    p.start = mix(a.start, b.start);
    p.minRounds = mix(a.minRounds, b.minRounds);
    return p;
  }
  return anchors.back();
}

double Curve::Rhythm(int level) const {
  if (rhythm.empty()) return 1.0;
  // With ten entries, level 20 uses entry 0 and level 21 entry 1.
  return rhythm[static_cast<std::size_t>(level) % rhythm.size()];
}

std::optional<Curve> ParseCurve(const std::string& text, std::string& error) {
  // With exceptions off, bad JSON gives a discarded value instead of throwing.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  Curve c;
  // at() throws on a missing key and value() falls back to its default, but both throw on a wrong
  // type; the catch turns that into error.
  try {
    c.seed = j.value("seed", std::uint64_t{1});
    c.levels = j.value("levels", 500);
    c.teachLevels = j.value("teachLevels", 3);
    c.teachCount = j.value("teachCount", 4);
    for (const auto& a : j.at("anchors")) {
      CurvePoint p;
      p.level = a.at("level").get<int>();
      p.rows = a.at("rows").get<double>();
      p.fill = a.at("fill").get<double>();
      p.hp = a.at("hp").get<double>();
      p.hpRise = a.value("hpRise", 0.0);
      p.balls = a.at("balls").get<double>();
      p.start = a.value("start", 5.0);
      p.minRounds = a.value("minRounds", 1.0);
      if (!c.anchors.empty() && p.level <= c.anchors.back().level) {
        error = "anchors must come in rising level order";
        return std::nullopt;
      }
      // Ball counts are stored as bytes, hence the limit of 255.
      if (p.rows < 1 || p.fill <= 0 || p.fill > 1 || p.hp < 1 || p.balls < 1 || p.balls > 255 ||
          p.start < 1 || p.start > 9) {
        error = "anchor at level " + std::to_string(p.level) + " has a figure out of range";
        return std::nullopt;
      }
      c.anchors.push_back(p);
    }
    if (j.contains("rhythm")) c.rhythm = j.at("rhythm").get<std::vector<double>>();
    if (j.contains("specials")) {
      for (const auto& s : j.at("specials")) {
        SpecialKind k;
        k.name = s.value("name", std::string{});
        k.codes = s.at("codes").get<std::vector<int>>();
        k.teach = s.at("teach").get<int>();
        k.mix = s.value("mix", 0.0);
        // The layout code takes an index modulo the number of codes, so an empty list would divide
        // by zero.
        if (k.codes.empty()) {
          error = "special kind \"" + k.name + "\" has no codes";
          return std::nullopt;
        }
        c.specials.push_back(k);
      }
    }
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  if (c.anchors.empty() || c.levels < 1) {
    error = "a curve needs anchors and a level count";
    return std::nullopt;
  }
  return c;
}
