#pragma once
// The player profile: coins, tool stocks, golden aim charges, owned ball skins and the skin in
// use, best stars per level, the highest unlocked level, the level being played with its
// running score and star thresholds, the sound switch and the saved endless game.
// Every value that must survive a restart is written to the settings store when it changes;
// a new MyData over the same store reads it all back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/endless_board.h"
#include "engine/scene.h"
#include "progress/economy.h"
#include "progress/game_model.h"
#include "progress/ordered_map.h"
#include "progress/profile_links.h"

// The saved endless game is the EndlessBoard part (EndLessIndex, EndLessHeight, ...).
class MyData : public engine::Component, public EndlessBoard {
 public:
  // The game's own names for prices (their values are in progress/economy.h) and constants.
  static constexpr int _DefultBallIndex = 30;  // skin every player owns
  static constexpr std::string_view _DefultBallName = "28_12_01";
  static constexpr int BuyBall = economy::kSkinAnalyticsValue;
  static constexpr int ADDBALLNUM_COIN = economy::kMoreBallsPrice;
  static constexpr int SEND_BIGBALL = economy::kGiftSkinPrice;
  static constexpr int BOM_COIN = economy::kScreenBombPrice;
  static constexpr int TANTAN_COIN = economy::kShieldPrice;
  static constexpr int ZhAYIHAN_COIN = economy::kClearRowPrice;
  static constexpr int CLEAR3LINE = economy::kContinuePricePerRow;
  static constexpr int BACK_COIN = economy::kUndoPrice;
  static constexpr int BuyAddBallBuff = economy::kExtraBallBonusPrice;
  static constexpr int BuyHJY = economy::kGoldenAimPrice;
  static constexpr float WorldBomParsm = 0.333f;  // share of hit points the screen bomb takes
  static constexpr float STAR3_PERCENT = 0.35f;   // three stars: share of the maximum score
  static constexpr float STAR3_LAST = 3.9f;       // maximum-score weight of a hit-point block
  static constexpr int StepAddScore = 10;         // points of a destroyed block, no bonus
  static constexpr int LookShop = economy::kCoinVideoBase;

  // The ball catalogue: head x types x nums, 75 skins, index 0..74.
  static constexpr int head[5] = {20, 24, 28, 32, 36};  // diameters, interface units
  static constexpr std::string_view types[1] = {"12"};
  static constexpr std::string_view nums[15] = {"01", "02", "03", "04", "05", "06", "07", "08",
                                                "09", "10", "11", "12", "13", "14", "15"};
  static constexpr int _AllBallNum = 15;  // skins per diameter
  int GetAllBallNum() const { return 75; }
  int GetAllBallType() const { return _AllBallNum; }

  // True for a catalogue index (0..74).
  static bool IsBallIndex(int index) { return index >= 0 && index < 75; }
  // Resource name of skin `index`, e.g. 30 -> "28_12_01"; empty outside the catalogue.
  static std::string GetBallName(int index);
  // Diameter of skin `index` in interface units (0 outside the catalogue); radius = d / 2.
  static int GetBallDiameter(int index);
  // Coin price of skin `index` by its number (0 outside the catalogue).
  static int GetBallPrice(int index);

  // The single profile (null before creation and after destruction).
  static MyData* inst;
  static int SUM_LV;             // playable levels; the level file's length once loaded
  static GameModel _GameModel;   // mode of the game being played
  static int openTarget;         // golden aim charges in stock
  static bool NowTargetNumZore;  // the charge count was set to zero
  static bool target_btn;        // automatic golden aim purchase

  // The calls into other subsystems (see ProfileLinks); replaceable for tests.
  static ProfileLinks& Links();

  // Reads the stored profile and becomes `inst`. The owned skins, the ball in use, the endless
  // game and the purchase switch load 0.5 s of game time later (the engine clock's now, or
  // `gameTimeSeconds`).
  MyData();
  explicit MyData(double gameTimeSeconds);
  ~MyData() override;

  // Each logic tick: runs the delayed start step when its time has come.
  void FixedUpdate() override;
  // Runs the delayed start step once game time (seconds) reaches creation + 0.5 s.
  void UpdateDelayed(double gameTimeSeconds);
  // The delayed start step; runs at most once. Public so that tests can run it.
  void _Start();
  bool Started() const { return started_; }

  // Current interface language key.
  static std::string GetLanguage();

  // Coins; setting stores "Coin" and refreshes the coin displays.
  int _Coin() const { return coin; }
  void Set_Coin(int value);
  // Pays (> 0, with the coin sound) or charges (< 0) coins; a charge that would leave the
  // coins negative is refused with false and changes nothing. 0 stores again and plays the sound.
  bool SetReward(int rewardGold);
  // Tool stocks; any value is held, one of 0 or more is also stored under its key.
  int BomNum() const { return bomNum; }
  void SetBomNum(int value);
  int OneLineNum() const { return onelineNum; }
  void SetOneLineNum(int value);
  int TaotaoNum() const { return taotao; }
  void SetTaotaoNum(int value);
  int AddBallNum() const { return addballNum; }
  void SetAddBallNum(int value);

  // Golden aim charges: a value <= 0 becomes 0; stored; a drop reports one use.
  static int _OpenTarget() { return openTarget; }
  static void Set_OpenTarget(int value);
  // Automatic golden aim purchase switch; stored as 1 or 0.
  static bool _OpenTargetBtn() { return target_btn; }
  static void Set_OpenTargetBtn(bool on);

  // Owned skins: ball index -> resource name.
  const OrderedMap<int, std::string>& _BallData() const { return ballData_; }
  // Skin in use; an unowned index (or one outside 0..74) selects skin 30.
  int curBallIndex() const { return ballindex; }
  void SetCurBall(int index);
  // Interface address of the skin in use.
  const std::string& ballType() const { return ballType_; }
  // Adds an owned skin (gift or purchase) and stores the owned list; an owned index is a no-op.
  void MBall(int index, const std::string& name);

  // Best stars per level number.
  const OrderedMap<std::uint16_t, std::uint8_t>& _StarLv() const { return starLv_; }
  int _OpenMaxLevel() const { return openMaxLv; }
  void Set_OpenMaxLevel(int lv) { openMaxLv = lv; }

  // Chooses the level to play.
  void SelectLvl(int lv) { _Level = lv; }
  // After a win: winning the highest unlocked level unlocks the next one.
  void UpdateLevel(int lv);
  // The level file holds `lv` levels; refreshes the main screen's level list.
  static void UpdateSUMLV(int lv);
  // Best stars of level `temp`; 0 when none.
  int GetStar(int temp) const;
  // Sum of all best stars.
  int GetSumStar() const;
  // Stars (0..3) of the running score; 0 without thresholds (endless).
  int ShowStarNum() const;
  // Records the stars of the finished level; answers the stars newly earned.
  int OverGame();
  // Stores the stars per level and posts `num` (the star total) to the leaderboard and analytics.
  void ReportScore(int num);

  // Sets up the score of a level: n1 blocks in the level model, n2 hit-point blocks on board.
  void JsAllScore(int n1, int n2);
  // Sets up the score of an endless game: no stars, the saved score.
  void JsAllScore();
  // One destroyed hit-point block of launch `index`; `buff` is the score bonus. Answers the new
  // running score; `_CurIndex` gets the number of blocks destroyed so far in this launch.
  int AddScore(int index, bool buff, int& _CurIndex);
  // Undo of a round: the score before the last shot.
  int BackScore();

  // Counts one more start of the current level; answers the count, this start included.
  int GetAtkLvNum();
  // Endless rows descended minus one in endless mode, else 0.
  int DownCount() const;
  // True on the first call ever.
  bool IsFrist();
  // Sound switch (true = off): stored, and the interface volume set to 0 or 1.
  void SetSound(bool isSoundOff);

  // The most rows and balls a saved endless game can hold (one ball is gained per row at
  // most; far beyond anything played): larger stored values are cut to these.
  static constexpr int kMaxEndlessRows = 1000000;
  static constexpr int kMaxEndlessBalls = 10000;
  // Loads the saved endless game from the store.
  void InitEndLess();
  // Stores the saved endless game: the four integers and both lists.
  void SaveEndLess();
  // Copies of the saved endless block codes and numbers.
  std::vector<std::uint8_t> EndLessBlockType() const { return BlockTypeArr; }
  std::vector<int> EndLessBlockNumArr() const { return BlockNumArr; }

  // Plain fields of the game being played.
  int openMaxLv = 1;     // highest level unlocked
  int _Level = 1;        // level being played or last chosen
  int _Lv_Score = 0;     // running score
  int _Step_Score = 0;   // points of the block destroyed last in this shot
  int _PreLvScore = 0;   // score before this shot
  int CtrlIndex = -1;    // launch number of the shot being scored
  int _CurCtlIndex = 0;  // hit-point blocks destroyed in this shot
  int MaxScore = 0;
  int _Star2 = 0;
  int _Star3 = 0;
  bool isSound = false;  // true when sound is off

 private:
  void StoreStarLv();
  void StoreBallData();

  int coin = 0;
  int bomNum = 0;
  int onelineNum = 0;
  int taotao = 0;
  int addballNum = 0;
  OrderedMap<int, std::string> ballData_;
  int ballindex = 0;
  std::string ballType_;
  OrderedMap<std::uint16_t, std::uint8_t> starLv_;

  double startAt_ = 0.5;
  bool started_ = false;
};
