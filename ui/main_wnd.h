#pragma once
// The main screen. For now an empty window on the component "MainWnd" that passes the logic
// tick and the frame update on to the game screen once that exists.
#include "session/main_script.h"
#include "ui/ui_base.h"

class MainWnd : public UIBase, public IMainWnd {
 public:
  static inline MainWnd* inst = nullptr;

  MainWnd();
  ~MainWnd() override;

  // The 16 ms logic tick, passed to the game screen when it exists.
  void Update(int tick) override;
  // The frame's milliseconds, passed to the game screen when it exists.
  void DrawUpdate(int ms) override;
  void SetGlobalData(int coin_num, int star_num) override {
    UIBase::SetGlobalData(coin_num, star_num);
  }
  void Hide() override { UIBase::Hide(); }
};
