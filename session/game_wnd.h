#pragma once
// The game screen: the window on which both game modes are played. It owns the board's world
// (walls, blocks, balls, the rules of contact) and runs the round cycle on the logic tick: the
// player aims while the game waits, a release launches every ball, the world steps, the first
// ball to land fixes the next launch point, and when all have landed the round ends (descent,
// cleared board, loss). What the world reports after a step (landings, destroyed blocks,
// sounds) and what it asks of the game are in game_wnd.cpp and game_wnd_host.cpp. The round
// (game_wnd_round.cpp), aiming (game_wnd_aim.cpp), level start and end (game_wnd_level.cpp) and the
// window of the package (game_wnd_window.cpp) follow. Without the package the screen runs headless:
// the simulation never needs the window.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/ball_mgr.h"
#include "board/block_mgr.h"
#include "board/board_host.h"
#include "board/board_world.h"
#include "board/box_picture.h"
#include "board/game_layout.h"
#include "board/wall_mgr.h"
#include "engine/input.h"
#include "progress/task_data.h"
#include "session/aim_gesture.h"
#include "session/aim_guide.h"
#include "session/board_effects.h"
#include "session/item_mgr.h"
#include "session/score_mgr.h"
#include "session/score_praise.h"
#include "session/speed_mgr.h"
#include "session/warring_mgr.h"
#include "session/yin_dao_mgr.h"
#include "ui_framework/ui_base.h"

class BoardPainterHost;

namespace gui {
struct EventContext;
class Controller;
class GComponent;
class GObject;
class GTextField;
class Transition;
}  // namespace gui

class GameWnd;

// The game screen's calls into the screens above it and the services of a run (the result
// and continue screens, the shop, the endless mode's start and the games service, the offers
// over the game). Each may be left empty, and then the game screen does the least that keeps
// play going; app/wiring.cpp wires them.
struct GameWndLinks {
  std::function<void(GameWnd&)> onFail;        // a loss: the continue or result screen
  std::function<void(GameWnd&)> onGameOver;    // a cleared level: the result screen
  std::function<void(GameWnd&)> startEndless;  // the endless game's own start
  // The shop over the game, with its entry index and first page (3, 0: coins are short;
  // 3, 1: the ball skins).
  std::function<void(int entry, int page)> openShop;
  // A replay gives back the player's choice in a window: the windows over the game go, and
  // the lost game goes on by clearing three rows (continue) or by the endless buy-back.
  std::function<void()> closeWindows;
  std::function<void(GameWnd&)> continueGame;
  std::function<void(GameWnd&)> buyBack;
  // After a won level: offers the rating prompt when it is due and answers true; the prompt
  // then runs ShowGameOver when it closes. Unset: never offered (headless games and tools).
  std::function<bool(GameWnd&)> offerRating;
  // At a level's set-up: the extra-ball bonus or golden aim offer over the game (a player at
  // the window only).
  std::function<void(int level, int stars, bool isNextLv, bool isGameOver)> levelOffers;
  // At the set-up of the ball-gift level: answers true when the gift window is shown, which
  // then shows the level (ShowLevelIntro) when it closes.
  std::function<bool(GameWnd&)> ballGift;
  // At the start of a level won with one or two stars: answers true when the score video is
  // offered, which then shows the level (ShowLevelIntro) when the question closes and gives
  // the score bonus (GrantScoreBonus) for a video watched to the end. Unset: never offered.
  std::function<bool(GameWnd&)> scoreVideo;
  // The games service and its leaderboard panel: the silent sign-in and then the panel's Init
  // at an endless start, the panel's UpdateScore with the running score.
  std::function<void(GameWnd&)> endlessOnStart;
  std::function<void(int score)> endlessUpdateScore;
  // Where the falling fireworks of a cleared level show (the open result screen's layer);
  // null while there is none, and they only sound.
  std::function<UiEffectLayer*()> fireworksLayer;
  // Golden aims bought by the renewal: adds them with their icon flying from `from` to `to`
  // (root units). Unset: they are added at once, with nothing flying.
  std::function<void(GameWnd&, Vector2 from, Vector2 to)> flyTarget;
};

class SoundMgr;
class TimeEvent;
class UiEffectLayer;

class GameWnd : public UIBase, public engine::TouchListener, public BoardHost {
 public:
  static constexpr float btm = GameLayout::kLaunchLine;  // the launch line, board units
  static constexpr float kLabelMaxX = 560.0f;            // the ball-count label's x is capped here
  // ... and kept this far from the left edge, so that a launch point at the left wall shows the
  // whole label (half the width of the labels over the launch point).
  static constexpr float kLabelMinX = 60.0f;
  // Where the board container "boxs" stands in the 640 x 1136 design.
  static constexpr Vector2 kBoxsOrigin = GameLayout::kOrigin;

  // The single game screen (null until created).
  static GameWnd* inst;

  // Makes the managers, becomes `inst` and places the four walls.
  GameWnd();
  // Gives every ball, block and wall back to its pool.
  ~GameWnd() override;
  GameWnd(const GameWnd&) = delete;
  GameWnd& operator=(const GameWnd&) = delete;

  // Adds num balls at the launch point (temporary double-attack balls at the front when
  // isBoxDownEffect); only the last added is visible.
  void AddBall(int num, bool isEffect, bool isBoxDownEffect);
  // A hit-point block was destroyed: it scores for the current round.
  void AddScore() override;
  // Draws a block into the board: a wall goes to the wall manager, any other block to the
  // block manager.
  void Push(BlockBase* block) { world.Push(block); }

  // --- The window ---

  // Builds the window "GameWnd" of the package and gives the managers its children; false
  // (and the screen stays headless) while the package is not loaded. The board's simulation
  // never needs the window.
  bool OpenWindow();
  // The game screen is drawn without batching.
  bool _IsBatching() const override { return false; }
  // The base behaviour, and the tea-time countdown in the same language.
  void InitLanguage() override;
  void Show() override;
  void Hide() override;

  // --- The round cycle ---

  // The 16 ms logic tick: balls, round end, automatic descent, speed-up.
  void Update(int tick) override;
  // Each drawn frame, with its milliseconds: pictures and animations only.
  void DrawUpdate(int ms);
  // Ends the round: spent special blocks go, temporary balls go when clear_ball, and the board
  // moves down a row in endless mode and above level 3 (unless the round was undone).
  void DownBoxing(bool clear_ball);
  // True while the game waits for the player to aim.
  bool CanCtl() const { return _canCtl; }
  // What the board reported since the screen last looked: the landings show on the ball
  // count, destroyed blocks count for the achievements, the sounds play this frame.
  void TakeBoardEvents();

  // --- Aiming (touches in board units) ---

  // A touch of the interface (design units): begin and move aim, end releases.
  void OnTouch(const engine::Touch& touch) override;

  // --- Level start and end ---

  // The current level number (1 while no profile exists).
  static int Level();
  // Makes lv the current level and starts it.
  void SelectLv(int lv);
  // Starts a game in the current mode; isNextLv advances to the next level first.
  void NextLevel(bool isNextLv, bool isGameOver);
  // Removes every ball and block and resets the round state.
  void ClearEveny();
  // Checks for a cleared board and starts the victory sequence.
  void GameOver();
  // Opens the result screen of a cleared level.
  void ShowGameOver();
  // The falling fireworks over the result screen (game_wnd_lihua.cpp): started 2.2 s after a
  // cleared board, their sound every 6 s, until ResetLihua (the result screen closes). Starts
  // only what is missing: a result screen opened after the start takes the picture.
  static void LihuaLuoxia();
  static void ResetLihua();
  static constexpr float kLihuaDelay = 2.2f;
  static constexpr int kLihuaEveryMs = 6000;
  static inline std::uint32_t _louyan = 0;  // the firework effect kept while they run
  static inline std::shared_ptr<TimeEvent> lihuaEvent;

  // The calls into the screens above and the services of a run; see GameWndLinks.
  static inline GameWndLinks links;
  // The level at which the ball gift is offered.
  static constexpr int kBallGiftLevel = 10;
  // The intro of the current level (after a window that held it back).
  void ShowLevelIntro() { LevelModelShow(Level()); }
  // Every brick destroyed in this level scores the bonus points (the score video's reward).
  void GrantScoreBonus() { haveAddScoreBuff = true; }
  bool ScoreBonus() const { return haveAddScoreBuff; }

  // --- Tools (game_wnd_tools.cpp) ---

  // The inputs of a game besides aims: the tools and the level-start video. A recording
  // notes each one used; a replay gives it back at the same tick.
  enum class Input : int { ScreenBom, MoreBall, ZhaOneLine, TanTan, PreGroup, Over, AdsBtn };
  static constexpr int kInputCount = 7;
  // A tool button takes no second click this long after a use (a double click is one use).
  static constexpr int kToolCooldownMs = 400;
  // Drop-the-balls pauses the balls this long before they fall.
  static constexpr int kDropPauseMs = 150;
  // The four tool buttons' handlers: paid from today's free tools, else the owned ones, else
  // coins (without enough coins the shop opens); only while the game waits for a shot.
  void ScreenBom();
  void MoreBall();
  void ZhaOneLine();
  void TanTan();
  // Undoes the round in flight for 100 coins: board, balls, score and launch point as they
  // were at the launch. Once per round.
  void PreGroup();
  // Drops the balls of the round in flight (free, once per round).
  void Over();
  // The pause button: opens the pause window, which stops the game until it closes. False
  // when it is open already or cannot open.
  bool OpenPause();
  // Whether the pause window is open (and not on its way out).
  bool Paused() const {
    return pauseWnd_ != nullptr && pauseWnd_->IsOpen() && !pauseWnd_->IsClosing();
  }
  // Runs a recorded input as its button would, without charging for it (it was paid when it
  // was recorded); false when the game could not take it now.
  bool ReplayInput(Input input);
  // Today's free tools for this game and the badge that shows them (controller "SendTool").
  void SetSendTool();
  // Refreshes the four tool buttons.
  void SetGlobalData(int, int) override;
  // The player's choices in the windows the game opens: go on with a lost game (continue, the
  // endless buy-back), or leave it (the next level, the same level again or a new endless
  // game, the main screen).
  enum class Choice : int { Continue, BuyBack, Next, Replay, Home };
  static constexpr int kChoiceCount = 5;
  // The windows report each choice here; a recording notes it, as it notes each input used.
  static void ReportChoice(Choice choice);

  // --- Endless mode ---

  // 0: nothing; 1: stores the game as lost (the next start is a new game); 2: stores the
  // running game now.
  void SaveEndless(int isResetEndLess);
  // Continuing an endless game after a loss: the stored game becomes the lost one with five
  // rows fewer and the lower half of its board emptied.
  void ContinueEndless();
  // The program ends (the window closed, a signal): a running endless game is stored as
  // going home stores it, so that the next start resumes it.
  void OnLeave();

  // Look-ups passed through.
  bool GetBlock(short index, BlockBase*& block) const { return blocks.TryGetValue(index, block); }
  bool GetBlock(int tilex, int tiley, BlockBase*& block) const {
    return blocks.TryGetValue(static_cast<short>(tilex + 9 * tiley), block);
  }
  BoardWorld& World() { return world; }
  const BoardWorld& World() const { return world; }
  Vector2 LaunchPoint() const { return endDot; }
  int DownCount() const { return downCount; }
  // The game's running score.
  int RoundScore() const;

  // --- The board's host: what the board asks of the game (game_wnd_host.cpp) ---
  float BallSpeed() const override;
  int BallDiameter() const override { return SkinDiameter(); }
  int CurrentLevel() const override;
  bool IsEndless() const override;
  int StepScore() const override;
  void AddData(int h, std::uint16_t index, BlockType type, int num) {
    blocks.AddData(h, index, type, num);
  }
  Ball* GetBall(int i) const { return _ballmgr.Getball(i); }
  // Puts ball i at the launch point.
  void ResetBall(int i);
  // Starts the board's first rows (in endless mode up to the stored game's height).
  void InitBlock();
  // A new game's launch point (318, 747 - skin diameter / 2) with ballNum balls.
  void initBox(int ballNum);
  // After a change of ball skin: the launch point moves to the new skin's height and every
  // ball takes the skin.
  void SetBallType();
  // Diameter of the skin in use.
  static int SkinDiameter();
  // All balls of the player.
  int _BallNum() const { return _ballmgr.Count(); }
  // The game screen exists, is shown and is being played (its back panel is hidden).
  static bool isOpen() { return inst != nullptr && inst->visible && !inst->backPanelVisible; }

  // --- The game's state, as the screens, the bot and the recorder read it ---

  bool IsGameOver() const { return _IsGameOver; }  // the level is cleared, its end runs
  bool IsFail() const { return _IsFail; }          // lost, and no continue is running
  int Launches() const { return CtlIndex; }        // launches in this level: the round number
  int Rounds() const { return rounds; }            // rounds ended in this game
  bool IsStopTime() const { return isStopTime; }   // the tick pauses (intro, dropped balls)
  bool BackPanelVisible() const { return backPanelVisible; }  // covers the board: no input
  bool Visible() const { return visible; }  // the window is shown (the tick stops while hidden)
  int ClearLineNum() const { return _ClearLineNum; }  // continues offered in this level
  // Blocks destroyed by hits in this game.
  int BrokenBoxes() const { return brokenBoxes + world.Events().destroyed; }
  Vector2 LaunchDir() const { return launch_dir; }       // of the last launch, unit length
  Vector2 LastAimTouch() const { return lastAimTouch; }  // board units
  const BoardRoot& Boxs() const { return boxs; }         // the board container "boxs"
  const Guidelines& Guide() const { return guidelines; }
  const WarringMgr* Warning() const { return _WarringMgr.get(); }
  // The effects drawn over the board and the screen's sound effects.
  BoardEffects& Effects() { return effects; }
  const BoardEffects& Effects() const { return effects; }
  SoundMgr& Sounds() { return *soundMgr; }

  // --- What the other screens change ---

  // The timed extra-balls reward started or ended (while it runs, each level gives its 20
  // balls once, when the game waits).
  void SetExtraBallsActive(bool active) { extraBallsActive = active; }
  // A continue was offered after a loss: counts it and answers its number in this level
  // (its price is 100 coins times that number).
  int OfferContinue() { return ++_ClearLineNum; }
  // A bought continue: the loss is undone and the game is played again (the board cover
  // goes).
  void ResumeLostGame();

  // --- Positions set up by the bot and the board harness ---

  // Every ball, block and model row goes, queued special blocks are forgotten and the round
  // count starts again: an empty board for a position to be built on.
  void EmptyBoard();
  // Moves the launch point (board units); the balls stay where they are.
  void PlaceLaunchPoint(Vector2 at) { endDot = at; }
  // The board's part of a launch: the volley leaves along dir, with none of the screen's
  // bookkeeping (the undo's snapshot, the speed-up, achievements, golden aims).
  void LaunchVolley(Vector2 dir);
  // The board's part of a round's end: queued special blocks go, the balls switch off and the
  // game waits for an aim again.
  void EndVolley();

  static constexpr int kIntroMs = 1000;     // length of the level intro, ms of game time
  static constexpr int kGameOverMs = 1600;  // a cleared board waits this long for the result

 private:
  // The tests' way in (tests/support/game_wnd_test_access.h): set-ups that no player reaches
  // quickly, and reads of the round's inner state.
  friend struct GameWndTestAccess;

  std::array<std::unique_ptr<ItemMgr>, 4> items;  // by _ItemIndex
  int sendToolPage = 0;                           // controller "SendTool"
  int toolCooldownMs = 0;
  int dropPauseMs = 0;
  int undoneLaunch = 0;  // the launch whose round was undone (one undo per round)
  // The text the player reads after a tool (success, or why it was refused).
  struct ToolTip {
    bool visible = false;
    std::string text;
    Vector2 pos;  // board units, its centre
    int ms = 0;   // left to show
  } toolTip;
  // The game at the last launch, for the undo.
  struct RoundStart {
    struct Block {
      BlockBase* block;
      int hp;  // hit points (-1: not a hit-point block)
    };
    std::vector<Block> blocks;
    Vector2 endDot;
    int score = 0;
    int balls = 0;
    bool taken = false;
  } roundStart;

  // Text of "DownCountLab": the row counter.
  std::array<char, 16> downCountLab{'0'};
  // The board this screen plays: its pools, random stream, walls, balls and blocks.
  BoardWorld world{*this};

 public:
  // The board's parts, under the screen's names for them: the painter, the aim guide and the
  // bot read the walls, the blocks and the balls.
  WallMgr& wallMgr = world.walls;
  BlockMgr& blocks = world.blocks;
  BallMgr& _ballmgr = world.balls;

 private:
  GameLayout& layout = world.layout;
  BoardRoot& boxs = world.root;    // the board container "boxs"
  Guidelines guidelines;           // the aim guide
  AimGesture gesture{guidelines};  // aiming touches on the drag panel
  // The small managers of the screen; made without interface objects until the window gives
  // them its children.
  std::unique_ptr<ScoreMgr> _ScoreMgr;
  std::unique_ptr<SpeedMgr> speedMgr;
  std::unique_ptr<WarringMgr> _WarringMgr;
  std::unique_ptr<ScorePraise> praise;
  std::unique_ptr<YinDaoMgr> _YindaoMgr;  // the first-play guide, with the window only

  bool _canCtl = true;
  bool& _OnClickOver = world.calledDown;  // the balls were called down in this round
  bool& isFirstDowning = world.firstLanding;
  bool _OnTouch = false;
  bool isStopTime = false;
  bool _IsGameOver = false;
  bool _IsFail = false;  // the game was lost and no continue is running
  bool _CanNewLv = false;
  bool _IsAddSpeed = false;
  bool _addbuff = false;
  int _Start = 0;
  int _ClearLineNum = 0;
  bool IsPre = false;
  bool haveAddScoreBuff = false;
  int CtlIndex = 0;
  int _CurAtkNum = 0;
  int _BallDownNum = 0;
  int _LvBallNum = 0;
  int _SubBallNum = 0;
  int downCount = 0;
  int _BoxDownTime = 100;
  // The automatic descent changed nothing during this wait (fixed blocks hold the board up):
  // it stops until the next launch, so the game waits for the player again.
  bool autoDescentStalled = false;
  int addHieght = 0;  // offset of stacked "+n" texts
  Vector2& endDot = world.launchPoint;
  Vector2 launch_dir{0.0f, -1.0f};
  Vector2 lastAimTouch;  // board position of the last touch that aimed

  // Sound flags of this frame (the sound manager plays and clears them).
  static constexpr const char* kWinSound = "Sound/tq_win";
  static constexpr const char* kBoardMovesSound = "Sound/方块下落";
  // The effects drawn over the board, started from the board's requests each frame.
  BoardEffects effects;
  // The sound effects of this screen (plays nothing without an audio device).
  std::unique_ptr<SoundMgr> soundMgr;
  // The falling fireworks' sound, through the open game screen's sound manager.
  static void PlayFireworkSound();
  // LihuaLuoxia after kLihuaDelay, unless ResetLihua comes first.
  static void StartLihuaLater();
  bool soundHit = false;
  bool soundLightning = false;
  bool soundBomb = false;
  bool soundBuff = false;
  // Blocks destroyed by hits, for the achievements.
  int brokenBoxes = 0;

  // Presentation state that the window shows.
  bool visible = true;            // the window is shown (the tick stops while hidden)
  bool extraBallsActive = false;  // the timed extra-balls reward is running
  bool backPanelVisible = true;   // covers the board: input stops
  int gameStatusPage = 0;         // controller "GameStatus": 0 aiming, 1 otherwise
  int gameStartPage = 0;          // controller "GameStart"
  int gameModelPage = 0;          // controller "GameModel": 0 level, 1 endless
  int introMs = 0;                // ms of the level intro still to run (0: none)
  int gameOverMs = 0;             // ms until the result screen of a cleared level (0: none)
  int failMs = 0;                 // ms until a lost level starts again, with no loss screen
  // Tea time: seconds left before the periodic advertising break, now and at the previous
  // tick, and the same in whole seconds; the tea-time window opened after the break.
  static constexpr float kTeaTimeSeconds = 480.0f;
  float _ShowTeaTime = kTeaTimeSeconds;
  float _ShowTeaTimeOld = kTeaTimeSeconds;
  int _TeaTime = static_cast<int>(kTeaTimeSeconds);
  int _TeaTimeOld = static_cast<int>(kTeaTimeSeconds);
  std::unique_ptr<UIBase> _TeaTimeWnd;
  std::unique_ptr<UIBase> pauseWnd_;
  std::unique_ptr<UIBase> taskWnd_;  // the task window opened by the gift button
  int rounds = 0;                    // rounds ended in this game
  // The endless game as it stood when it was lost, for a continue.
  struct EndlessLoss {
    bool taken = false;
    int height = 0;
    int rounds = 0;
    int score = 0;
    int balls = 0;
    std::vector<std::uint8_t> types;  // the board stored before the loss
    std::vector<int> numbers;
  } endlessLoss;
  // The endless save after a descent (every 9th model row, or a loss) or when asked (must).
  void StoreEndlessBoard(bool isFail, bool must);

  // The ball-count label "title" at the launch point.
  struct CountLabel {
    bool visible = false;
    Vector2 pos;
    std::array<char, 32> text{};
  } ballNumLab;

  // --- The round cycle, from the inside ---

  // Shows the screen's state on the window's controllers and labels (each frame).
  void SyncWindow();
  // Shows or hides the panel that covers the board (and takes its touches) as the flag says.
  void SyncBackPanel();
  // The logic tick of Update, before the window follows it.
  void UpdateRound(int tick);
  // Launches the volley along launch_dir (the release of an aim).
  void ScreenOnClick();
  // Back to aiming: queued special blocks removed, balls switched off, warning closed.
  void Clear();
  // One automatic descent's gift: half the permanent balls again, as temporary balls.
  void BlockDown();
  // Starts or ends the wait for an aim: the status page, the speed-up, the tools' state.
  void CanCtl(bool value);
  // 0 when a level starts (round, continue and tool counts reset), 1 from the first launch.
  void Game_Start(int value);
  // The ball count at the launch point: "x<n>", or "x<base>+<extra>" in level mode.
  void InitBallNum(int n);
  // The game is being played: the back panel is hidden.
  bool _GameIng() const { return !backPanelVisible; }
  // The board's origin in the interface root's frame ((0, 0) without a window).
  Vector2 BoardOrigin() const;
  // Hands the tick's hit, lightning, bomb and special-ball requests to the sound effects.
  void PlaySounds();

  // --- Aiming, from the drag panel ---

  struct TouchContext {
    int touchId = 0;  // 0 for the first finger and the mouse
    Vector2 pos;      // board units
  };
  // Touch begin or move on the drag panel: aims, or cancels the gesture below y = 760.
  void Move(const TouchContext& context);
  // Touch end: launches when an aim is in progress.
  void MoveEnd(const TouchContext& context);
  // The tutorial snap of the first shot of levels 1 to 3.
  Vector2 XiFu(Vector2 dir) const;

  // --- Level start and end, endless mode ---

  // Builds the level model of the current level (or of the saved endless board) and lets the
  // block manager put the first rows on the board (game_wnd_level_model.cpp).
  void UpdateLevel();
  // The level is lost (a hit-point block reached the launch line).
  void GameFail();
  // The endless game's start when no link replaces it: the saved game's row counter, then the
  // saved game itself (or a new one).
  void StartEndlessPlain();
  // Starts an endless game from the saved one (a new game when none is saved): the saved
  // score without stars, the saved balls and board.
  void ModelEndLess();
  // Endless mode: one more row survived, shown on "DownCountLab".
  void SetDownCountLab();
  // Writes the row counter into "DownCountLab".
  void ShowDownCount();
  // Endless mode: hands the score to the leaderboard panel.
  void UpdateEndLessScore();
  // Removes every block and model row; the row counter becomes the saved game's.
  void ClearAllBlock();

  // --- Tools, from the inside ---

  // Calls every ball down (isDown: the player's drop, once per round).
  void OverThis(bool isDown);
  // The level-start video: 30 more balls for the next shot when it is watched.
  void OnAdsBtn();
  // The golden-aim button: the shop's golden-aim page.
  void OnShopPkg();
  // Counts a tool for the tasks and the achievements and shows the success text.
  void UseTool(TaskType type);
  void Tip();
  void SuccessTools();
  // The level start's highlight of more balls or the shield.
  void BtnLight();
  void HideMoreLight();
  void HideTanLight();
  // The golden-aim button's icon and count.
  void TargetIcon();
  // When the game waits again: golden aims that just ran out are renewed for coins (when the
  // player asked for that).
  void RenewTarget();
  // Opens the shop; until there is one, a text tells the player that the coins do not suffice.
  void OpenShop(int entry, int page);
  // True while the game takes a tool (waiting for a shot, nothing else running).
  bool ToolReady() const;

  // --- The rest ---
  // Where the board's frame stands, from the window's "boxs".
  void PlaceBoard();
  // Registers the aiming handlers on the drag panel (touch begin and move aim, end releases).
  void WireDragPanel(gui::GObject* dragPanel);
  // A touch ended on the drag panel or the window: launches an aim in progress and puts the
  // drag panel back.
  void ReleaseAim(const gui::EventContext& ctx);
  // A point of the interface root in board units.
  Vector2 BoardPoint(Vector2 rootPoint) const;
  // The "+n" label over the launch point, a quarter of a second after balls were added
  // (stacked upwards for the steps of an automatic descent). Only with the window.
  void ShowPlus(int num, bool stacked);
  // The window's children (null while headless).
  struct WindowParts {
    gui::GComponent* boxs = nullptr;
    BoardPainterHost* board = nullptr;  // the board's picture inside "boxs"
    gui::GObject* dragPanel = nullptr;  // "dragPanel" inside "boxs": aiming touches
    gui::GObject* backPanel = nullptr;
    gui::GTextField* lv = nullptr;
    gui::GTextField* ballNum = nullptr;
    gui::GComponent* startCom = nullptr;
    gui::Transition* intro = nullptr;
    gui::GTextField* level = nullptr;
    gui::Controller* gameStart = nullptr;
    gui::Controller* gameModel = nullptr;
    gui::Controller* gameStatus = nullptr;
    gui::GObject* switchBall = nullptr;  // "SwtichBall_Btn", usable only while aiming
    gui::GObject* buffBtn = nullptr;     // "buffBtn", the same
    gui::GComponent* showNum = nullptr;  // "showNum": its title shows "+n"
    gui::GObject* targetBtn = nullptr;
    gui::GObject* preGroup = nullptr;
    gui::GObject* overThis = nullptr;
    gui::GComponent* gift = nullptr;  // "libao_btn": the task line and its red mark
    gui::Controller* sendTool = nullptr;
    gui::Transition* sendToolEff = nullptr;
    gui::GTextField* toolTip = nullptr;
    int shownTarget = -1;
    long long toolsShown = -1;  // what the tool buttons last showed (coins, stocks, free)
    std::array<int, 3> timerSeconds{-1, -1, -1};
    gui::Transition* showNumEffect = nullptr;
    int shownLevel = -1;
    bool introPlaying = false;
  } ui_;
  // Level mode at levels 1 to 3: no descent, no loss.
  bool IsTutorialLevel() const;
  // The drop after a round and the danger warning; a brick on the launch line loses.
  void Descend();
  // The automatic descent while the blocks stand far up (one step per 100 ms).
  void AutoDescent(int tick);
  // Whether the automatic descent should take a step now.
  bool AutoDescentDue() const;
  // Tea time: above level 5, while an interstitial is loaded, the play time since the last
  // full-screen advert counts down from 480 s (its last ten seconds shown), then an
  // interstitial plays and the tea-time window opens.
  void TeaTime(int tick);
  // Level mode: the intro, then the level is built.
  void ModelLv(bool isNextLv, bool isGameOver);
  void LevelModelShow(int n);
  // The intro's end: builds the level and lets the player aim.
  void OnIntroEnd();
  // A hit-point block stands in row 1, next to the launch line.
  bool RowOneHasBrick() const;

  // Tools: makes the four buttons' managers (with the window's buttons when it is open).
  void MakeItems();
  // Charges one use of tool `item`; false (and the shop opened) when nothing could pay.
  bool PayTool(int item);
  // One tool's effect.
  void ApplyTool(Input input);
  // Runs a tool: the checks, the payment (unless replayed), the effect and the recording.
  bool RunTool(Input input, bool replayed);
  // The game at the launch, for the undo; and putting it back.
  void TakeRoundStart();
  void RestoreRoundStart();
  void ShowToolTip(std::string text, Vector2 pos, int ms);
  // Counts down the tools' waits (each tick).
  void ToolTick(int tick);
  // Finds the tools' buttons in the window and gives them their handlers.
  void OpenTools();
  // Shows the tools' state on the window (each frame).
  void SyncTools();
};
