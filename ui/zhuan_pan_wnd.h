#pragma once
// The daily lucky wheel ("ZhuanPanWnd"): once a local day, when the main screen first shows
// and the player has unlocked level 30, the wheel opens with one free spin and, while a
// rewarded video can be shown, one more for a video. Six equal sectors, each a prize; the
// spin adds seven turns plus a uniform 0..359 degrees drawn from the engine's generator, so
// every sector comes up with probability 1/6. A ring of 24 lights chases around the wheel.
//
// The prize is decided and paid when the spin starts (the turn only shows it), and the day is
// stored with the free spin: a kill during the five seconds of the turn neither loses the
// prize nor gives the spin again, and a kill before spinning offers the wheel again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "progress/economy.h"
#include "ui_framework/ui_base.h"

class TimeEvent;

namespace gui {
class Controller;
class GComponent;
class GObject;
class Transition;
}  // namespace gui

class ZhuanPanWnd : public UIBase {
 public:
  // The settings key of the day number of the last granted wheel.
  static constexpr const char* kDayKey = "RotateDay";
  static constexpr int kCheckTicks = 60000;
  static constexpr float kTurnSeconds = 5.0f;
  static constexpr int kLights = 24;
  // Prizes by sector: coins (0 for a tool) and the prize icon.
  using Prize = economy::WheelPrize;
  static constexpr const std::array<Prize, 6>& kPrizes = economy::kWheelPrizes;

  static inline int _UpdateTime = 64000;
  static inline bool _CanRotate = false;
  static inline std::int32_t _Day = 0;
  // The open wheel, or null.
  static inline ZhuanPanWnd* _inst = nullptr;

  // The daily check (the main screen calls it with 0 when it first shows in a run).
  static void UpdateTime(int tick);
  static void InitDay();
  static void SetDay(std::int32_t d);
  // Whole days from 1970-01-01 to the device's local date and time.
  static std::int32_t Today();
  // Seconds until the next free spin can be offered (0 when one can be now).
  static std::int64_t NextFreeSpin();
  // The wheel's line "Next free spin in hh:mm:ss" in the current language.
  static std::string NextSpinText(std::int64_t seconds);
  // Forgets the run's state (a fresh run; tests).
  static void Reset();
  // Drops the wheel opened by UpdateTime (the interface is being taken down).
  static void DropHeld();

  ZhuanPanWnd();
  ~ZhuanPanWnd() override;

  // The sector under rotation r (any angle).
  static int SectorOf(float r);
  // Pays the prize of a sector.
  static void Grant(int sector);

  void OnClick();
  void SetRotate();
  void UpdateBtn();
  void LightUpdate();
  void InitLight();
  void CloseImg6();
  void close(gui::EventContext* context) override;

  int COUNT = 1;
  bool isClose = false;
  bool Spinning() const { return spinning_; }
  gui::GObject* Disc() const { return _Zizheng; }

 private:
  void OnLookSpin();
  void ShowImg(int sector);
  // Shows the time to the next free spin once today's free spin is spent.
  void ShowNextSpin();

  gui::GComponent* _Panel = nullptr;
  gui::GObject* _Zizheng = nullptr;
  std::array<gui::GObject*, 6> img6{};
  gui::GObject* _SpinBtn = nullptr;
  gui::GObject* _LookSpinBtn = nullptr;
  gui::GObject* _CloseBtn = nullptr;
  gui::GObject* smallcloseBtn = nullptr;
  gui::GObject* _NextTime = nullptr;
  std::array<gui::Controller*, kLights> lights{};
  int Light_Ding_COUNT = 0;
  std::shared_ptr<TimeEvent> _time;
  gui::GObject* _Img = nullptr;
  gui::Transition* _CloseEff = nullptr;
  bool spinning_ = false;
  bool stopSoundPlayed_ = false;
};
