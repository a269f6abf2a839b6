/*
 * Switches the launch line warning on and off. The flag is set even without a board, so Showing()
 * answers either way.
 */
#include "session/warring_mgr.h"

#include "gui/gcomponent.h"

WarringMgr::WarringMgr(gui::GComponent* boxs) {
  if (boxs == nullptr) return;
  lastPushCtl = boxs->GetController("LastPush");
  lastPushEff = boxs->GetTransition("LastPushEff");
}

void WarringMgr::ShowWarring() {
  showing_ = true;
  if (lastPushCtl != nullptr) lastPushCtl->SetSelectedIndex(1);
  // Repeated calls leave a running animation alone instead of restarting it.
  if (lastPushEff != nullptr && !lastPushEff->playing()) lastPushEff->Play();
}

void WarringMgr::CloseWarring() {
  showing_ = false;
  if (lastPushCtl != nullptr) lastPushCtl->SetSelectedIndex(0);
  if (lastPushEff != nullptr && lastPushEff->playing()) lastPushEff->Stop();
}
