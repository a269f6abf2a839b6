#include "ui/main_wnd.h"

#include "session/game_wnd.h"

MainWnd::MainWnd() {
  Init("MainWnd");
  inst = this;
}

MainWnd::~MainWnd() {
  if (inst == this) inst = nullptr;
}

void MainWnd::Update(int tick) {
  if (GameWnd::inst != nullptr) GameWnd::inst->Update(tick);
}

void MainWnd::DrawUpdate(int ms) {
  if (GameWnd::inst != nullptr) GameWnd::inst->DrawUpdate(ms);
}
