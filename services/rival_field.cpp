/*
 * Builds a field of made-up players from a seed. MakeRivalField mixes the seed with the board
 * name, opens one random stream on the result and draws each rival's name and then its value from
 * it. Changing a list's length or the number of draws for one rival can therefore alter the rivals
 * after it. The field is in order of creation, not of value, and names may repeat while ids do
 * not.
 */
#include "services/rival_field.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/random.h"

namespace services {
namespace {

// The length is written out, so removing a name without lowering it would leave a null pointer for
// Pick to return.
constexpr std::array<const char*, 40> kFirstNames = {
    "Mira",  "Kenji", "Lukas", "Ana",    "Omar", "Yuki", "Sofia", "Ivan",  "Chloé", "Mateo",
    "Aisha", "Jin",   "Noah",  "Elif",   "Ravi", "Lena", "Tomás", "Hana",  "Felix", "Zara",
    "Diego", "Nora",  "Arjun", "Maya",   "Leo",  "Inès", "Kofi",  "Sana",  "Emil",  "Lucía",
    "Minh",  "Freya", "小明",  "さくら", "민준", "Олег", "Amira", "Bruno", "Tariq", "Wen"};
constexpr std::array<const char*, 14> kWords = {"Brick", "Bounce", "Ball",  "Nine",   "Combo",
                                                "Aim",   "Block",  "Pixel", "Star",   "Volley",
                                                "Tile",  "Comet",  "Lucky", "Rebound"};
constexpr std::array<const char*, 12> kTitles = {"Master", "Queen", "King", "Fox",
                                                 "Wizard", "Hero",  "Ace",  "Ninja",
                                                 "Pro",    "Storm", "Cat",  "Owl"};

template <std::size_t N>
const char* Pick(engine::RandomStream& random, const std::array<const char*, N>& list) {
  // Needs Range to leave out its upper bound, since index N lies past the end.
  return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(N)))];
}

std::string Digits(engine::RandomStream& random) {
  return std::to_string(random.Range(1, 100));
}

std::string MakeName(engine::RandomStream& random) {
  switch (random.Range(0, 6)) {
    case 0:
      return Pick(random, kFirstNames);
    case 1:
      return std::string(Pick(random, kFirstNames)) + Digits(random);
    case 2:
      return std::string(Pick(random, kWords)) + Pick(random, kTitles);
    case 3:
      return std::string(Pick(random, kWords)) + Pick(random, kTitles) + Digits(random);
    case 4: {
      const char initial = static_cast<char>('A' + random.Range(0, 26));
      return std::string(Pick(random, kFirstNames)) + "_" + initial;
    }
    default:
      return std::string(Pick(random, kFirstNames)) + Pick(random, kTitles);
  }
}

// A standard normal draw (Box-Muller) from two uniform draws.
double Gauss(engine::RandomStream& random) {
  // The logarithm of zero is infinite; the floor of 1e-9 keeps a draw within about 6.4 standard
  // deviations.
  const double u1 = std::max(1e-9, static_cast<double>(random.Value()));
  const double u2 = static_cast<double>(random.Value());
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

std::uint64_t Mix(std::uint64_t seed, std::string_view board) {
  std::uint64_t h = seed ^ 0x9E3779B97F4A7C15ull;
  for (unsigned char c : board) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

}  // namespace

std::vector<Rival> MakeRivalField(std::uint64_t seed, std::string_view board, std::int64_t centre,
                                  int count) {
  // A stream of its own: the same field for the same seed and board, and no draw taken from
  // the game's.
  engine::RandomStream random(Mix(seed, board));
  // The floor of 10 keeps some spread when the centre is zero. For a centre of 1000, near rivals
  // get 700 to 1300, and a wide one at plus or minus one standard deviation gets about 2460 or
  // 407.
  const double middle = static_cast<double>(std::max<std::int64_t>(centre, 10));
  std::vector<Rival> field;
  // A negative count would turn into a huge size here; the loop then adds nothing.
  field.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    Rival r;
    r.id = "rival-" + std::to_string(i + 1);
    r.name = MakeName(random);
    // Two in five close to the centre, the rest spread wide: a crowd near the player, a few
    // far ahead and many behind.
    const double value = random.Range(0, 5) < 2
                             ? middle * (1.0 + 0.3 * (2.0 * random.Value() - 1.0))
                             : middle * std::exp(0.9 * Gauss(random));
    r.value = std::max<std::int64_t>(1, std::llround(value));
    field.push_back(std::move(r));
  }
  return field;
}

}  // namespace services
