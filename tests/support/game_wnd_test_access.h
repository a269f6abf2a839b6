#pragma once
// The tests' way into the game screen: the few writes that set up a situation no player could
// reach in a few moves, and reads of the round's inner state that only the screen itself
// needs. Each is named after the field it reaches, so that a test says what it checks.
#include <memory>
#include <utility>
#include <vector>

#include "session/game_wnd.h"
#include "ui_framework/sound_mgr.h"

struct GameWndTestAccess {
  // --- Set-ups ---

  // The endless row counter, as if that many rows had been survived.
  static void SetDownCount(GameWnd& wnd, int rows) { wnd.downCount = rows; }
  // A sound manager made after the test opened the sound device, so that it has its clips.
  static void SetSoundMgr(GameWnd& wnd, std::unique_ptr<SoundMgr> sound) {
    wnd.soundMgr = std::move(sound);
  }
  // An endless game lost at `height` model rows, `rounds` rounds, `score` points and `balls`
  // balls, whose stored board before the loss was `types` and `numbers`.
  static void SetEndlessLoss(GameWnd& wnd, int height, int rounds, int score, int balls,
                             std::vector<std::uint8_t> types, std::vector<int> numbers) {
    wnd.endlessLoss = {true, height, rounds, score, balls, std::move(types), std::move(numbers)};
  }
  // The endless save after a descent (isFail: the game was lost) or when asked (must).
  static void StoreEndlessBoard(GameWnd& wnd, bool isFail, bool must) {
    wnd.StoreEndlessBoard(isFail, must);
  }
  // The continues already offered in this level.
  static void SetClearLineNum(GameWnd& wnd, int continues) { wnd._ClearLineNum = continues; }
  // A game under way: the window shown and the board's cover gone.
  static void ShowInPlay(GameWnd& wnd) {
    wnd.visible = true;
    wnd.backPanelVisible = false;
  }

  // --- The round's inner state ---

  static int _BallDownNum(const GameWnd& wnd) { return wnd._BallDownNum; }
  static int _CurAtkNum(const GameWnd& wnd) { return wnd._CurAtkNum; }
  static int _SubBallNum(const GameWnd& wnd) { return wnd._SubBallNum; }
  static bool isFirstDowning(const GameWnd& wnd) { return wnd.isFirstDowning; }
  static bool IsPre(const GameWnd& wnd) { return wnd.IsPre; }
  static bool _OnClickOver(const GameWnd& wnd) { return wnd._OnClickOver; }
  static int dropPauseMs(const GameWnd& wnd) { return wnd.dropPauseMs; }
  static const IndexQueue& ClearBuffQueue(const GameWnd& wnd) { return wnd.world.Released(); }
  // This frame's sound requests (taken from the board, or still waiting there).
  static bool soundBomb(const GameWnd& wnd) { return wnd.soundBomb || wnd.world.Events().bomb; }
  static bool soundLightning(const GameWnd& wnd) {
    return wnd.soundLightning || wnd.world.Events().lightning;
  }
  static bool soundBuff(const GameWnd& wnd) { return wnd.soundBuff || wnd.world.Events().buff; }

  // --- What the window would show ---

  static const auto& ballNumLab(const GameWnd& wnd) { return wnd.ballNumLab; }
  static const char* downCountLab(const GameWnd& wnd) { return wnd.downCountLab.data(); }
  static const auto& toolTip(const GameWnd& wnd) { return wnd.toolTip; }
  static const ItemMgr& items(const GameWnd& wnd, int i) { return *wnd.items[i]; }
  static int sendToolPage(const GameWnd& wnd) { return wnd.sendToolPage; }
  static YinDaoMgr* _YindaoMgr(const GameWnd& wnd) { return wnd._YindaoMgr.get(); }
};
