// The configuration file.
#include "engine/config.h"

#include "fuzz/fuzz_quiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Config config;
  config.LoadText(fuzz::Text(data, size), "fuzz");
  // The getters run whatever became of the load, so they also meet the configuration that refused
  // text leaves behind.
  config.ContentServer();
  config.NotchHeight();
  config.PlatformVersion();
  return 0;
}
