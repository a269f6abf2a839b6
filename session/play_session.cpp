#include "session/play_session.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "board/game_layout.h"
#include "board/hp_block.h"
#include "engine/clock.h"
#include "engine/context.h"
#include "engine/data_folder.h"
#include "engine/input.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "progress/my_data.h"
#include "session/auto_aim.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"
#include "session/main_script.h"
#include "session/stdin_player.h"

namespace {

// Coins of a continue, times the number of the continue in the level (the continue window's).
constexpr int kContinuePrice = 100;

// Each context starts without a play session; the one built in it sets the pointer.
engine::PointerSlot<PlaySession> instSlot{PlaySession::inst};

}  // namespace

namespace {

// Shortest decimal text that reads back as the same float.
std::string FloatText(float v) {
  return engine::FloatText(v);
}

bool ReadFloat(const std::string& text, float& out) {
  return engine::ParseFloat(text, out);
}

// As ReadFloat, for whole numbers. A value too large for Int fails instead of wrapping, and an
// unsigned Int such as the seed takes no minus sign.
template <class Int>
bool ReadInt(const std::string& text, Int& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

// The header has to come first because Parse accepts nothing before it. The order among the
// settings is free, but the timed lines must keep rising ticks within their kind.
std::string AimRecord::Write() const {
  std::string text = "ninefold-aims 1\n";
  text += endless ? "mode endless\n" : "mode level\n";
  text += "level " + std::to_string(level) + "\n";
  text += "seed " + std::to_string(seed) + "\n";
  text += bot ? "player bot\n" : "player touch\n";
  for (const auto& [key, value] : saved) text += "saved " + key + " " + value + "\n";
  // Aims, inputs and choices in the order of their ticks; at one tick an input or a choice
  // comes before the aim.
  struct Line {
    std::int64_t tick;
    int rank;
    std::string text;
  };
  std::vector<Line> lines;
  for (const Use& u : uses) {
    lines.push_back({u.tick, 0, "use " + std::to_string(u.tick) + " " + InputName(u.input)});
  }
  for (const Use& c : choices) {
    lines.push_back({c.tick, 0, "choice " + std::to_string(c.tick) + " " + ChoiceName(c.input)});
  }
  for (const Aim& aim : aims) {
    lines.push_back({aim.tick, 1,
                     "aim " + std::to_string(aim.tick) + " " + FloatText(aim.touch.x) + " " +
                         FloatText(aim.touch.y)});
  }
  // The sort must be stable: equal tick and rank keep the order of insertion, so several tools
  // used at one tick stay in sequence. With a bomb and an aim both at tick 40, rank 0 puts "use 40
  // bomb" above the aim line.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
  });
  for (const Line& line : lines) text += line.text + "\n";
  // Without an end line a replay stops once its aims are used up and the game waits for another
  // one; see Aim.
  if (end) text += "end " + std::to_string(*end) + "\n";
  return text;
}

// Reads into a local record and moves it to `out` only at the end, so a failed parse leaves `out`
// as it was. The first bad line ends the reading.
bool AimRecord::Parse(const std::string& text, AimRecord& out, std::string& error) {
  AimRecord record;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool header = false;
  while (std::getline(lines, line)) {
    ++number;
    // Files saved with CRLF line ends leave a '\r' that getline does not remove.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;  // a line of blanks
    const std::string where = "aim file line " + std::to_string(number) + ": ";
    // Stays false when no branch below matches, so an unknown word or a wrong number of words is
    // rejected and not skipped.
    bool ok = false;
    if (!header) {
      ok = w.size() == 2 && w[0] == "ninefold-aims" && w[1] == "1";
      header = ok;
    } else if (w[0] == "mode" && w.size() == 2) {
      ok = w[1] == "level" || w[1] == "endless";
      record.endless = w[1] == "endless";
    } else if (w[0] == "level" && w.size() == 2) {
      ok = ReadInt(w[1], record.level) && record.level >= 1;
    } else if (w[0] == "seed" && w.size() == 2) {
      ok = ReadInt(w[1], record.seed);
    } else if (w[0] == "player" && w.size() == 2) {
      ok = w[1] == "bot" || w[1] == "touch";
      record.bot = w[1] == "bot";
    } else if (w[0] == "saved" && w.size() >= 3) {
      // Only keys of the endless save are accepted, because ResumeRecordedSave writes them
      // straight into the settings store.
      const auto& keys = PlaySession::SavedGameKeys();
      ok = std::find(keys.begin(), keys.end(), w[1]) != keys.end();
      // The text is the rest of the line after the key and the blanks that follow it.
      const std::size_t keyEnd = line.find(w[1], line.find("saved") + 5) + w[1].size();
      // Cutting from the line and not joining the words keeps blanks inside the text. In "saved
      // EndLessScore 120" the search starts at 5, the key spans 6 to 17, keyEnd is 18 and the text
      // starts at 19. The third word checked above guarantees that there is a non-blank to find.
      record.saved.emplace_back(w[1], line.substr(line.find_first_not_of(" \t", keyEnd)));
    } else if (w[0] == "aim" && w.size() == 4) {
      Aim aim;
      // Aim ticks must rise strictly, since a fixed step notes at most one launch; 40 followed by
      // 40 is refused.
      ok = ReadInt(w[1], aim.tick) && ReadFloat(w[2], aim.touch.x) &&
           ReadFloat(w[3], aim.touch.y) &&
           (record.aims.empty() || aim.tick > record.aims.back().tick);
      record.aims.push_back(aim);
    } else if (w[0] == "use" && w.size() == 3) {
      Use use;
      use.input = InputFrom(w[2]);
      // Equal ticks are allowed here, unlike for aims: two tools can be used between the same two
      // ticks. An unknown name gives -1 and fails.
      ok = ReadInt(w[1], use.tick) && use.input >= 0 &&
           (record.uses.empty() || use.tick >= record.uses.back().tick);
      record.uses.push_back(use);
    } else if (w[0] == "choice" && w.size() == 3) {
      Use choice;
      choice.input = ChoiceFrom(w[2]);
      ok = ReadInt(w[1], choice.tick) && choice.input >= 0 &&
           (record.choices.empty() || choice.tick >= record.choices.back().tick);
      record.choices.push_back(choice);
    } else if (w[0] == "end" && w.size() == 2) {
      std::int64_t end = 0;
      ok = ReadInt(w[1], end);
      record.end = end;
    }
    // A bad line may already have been added to `record`; that has no effect, as the record is
    // dropped here.
    if (!ok) {
      error = where + (header ? "not understood: '" + line + "'" : "not a ninefold aim file");
      return false;
    }
  }
  // Reached for a text with no lines or only blank ones; a wrong first line has already returned
  // above.
  if (!header) {
    error = "aim file: empty";
    return false;
  }
  out = std::move(record);
  return true;
}

namespace {
// The names of GameWnd::Input in a file, in the order of its values.
constexpr const char* kInputNames[GameWnd::kInputCount] = {
    "bomb", "moreballs", "clearrow", "shield", "undo", "drop", "video"};
}  // namespace

// The "?" for a value out of range is no name in the table, so Parse would refuse a line that
// carries it.
const char* AimRecord::InputName(int input) {
  return input >= 0 && input < GameWnd::kInputCount ? kInputNames[input] : "?";
}

int AimRecord::InputFrom(const std::string& name) {
  // The index found is the GameWnd::Input value itself, so names and values must keep the same
  // order. A value added to the enum needs its name in the table, or its entry is null and the
  // comparison below breaks.
  for (int i = 0; i < GameWnd::kInputCount; ++i) {
    if (name == kInputNames[i]) return i;
  }
  return -1;
}

namespace {
// Same rule as for the inputs: the order of GameWnd::Choice, one name for each value. The names
// are part of the file format, so renaming one makes older files unreadable.
constexpr const char* kChoiceNames[GameWnd::kChoiceCount] = {"continue", "buyback", "next",
                                                             "replay", "home"};
}  // namespace

const char* AimRecord::ChoiceName(int choice) {
  return choice >= 0 && choice < GameWnd::kChoiceCount ? kChoiceNames[choice] : "?";
}

int AimRecord::ChoiceFrom(const std::string& name) {
  for (int i = 0; i < GameWnd::kChoiceCount; ++i) {
    if (name == kChoiceNames[i]) return i;
  }
  return -1;
}

// Ignored during a replay, where Lost takes the choices from the file. The choice is noted before
// EndGame runs, because EndGame writes the record and would otherwise leave it out.
void PlaySession::OnChoice(int choice) {
  PlaySession* session = inst;
  if (session == nullptr || !session->running_ || !session->options_.replayFile.empty()) return;
  session->record_.choices.push_back({engine::Clock::inst().Ticks(), choice});
  const auto c = static_cast<GameWnd::Choice>(choice);
  if (c == GameWnd::Choice::Continue || c == GameWnd::Choice::BuyBack) {
    session->pendingLoss_ = false;  // the lost game goes on
  } else if (session->pendingLoss_) {
    // The player left the lost game, so it ends at the tick of the loss. Lost at tick 500 and left
    // at 620, it is reported with 500.
    session->EndGame("lost", session->lossTick_);
  }
}

// Stamped with the current tick, which the replay compares with its own clock. There is no replay
// check here, unlike in OnChoice.
void PlaySession::OnInput(int input) {
  PlaySession* session = inst;
  if (session == nullptr || !session->running_) return;
  session->record_.uses.push_back({engine::Clock::inst().Ticks(), input});
}

// One list serves three uses: Start copies these keys into the record, Parse accepts no others,
// and ResumeRecordedSave clears them. A key added here reaches all three.
const std::vector<std::string>& PlaySession::SavedGameKeys() {
  static const std::vector<std::string> keys = {"EndLessIndex",   "EndLessScore", "EndLessHeight",
                                                "EndLessBallNum", "BlockNumArr",  "BlockTypeArr"};
  return keys;
}

// Static because the seed is needed before a session starts. The reason for a failure is dropped
// here; Start reads the same file again and reports it.
std::optional<std::uint64_t> PlaySession::ReplaySeed(const std::string& path) {
  const std::optional<std::string> text = engine::ReadFile(path);
  std::string error;
  AimRecord record;
  if (!text || !AimRecord::Parse(*text, record, error)) return std::nullopt;
  return record.seed;
}

PlaySession::PlaySession(PlayOptions options) : options_(std::move(options)) {
  inst = this;
  output = [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  readLine = []() -> std::optional<std::string> {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
  };
  errorLine = [](const std::string& line) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  };
}

PlaySession::~PlaySession() {
  // A newer session may have taken the pointer over; then it must stay.
  if (inst == this) inst = nullptr;
}

void PlaySession::Start() {
  if (!options_.replayFile.empty()) {
    const std::optional<std::string> text = engine::ReadFile(options_.replayFile);
    if (!text) {
      error_ = "cannot read the aim file " + options_.replayFile;
    } else if (AimRecord::Parse(*text, replay_, error_)) {
      // The file says which game it holds and with which seed.
      options_.endless = replay_.endless;
      options_.level = replay_.level;
      options_.seed = replay_.seed;
    }
    if (!error_.empty()) {
      engine::Log::Error(error_);
      done_ = true;
      return;
    }
    if (replay_.endless) ResumeRecordedSave();
  }
  if (!options_.endless) {
    const LvData* data = LvData::inst();
    if (data == nullptr || data->LevelOf(options_.level) == nullptr ||
        options_.level > MyData::SUM_LV) {
      error_ = "there is no level " + std::to_string(options_.level) + " in the level set";
      engine::Log::Error(error_);
      done_ = true;
      return;
    }
  }
  // A loaded interface package without the game screen would start a game that never gets a
  // round (no intro, no board): refuse it as a missing level is refused.
  if (const gui::UIPackage* package = gui::UIPackage::GetByName(UIBase::PkgName);
      package != nullptr && !package->HasComponent("GameWnd")) {
    error_ = "the interface package has no game screen (component \"GameWnd\")";
    engine::Log::Error(error_);
    done_ = true;
    return;
  }
  // A game the bot played is replayed with the bot thinking as it did: its simulations must
  // leave the live game as it was, and thinking again keeps a replay exact even if one does
  // not.
  if (options_.autoplay || replay_.bot) bot_ = std::make_unique<AutoAim>();
  if (options_.player && options_.replayFile.empty()) {
    // Its aim errors follow the run's seed, so the same flags play the same game.
    PlayerOptions p = *options_.player;
    p.seed = p.seed * 1000003ull + options_.seed;
    player_ = std::make_unique<PlayerModel>(p);
  }
  if (GameWnd::inst == nullptr) ownedWnd_ = std::make_unique<GameWnd>();
  GameWnd::inst->OpenWindow();
  record_.endless = options_.endless;
  record_.level = options_.level;
  record_.seed = options_.seed;
  record_.bot = options_.autoplay;
  if (options_.endless) {
    // The save this game resumes, so that a replay starts where it started.
    const engine::SettingsStore& store = engine::SettingsStore::inst();
    for (const std::string& key : SavedGameKeys()) {
      if (store.HasKey(key)) record_.saved.emplace_back(key, store.GetString(key));
    }
  }
  BeginGame();
}

// Deletes all the keys first, so that one missing from the record is missing in the store too and
// no value of another save mixes in. With nothing recorded the result is a new game.
void PlaySession::ResumeRecordedSave() {
  engine::SettingsStore& store = engine::SettingsStore::inst();
  for (const std::string& key : SavedGameKeys()) store.DeleteKey(key);
  for (const auto& [key, value] : replay_.saved) store.SetString(key, value);
  // A profile that has started may hold block data already, so both arrays are emptied before
  // InitEndLess runs again. One not yet started is left alone.
  if (MyData* profile = MyData::inst; profile != nullptr && profile->Started()) {
    profile->BlockNumArr.clear();
    profile->BlockTypeArr.clear();
    profile->InitEndLess();
  }
}

// The mode is set before SelectLv starts the level, and running_ too, because OnInput and OnChoice
// drop what is reported while it is false.
void PlaySession::BeginGame() {
  MyData::_GameModel = options_.endless ? GameModel::EndLess : GameModel::Level;
  GameWnd& wnd = *GameWnd::inst;
  seenLaunches_ = 0;
  running_ = true;
  wnd.SelectLv(options_.endless ? 1 : options_.level);
}

// Shared by Trace and Aim, so a "ready" line is written under the same conditions under which an
// aim is sent.
bool PlaySession::WaitsForAim(const GameWnd& wnd) const {
  return wnd.CanCtl() && !wnd.BackPanelVisible() && !wnd.IsStopTime() && !wnd.IsGameOver() &&
         !wnd.IsFail();
}

void PlaySession::FixedUpdate() {
  if (done_ || GameWnd::inst == nullptr) return;
  GameWnd& wnd = *GameWnd::inst;
  // Until a main screen passes the tick on, the game screen gets it here; once one comes up
  // the game stays in front of it.
  if (MainScript::inst == nullptr || !MainScript::inst->mainWnd) {
    wnd.Update(16);
  } else if (!mainHidden_) {
    mainHidden_ = true;
    MainScript::inst->mainWnd->Hide();
    wnd.OpenWindow();
    // The dialogs already opened over the game (the offers at its level's start) stay over
    // it when it comes to the front.
    const std::vector<gui::GObject*> over = UIBase::DialogsAbove(wnd);
    wnd.Show();
    gui::GRoot& root = gui::GRoot::inst();
    for (gui::GObject* dialog : over) root.SetChildIndex(dialog, root.numChildren());
  }
  const std::int64_t tick = engine::Clock::inst().Ticks();
  if (options_.trace) Trace(wnd);

  if (!running_) {
    // A window that keeps playing: the game screen has started the next game by itself.
    if (!wnd.IsGameOver() && !wnd.IsFail() && wnd.Launches() == 0) {
      running_ = true;
      seenLaunches_ = 0;
      record_.level = GameWnd::Level();
      record_.aims.clear();
      record_.uses.clear();
      record_.choices.clear();
      record_.end.reset();
    } else {
      return;
    }
  }
  if (wnd.Launches() > seenLaunches_) {
    seenLaunches_ = wnd.Launches();
    record_.aims.push_back({tick, wnd.LastAimTouch()});
  }
  // The recorded tools reach the game where its buttons did: before the next tick.
  while (replayUse_ < replay_.uses.size() && replay_.uses[replayUse_].tick <= tick) {
    const auto input = static_cast<GameWnd::Input>(replay_.uses[replayUse_++].input);
    if (!wnd.ReplayInput(input)) {
      engine::Log::Warning(std::string("replay: the game could not take '") +
                           AimRecord::InputName(static_cast<int>(input)) + "' at tick " +
                           std::to_string(tick));
    }
  }
  if (wnd.IsGameOver()) return Won(tick);
  if (wnd.IsFail()) return Lost(wnd, tick);
  if (options_.rounds && wnd.Rounds() >= *options_.rounds && wnd.CanCtl())
    return EndGame("stopped");
  if (replay_.end && tick >= *replay_.end) return EndGame("stopped");
  Aim(wnd, tick);
}

void PlaySession::Update() {
  if (GameWnd::inst == nullptr) return;
  if (MainScript::inst != nullptr && MainScript::inst->mainWnd) return;
  // DeltaTime is in seconds and the cast cuts the fraction: 0.0167 s gives 16 ms. With a main
  // screen present MainScript passes the frame on, so the return above prevents a second update.
  GameWnd::inst->DrawUpdate(static_cast<int>(engine::Clock::inst().DeltaTime() * 1000.0));
}

void PlaySession::Trace(const GameWnd& wnd) {
  if (wnd.Launches() != tracedLaunches_) {
    tracedLaunches_ = wnd.Launches();
    if (tracedLaunches_ > 0) {
      output("{\"event\":\"launch\",\"round\":" + std::to_string(wnd.Launches()) + ",\"dir\":[" +
             FloatText(wnd.LaunchDir().x) + "," + FloatText(wnd.LaunchDir().y) + "]}");
    }
  }
  const bool waiting = WaitsForAim(wnd);
  if (waiting && !tracedWait_) output(ReadyLine(wnd));
  tracedWait_ = waiting;
}

std::string PlaySession::ReadyLine(const GameWnd& wnd) const {
  std::string line = "{\"event\":\"ready\",\"round\":" + std::to_string(wnd.Launches()) +
                     ",\"rows\":" + std::to_string(wnd.DownCount()) + ",\"score\":" +
                     std::to_string(MyData::inst != nullptr ? MyData::inst->_Lv_Score : 0) +
                     ",\"balls\":" + std::to_string(wnd._BallNum()) + ",\"board\":[";
  bool first = true;
  for (int tile = 0; tile < GameLayout::kTiles; ++tile) {
    BlockBase* block = nullptr;
    if (!wnd.GetBlock(static_cast<short>(tile), block)) continue;
    const HPBlock* hp = BlockMgr::AsHP(block);
    line += (first ? "[" : ",[") + std::to_string(tile) + "," +
            std::to_string(static_cast<int>(block->_Type())) + "," +
            std::to_string(hp != nullptr ? hp->HP() : 0) + "]";
    first = false;
  }
  return line + "]}";
}

bool PlaySession::PressTool(GameWnd& wnd, int input) {
  const std::size_t before = record_.uses.size();
  switch (static_cast<GameWnd::Input>(input)) {
    case GameWnd::Input::ScreenBom:
      wnd.ScreenBom();
      break;
    case GameWnd::Input::MoreBall:
      wnd.MoreBall();
      break;
    case GameWnd::Input::ZhaOneLine:
      wnd.ZhaOneLine();
      break;
    case GameWnd::Input::TanTan:
      wnd.TanTan();
      break;
    case GameWnd::Input::PreGroup:
      wnd.PreGroup();
      break;
    case GameWnd::Input::Over:
      wnd.Over();
      break;
    case GameWnd::Input::AdsBtn:
      break;
  }
  // A tool the game took is noted as an input of the game.
  return record_.uses.size() > before;
}

int PlaySession::ContinuePrice(GameWnd& wnd) {
  // The continue window counts the offer when the loss opens it; without one, count it here.
  if (wnd.ClearLineNum() == 0) wnd.OfferContinue();
  return kContinuePrice * wnd.ClearLineNum();
}

bool PlaySession::PayContinue(GameWnd& wnd) {
  MyData* profile = MyData::inst;
  const int price = ContinuePrice(wnd);
  if (profile == nullptr || GameWnd::links.continueGame == nullptr || !profile->SetReward(-price)) {
    return false;
  }
  if (GameWnd::links.closeWindows != nullptr) GameWnd::links.closeWindows();
  GameWnd::links.continueGame(wnd);
  pendingLoss_ = false;
  return !wnd.IsFail();
}

void PlaySession::AskOutside(GameWnd& wnd) {
  std::string line = ReadyLine(wnd);
  line.pop_back();
  output(line + "," + BoardGeometryJson(wnd.LaunchPoint(), wnd.BallDiameter() / 2) + "}");
  while (true) {
    const std::optional<std::string> answer = readLine();
    if (!answer) return EndGame("stopped");
    std::string error;
    const std::optional<OutsideMove> move = ParseOutsideMove(*answer, error);
    if (move && move->kind == OutsideMove::Kind::Choice) error = "no window waits for a choice";
    if (move && move->kind == OutsideMove::Kind::Use && !PressTool(wnd, move->code)) {
      error = std::string("the game cannot take '") + AimRecord::InputName(move->code) + "' now";
    }
    if (!error.empty()) {
      errorLine("ninefold: " + error);
      continue;
    }
    if (move->kind == OutsideMove::Kind::Aim) SendAim(wnd, move->value);
    if (move->kind == OutsideMove::Kind::Dir)
      SendAim(wnd, AutoAim::TouchFor(wnd.LaunchPoint(), move->value));
    // After a tool the game waits again, with the board it left: the next tick asks again. A
    // tool that cleared the board wins at this tick, as its replay does.
    if (move->kind == OutsideMove::Kind::Use && wnd.IsGameOver()) EndGame("won");
    return;
  }
}

void PlaySession::AskOutsideAfterLoss(GameWnd& wnd, std::int64_t tick) {
  const int coins = MyData::inst != nullptr ? MyData::inst->_Coin() : 0;
  output("{\"event\":\"lost\",\"round\":" + std::to_string(wnd.Launches()) + ",\"coins\":" +
         std::to_string(coins) + ",\"continue_price\":" + std::to_string(ContinuePrice(wnd)) +
         ",\"choices\":[\"continue\",\"home\"]}");
  while (true) {
    const std::optional<std::string> answer = readLine();
    if (!answer) return EndGame("lost", tick);
    std::string error;
    const std::optional<OutsideMove> move = ParseOutsideMove(*answer, error);
    if (move && move->kind != OutsideMove::Kind::Choice) error = "the game waits for a choice";
    if (error.empty()) {
      const auto choice = static_cast<GameWnd::Choice>(move->code);
      if (choice == GameWnd::Choice::Continue) {
        if (PayContinue(wnd)) return;
        error = "the continue costs more coins than there are";
      } else if (choice == GameWnd::Choice::BuyBack) {
        error = "a level is not bought back; continue or home";
      } else {
        record_.choices.push_back({tick, move->code});
        return EndGame("lost", tick);
      }
    }
    errorLine("ninefold: " + error);
  }
}

void PlaySession::Aim(GameWnd& wnd, std::int64_t tick) {
  if (!WaitsForAim(wnd)) return;
  if (!options_.replayFile.empty()) {
    // The touches sent now reach the game at the next tick.
    if (replayNext_ < replay_.aims.size() && replay_.aims[replayNext_].tick <= tick + 1) {
      if (bot_) bot_->Choose(wnd);
      SendAim(wnd, replay_.aims[replayNext_++].touch);
    } else if (replayNext_ >= replay_.aims.size() && !replay_.end) {
      EndGame("stopped");
    }
    return;
  }
  if (bot_) SendAim(wnd, AutoAim::TouchFor(wnd.LaunchPoint(), bot_->Choose(wnd)));
  if (player_) {
    // A tool first when a loss is near; the shot follows at the next tick.
    if (const std::optional<GameWnd::Input> tool = player_->ToolToUse(wnd)) {
      // A tool that clears the board wins at this tick, as its replay does.
      if (PressTool(wnd, static_cast<int>(*tool))) {
        if (wnd.IsGameOver()) EndGame("won");
        return;
      }
    }
    SendAim(wnd, AutoAim::TouchFor(wnd.LaunchPoint(), player_->Choose(wnd)));
  }
  if (options_.outsidePlayer) AskOutside(wnd);
}

// Adding the board's origin turns board units into interface units: (100, 300) with an origin of
// (40, 200) becomes (140, 500). Records hold board units, so they do not depend on where the board
// is placed.
void PlaySession::SendAim(GameWnd& wnd, engine::Vector2 boardTouch) {
  const engine::Vector2 at = boardTouch + wnd.Boxs().origin;
  engine::Input& input = engine::Input::inst();
  input.Push({0, engine::TouchPhase::Began, at});
  input.Push({0, engine::TouchPhase::Ended, at});
}

void PlaySession::Lost(GameWnd& wnd, std::int64_t tick) {
  if (!options_.replayFile.empty()) {
    // The recorded game went on here: as the player chose, at the tick they chose it.
    if (replayChoice_ < replay_.choices.size()) {
      const AimRecord::Use& next = replay_.choices[replayChoice_];
      const auto choice = static_cast<GameWnd::Choice>(next.input);
      const bool goesOn = choice == GameWnd::Choice::Continue || choice == GameWnd::Choice::BuyBack;
      if (goesOn && next.tick > tick) return;
      if (goesOn) {
        ++replayChoice_;
        if (GameWnd::links.closeWindows != nullptr) GameWnd::links.closeWindows();
        auto go = choice == GameWnd::Choice::Continue ? GameWnd::links.continueGame
                                                      : GameWnd::links.buyBack;
        if (go != nullptr) go(wnd);
        if (!wnd.IsFail()) return;
      }
    }
    return EndGame("lost");
  }
  if (player_) {
    const int coins = MyData::inst != nullptr ? MyData::inst->_Coin() : 0;
    if (player_->TakesContinue(coins, ContinuePrice(wnd)) && PayContinue(wnd)) return;
    return EndGame("lost", tick);
  }
  if (options_.outsidePlayer) return AskOutsideAfterLoss(wnd, tick);
  // A window that keeps playing waits for the player's choice: the game may go on.
  if (!options_.stopAtGameEnd) {
    if (!pendingLoss_) {
      pendingLoss_ = true;
      lossTick_ = tick;
    }
    return;
  }
  EndGame("lost");
}

void PlaySession::EndGame(const char* result, std::optional<std::int64_t> at) {
  GameWnd& wnd = *GameWnd::inst;
  const std::int64_t tick = at.value_or(engine::Clock::inst().Ticks());
  pendingLoss_ = false;
  pendingWin_ = false;
  const bool won = std::string(result) == "won";
  const int stars = won && MyData::inst != nullptr ? MyData::inst->ShowStarNum() : 0;
  const int score = MyData::inst != nullptr ? MyData::inst->_Lv_Score : 0;
  char line[256];
  std::snprintf(line, sizeof line,
                "{\"mode\":\"%s\",\"level\":%d,\"result\":\"%s\",\"stars\":%d,\"score\":%d,"
                "\"rounds\":%d,\"ticks\":%lld}",
                options_.endless ? "endless" : "level", options_.endless ? 1 : GameWnd::Level(),
                result, stars, score, wnd.Rounds(), static_cast<long long>(tick));
  lines_.emplace_back(line);
  if (output) output(lines_.back());
  running_ = false;
  record_.end = tick;
  if (!options_.recordFile.empty() &&
      !engine::WriteFileAtomic(options_.recordFile, record_.Write())) {
    error_ = "cannot write the aim file " + options_.recordFile;
    engine::Log::Error(error_);
  }
  if (options_.stopAtGameEnd || !options_.replayFile.empty() || options_.rounds) done_ = true;
}

void PlaySession::CloseGame() {
  ownedWnd_.reset();
}

bool PlaySession::KeepsResult() const {
  return !options_.autoplay && options_.replayFile.empty() && !options_.endless;
}

void PlaySession::Won(std::int64_t tick) {
  if (!KeepsResult()) return EndGame("won");
  if (!pendingWin_) {
    pendingWin_ = true;
    winTick_ = tick;
  }
  // A window that keeps playing shows the result screen, which keeps the win as the level
  // map's game does (the coins when it closes); the line follows once the win is kept.
  // Otherwise the win is kept here, before the line.
  if (!options_.stopAtGameEnd && !WinKept()) return;
  if (options_.stopAtGameEnd) KeepWin();
  EndGame("won", winTick_);
}

bool PlaySession::WinKept() const {
  const MyData* profile = MyData::inst;
  if (profile == nullptr) return true;
  return profile->GetStar(profile->_Level) >= profile->ShowStarNum();
}

void PlaySession::KeepWin() {
  MyData* profile = MyData::inst;
  if (profile == nullptr) return;
  if (!WinKept()) {
    // The stars newly earned (with their task progress) are the coins of the win.
    const int coins = profile->OverGame();
    if (coins > 0) profile->SetReward(coins);
  }
  // The next level opens when this was the highest open one.
  profile->UpdateLevel(profile->_Level);
}

void PlaySession::Finish() {
  // A win whose result screen had not come yet when the run ended is kept all the same.
  if (running_ && !done_ && pendingWin_) {
    KeepWin();
    EndGame("won", winTick_);
  }
  if (running_ && !done_ && pendingLoss_) EndGame("lost", lossTick_);
  if (running_ && !done_) EndGame("stopped");
  done_ = true;
}
