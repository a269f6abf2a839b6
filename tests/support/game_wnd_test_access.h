#pragma once
// The tests' way into the game screen: the few writes that set up a situation no player could
// reach in a few moves, and reads of the round's inner state that only the screen itself
// needs. Each is named after the field it reaches, so that a test says what it checks.
#include <memory>
#include <utility>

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
  static const IndexQueue& ClearBuffQueue(const GameWnd& wnd) { return wnd.ClearBuffQueue; }
  // This frame's sound requests.
  static bool soundBomb(const GameWnd& wnd) { return wnd.soundBomb; }
  static bool soundLightning(const GameWnd& wnd) { return wnd.soundLightning; }
  static bool soundBuff(const GameWnd& wnd) { return wnd.soundBuff; }

  // --- What the window would show ---

  static const auto& ballNumLab(const GameWnd& wnd) { return wnd.ballNumLab; }
  static const char* downCountLab(const GameWnd& wnd) { return wnd.downCountLab.data(); }
  static const auto& toolTip(const GameWnd& wnd) { return wnd.toolTip; }
  static const ItemMgr& items(const GameWnd& wnd, int i) { return *wnd.items[i]; }
  static int sendToolPage(const GameWnd& wnd) { return wnd.sendToolPage; }
  static YinDaoMgr* _YindaoMgr(const GameWnd& wnd) { return wnd._YindaoMgr.get(); }
};
