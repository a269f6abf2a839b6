// Packed asset files: what goes in comes out, and a file cut off or damaged is never taken
// for a whole one.
#include "engine/asset_pack.h"

#include <gtest/gtest.h>

namespace {

TEST(AssetPack, EntriesComeBackAndTheFirstTextIsFound) {
  // The explicit length keeps the embedded zero byte; the eighth byte is the literal's own
  // terminator, so the entry also ends in a zero.
  const std::vector<engine::AssetEntry> entries = {{"icon", false, std::string("\x89PNG\n\0\n", 8)},
                                                   {"lvdata", true, "{\"target\":[]}\n"},
                                                   {"ball", true, ""}};
  const std::string file = engine::PackAssets(entries);
  std::string why;
  auto back = engine::UnpackAssets(file, &why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->size(), 3u);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ((*back)[i].name, entries[i].name);
    EXPECT_EQ((*back)[i].text, entries[i].text);
    EXPECT_EQ((*back)[i].bytes, entries[i].bytes);
  }
  EXPECT_EQ(engine::FirstTextAsset(file, &why), "{\"target\":[]}\n");
  // With only the binary entry packed there is no text to find, and the answer is empty rather
  // than the icon's bytes.
  EXPECT_FALSE(engine::FirstTextAsset(engine::PackAssets({entries[0]}), &why));
  EXPECT_TRUE(engine::LooksPacked(file));
  EXPECT_FALSE(engine::LooksPacked("{\"target\":[]}"));
  EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u);  // the CRC-32 check value
}

TEST(AssetPack, CutOrDamagedFilesAreRefused) {
  const std::string content = "{\"target\":[1,2,3]}";
  const std::string file = engine::PackAssets({{"lvdata", true, content}});
  std::string why;
  // Tries each proper prefix, from the empty string up to one byte short of the whole file.
  for (std::size_t n = 0; n < file.size(); ++n)
    EXPECT_FALSE(engine::UnpackAssets(file.substr(0, n), &why)) << "cut at " << n;
  const std::size_t start = file.find(content);
  for (std::size_t i = start; i < start + content.size(); ++i) {
    std::string damaged = file;
    // Flipping the lowest bit leaves the length as it was, so a size check alone would not notice
    // the change.
    damaged[i] ^= 0x01;
    EXPECT_FALSE(engine::UnpackAssets(damaged, &why)) << "byte " << i;
  }
  EXPECT_FALSE(engine::UnpackAssets(file + "x", &why));
  // The length has twenty digits, more than 64 bits can hold, and must be refused instead of
  // wrapping round to a small number.
  EXPECT_FALSE(engine::UnpackAssets("NFPACK 1\nT 99999999999999999999 00000000 x\n", &why));
}

}  // namespace
