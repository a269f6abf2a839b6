// Level files and ball-count files as they come from a download or a developer's disk.
#include "fuzz/fuzz_quiet.h"
#include "session/lv_unit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  if (auto levels = ParseLevelFile(text)) WriteLevelFile(*levels);
  if (auto balls = ParseBallFile(text)) WriteBallFile(*balls);
  return 0;
}
