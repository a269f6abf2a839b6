#pragma once
// One game played from the command line: it starts a level (or the endless mode) on the game
// screen, lets the autoplay bot or a replay file aim every round through the same touches as
// the mouse, records the aims when asked, and writes one JSON line when the game ends:
//   {"mode":"level","level":N,"result":"won","stars":3,"score":S,"rounds":R,"ticks":T}
// With the same flags, seed and data folder the line is the same every time. With `trace` it
// also writes, for tests and tools that drive the game from outside,
//   {"event":"ready","round":R,"rows":D,"score":S,"balls":B,"board":[[tile,code,hp],...]}
// each time the game starts waiting for an aim (hp 0 for blocks without hit points), and
//   {"event":"launch","round":R,"dir":[x,y]}
// at each launch.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene.h"
#include "engine/vector2.h"
#include "session/player_model.h"

class GameWnd;
class AutoAim;

struct PlayOptions {
  int level = 1;              // level mode: the level to start
  bool endless = false;       // the endless mode instead
  bool autoplay = false;      // the bot aims every round
  std::optional<int> rounds;  // stop after this many rounds
  std::uint64_t seed = 0;     // the seed the run uses (written to a record file)
  std::string recordFile;     // write the aims here
  std::string replayFile;     // aim from this file
  bool stopAtGameEnd = true;  // false: a window keeps playing the next game
  bool trace = false;         // write a trace line at each wait for an aim and each launch
  // A model of a person aims, presses tools and takes continues (see session/player_model.h).
  std::optional<PlayerOptions> player;
  // An outside player answers each wait on standard input (see session/stdin_player.h).
  bool outsidePlayer = false;
};

// The aims of one game as a small text file:
//   ninefold-aims 1
//   mode level            (or endless)
//   level 5
//   seed 42
//   player bot            (or touch: who aimed)
//   saved <key> <text>    endless: one stored value of the saved game the game resumed
//   aim <tick> <x> <y>    one line per round: the touch in board units, sent at that tick
//   use <tick> <input>    a tool or the level-start video used at that tick: bomb, moreballs,
//                         clearrow, shield, undo, drop, video
//   choice <tick> <name>  the player's choice in a window: continue or buyback go on with a
//                         lost game; next, replay or home leave it
//   end <tick>            the tick at which the game ended or was stopped
// Files written before tools and choices were recorded have no "use" or "choice" lines and
// replay as they did.
struct AimRecord {
  struct Aim {
    std::int64_t tick = 0;
    engine::Vector2 touch;
  };
  bool endless = false;
  int level = 1;
  std::uint64_t seed = 0;
  bool bot = false;  // the autoplay bot aimed
  // The endless save the game started from (stored key and text); empty: a new game.
  std::vector<std::pair<std::string, std::string>> saved;
  std::vector<Aim> aims;
  // The other inputs of the game, in order (GameWnd::Input values).
  struct Use {
    std::int64_t tick = 0;
    int input = 0;
  };
  std::vector<Use> uses;
  // The choices in windows, in order (GameWnd::Choice values).
  std::vector<Use> choices;
  std::optional<std::int64_t> end;

  // The file's name of an input (GameWnd::Input value), and back (-1: none).
  static const char* InputName(int input);
  static int InputFrom(const std::string& name);
  // The same for choices (GameWnd::Choice values).
  static const char* ChoiceName(int choice);
  static int ChoiceFrom(const std::string& name);

  std::string Write() const;
  // False (and `error` set to one line) for text that is not such a file.
  static bool Parse(const std::string& text, AimRecord& out, std::string& error);
};

class PlaySession : public engine::Component {
 public:
  static inline PlaySession* inst = nullptr;

  explicit PlaySession(PlayOptions options);
  ~PlaySession() override;

  // Makes the game screen (when none exists) and starts the game.
  void Start() override;
  // After the game screen's tick: notes launches, decides the bot's aim, ends the game.
  void FixedUpdate() override;
  // Each drawn frame: the game screen's frame update, until a main screen passes it on.
  void Update() override;
  // The run is over (tick limit, window closed): a game still running is reported stopped.
  void Finish();

  // The stored keys of the endless save, in the order a record lists them.
  static const std::vector<std::string>& SavedGameKeys();

  // The seed a replay file was recorded with; the run must be seeded with it before anything
  // draws a random number. None for a file that cannot be read.
  static std::optional<std::uint64_t> ReplaySeed(const std::string& path);

  // The game screen reports each input the player used (a GameWnd::Input) and each choice
  // made in the windows it opened (a GameWnd::Choice); a recording session notes them, a
  // replay acts on the choices. Nothing happens without a running session.
  static void OnInput(int input);
  static void OnChoice(int choice);

  // Destroys the game screen this session made (before the interface root goes).
  void CloseGame();

  // True once the game ended and the run should stop.
  bool Done() const { return done_; }
  // Result lines written so far.
  const std::vector<std::string>& Lines() const { return lines_; }
  // Where result lines go (default: standard output).
  std::function<void(const std::string&)> output;
  // Where an outside player's lines come from (default: standard input); none at its end.
  std::function<std::optional<std::string>()> readLine;
  // Where the errors about an outside player's lines go (default: standard error).
  std::function<void(const std::string&)> errorLine;

  // Why the game could not be played or its record written (empty: no problem).
  const std::string& Error() const { return error_; }

 private:
  void ResumeRecordedSave();
  void BeginGame();
  // Ends the game with its line; `tick` the tick it ended at (default: now).
  void EndGame(const char* result, std::optional<std::int64_t> tick = std::nullopt);
  // A lost game: ended, or (in a window that keeps playing) kept open for the player's choice;
  // a replay goes on as the recorded choice did.
  void Lost(GameWnd& wnd, std::int64_t tick);
  // A cleared board: a game the player played keeps its result in the profile as a game
  // started from the level map does (stars, their coins and task progress, the next level)
  // before its line is written; the bot's games and replays keep none.
  void Won(std::int64_t tick);
  bool KeepsResult() const;
  bool WinKept() const;
  void KeepWin();
  void Aim(GameWnd& wnd, std::int64_t tick);
  void SendAim(GameWnd& wnd, engine::Vector2 boardTouch);
  bool WaitsForAim(const GameWnd& wnd) const;
  void Trace(const GameWnd& wnd);
  std::string ReadyLine(const GameWnd& wnd) const;
  // Presses a tool's button as a person does; false when the game did not take it.
  bool PressTool(GameWnd& wnd, int input);
  // The player pays for the continue offered after this loss and plays on; false when the
  // coins do not suffice.
  bool PayContinue(GameWnd& wnd);
  int ContinuePrice(GameWnd& wnd);
  // The outside player's turn at a wait for an aim, and after a loss.
  void AskOutside(GameWnd& wnd);
  void AskOutsideAfterLoss(GameWnd& wnd, std::int64_t tick);

  PlayOptions options_;
  std::unique_ptr<GameWnd> ownedWnd_;
  std::unique_ptr<AutoAim> bot_;
  std::unique_ptr<PlayerModel> player_;
  AimRecord record_;
  AimRecord replay_;
  std::size_t replayNext_ = 0;
  std::size_t replayUse_ = 0;
  std::size_t replayChoice_ = 0;
  // A lost game waits for the player's choice in a window (continue, buy back or leave it).
  bool pendingLoss_ = false;
  std::int64_t lossTick_ = 0;
  // A won game waits until its result is kept (a window's result screen keeps it).
  bool pendingWin_ = false;
  std::int64_t winTick_ = 0;
  std::vector<std::string> lines_;
  std::string error_;
  int seenLaunches_ = 0;
  bool tracedWait_ = false;
  int tracedLaunches_ = 0;
  bool mainHidden_ = false;
  bool running_ = false;
  bool done_ = false;
};
