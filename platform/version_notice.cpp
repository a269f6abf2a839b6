#include "platform/version_notice.h"

#include "platform/platform_links.h"

namespace {
VersionNotice* g_inst = nullptr;
}

VersionNotice::VersionNotice() {
  g_inst = this;
}

VersionNotice::~VersionNotice() {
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
