#pragma once
// The rivals of the local games service: a seeded field of believable names and scores for a
// leaderboard, spread around a centre value (the player's score, or a typical one), so that
// there is always someone just above and just below the player.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct Rival {
  std::string id;    // "rival-<n>"
  std::string name;  // a player's name as people choose them
  std::int64_t value = 0;
};

// `count` rivals for `board`. The same seed, board, centre and count give the same field.
// Draws from the engine's generator and puts its state back afterwards, so the game's own
// sequence of draws is not changed.
std::vector<Rival> MakeRivalField(std::uint64_t seed, std::string_view board, std::int64_t centre,
                                  int count);

}  // namespace services
