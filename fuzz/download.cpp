// Downloaded content: the help record, packed asset files and the pictures in them.
#include "engine/asset_pack.h"
#include "engine/image.h"
#include "fuzz/fuzz_quiet.h"
#include "session/js_help.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Text(data, size);
  std::string why;
  JsHelp::Parse(bytes, why);
  if (auto entries = engine::UnpackAssets(bytes, &why)) {
    for (const engine::AssetEntry& entry : *entries) engine::Image::DecodePng(entry.bytes, 512);
  }
  engine::FirstTextAsset(bytes, &why);
  engine::Image::DecodePng(bytes, 512);
  return 0;
}
