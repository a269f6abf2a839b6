/*
 * Holds the newest version told until the main screen is open, then exchanges it for a banner
 * handle, after which Tell ignores further versions.
 */
#include "platform/version_notice.h"

#include "engine/context.h"
#include "platform/platform_links.h"

namespace {
VersionNotice* g_inst = nullptr;
// Each context starts without a version notice.
engine::PointerSlot<VersionNotice> instSlot{g_inst};
}  // namespace

VersionNotice::VersionNotice() {
  g_inst = this;
}

VersionNotice::~VersionNotice() {
  // A later notice may have taken the pointer, and it must stay.
  if (g_inst == this) g_inst = nullptr;
}

VersionNotice* VersionNotice::inst() {
  return g_inst;
}

void VersionNotice::Tell(float newest) {
  if (!banner_) pending_ = newest;
}

void VersionNotice::Update() {
  if (!pending_ || !PlatformLinks::inst().MainScreenOpen()) return;
  banner_ = PlatformLinks::inst().ShowVersionBanner(*pending_);
  pending_.reset();
}
