// One file of the interface package: loaded, every component made and laid out, every
// picture rasterised and drawn.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/canvas.h"
#include "engine/image.h"
#include "fuzz/fuzz_quiet.h"
#include "gui/groot.h"
#include "gui/ui_package.h"

namespace {

// Built on the first call, which the initializer makes before it registers the clean-up. The
// string is therefore destroyed after the clean-up has run, and the path is still readable there.
std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  std::string pattern = (std::filesystem::temp_directory_path() / "ninefold-fuzz-XXXXXX").string();
  // mkdtemp replaces the trailing X characters in place, so it needs a writable string, and
  // pattern holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  Folder() = pattern;
  std::filesystem::create_directories(Folder() + "/Game");
  gui::UIPackage::SetAssetRoot(Folder());
  gui::GRoot::inst().SetDesignSize(640, 1136, 1.0f);
  std::atexit([] { std::filesystem::remove_all(Folder()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::FILE* file = std::fopen((Folder() + "/Game/10_fuzz.json").c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    // Closing flushes the buffered bytes, so the whole input is on disk before the package is
    // loaded.
    std::fclose(file);
  }
  // Packages, reported names and the root are process-wide, so each input clears what an earlier
  // one may have left.
  gui::UIPackage::RemoveAllPackages();
  gui::UIPackage::ClearMissingNames();
  gui::GRoot::inst().Reset();
  if (gui::UIPackage* package = gui::UIPackage::AddPackage("Game")) {
    auto canvas = engine::Canvas::Create(64, 64);
    for (const std::string& name : package->PictureNames()) {
      if (const engine::Image* picture = package->GetPicture(name))
        canvas->DrawImage(*picture, 0, 0);
    }
    for (const std::string& name : package->ComponentNames())
      gui::GRoot::inst().AddChild(gui::UIPackage::CreateObject("Game", name));
    gui::GRoot::inst().Draw(*canvas);
  }
  gui::GRoot::inst().Reset();
  gui::UIPackage::RemoveAllPackages();
  return 0;
}
