/*
 * Picks the installed asset folder when it holds a ui folder, and otherwise the path compiled into
 * the program.
 */
#include "app/asset_dir.h"

#include <filesystem>
#include <system_error>

std::string AssetDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // From /opt/x/bin/game the two parent_path calls give /opt/x.
    const fs::path installed = self.parent_path().parent_path() / "share" / "ninefold" / "assets";
    if (fs::is_directory(installed / "ui", ec)) return installed.string();
  }
  return NINEFOLD_ASSET_DIR;
}
