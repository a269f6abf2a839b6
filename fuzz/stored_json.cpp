// The JSON values the profile keeps in the settings store (stars, owned skins, the endless
// board's codes and numbers), as a damaged or edited store may hold them.
#include "fuzz/fuzz_quiet.h"
#include "progress/serialization.h"

namespace {

template <typename Record>
void ReadAndWrite(std::string_view text) {
  if (auto record = Record::FromJson(text)) record->ToJson();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  ReadAndWrite<Serialization<std::uint16_t, std::uint8_t>>(text);
  ReadAndWrite<Serialization<int, std::string>>(text);
  ReadAndWrite<Serialization<int>>(text);
  ReadAndWrite<Serialization<std::uint8_t>>(text);
  return 0;
}
