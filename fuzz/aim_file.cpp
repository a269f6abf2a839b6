// Aim files given with --replay.
#include <string>

#include "fuzz/fuzz_quiet.h"
#include "session/play_session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AimRecord record;
  std::string error;
  // Write runs only on a record that Parse accepted, so one input can exercise first the parser
  // and then the writer.
  if (AimRecord::Parse(std::string(fuzz::Text(data, size)), record, error)) record.Write();
  return 0;
}
