// content_pack: makes a folder that any static HTTP server can serve as the game's content
// server. It holds the help record and the level and ball-count files as packed asset files,
// at the paths the game asks for:
//
//   <out>/BrickData_Lumo/help.json
//   {"time":<stamp>,"LvData":"/BrickData/lvdata","Ball":"/BrickData/ball"} <out>/BrickData/lvdata
//   the level file, packed <out>/BrickData/ball                the ball-count file, packed
//   <out>/php/img/map/32/<name>.png     level map pictures (with --maps)
//
//   content_pack --levels FILE --balls FILE --out DIR [--stamp N] [--maps DIR]
//
// Both files are checked as the game checks them before anything is written. The stamp tells
// players' games that the set is new; by default it is worked out from the two files, so a
// changed set gets a new stamp and the same set the same one. Exit 2 for bad flags or files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/asset_pack.h"
#include "engine/data_folder.h"
#include "engine/image.h"
#include "session/js_help.h"
#include "session/lv_unit.h"

namespace {

struct Args {
  std::string levels;
  std::string balls;
  std::string out;
  std::string maps;
  long stamp = -1;  // -1: from the files
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "content_pack: %s\n", why.c_str());
  return 2;
}

bool Write(const std::string& path, const std::string& bytes) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return engine::CreateFolders(folder) && engine::WriteFileAtomic(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::printf("content_pack --levels FILE --balls FILE --out DIR [--stamp N] [--maps DIR]\n");
      return 0;
    }
    if (i + 1 >= argc) return Fail("missing value after " + a);
    const std::string v = argv[++i];
    if (a == "--levels") {
      args.levels = v;
    } else if (a == "--balls") {
      args.balls = v;
    } else if (a == "--out") {
      args.out = v;
    } else if (a == "--maps") {
      args.maps = v;
    } else if (a == "--stamp") {
      char* end = nullptr;
      args.stamp = std::strtol(v.c_str(), &end, 10);
      if (end == v.c_str() || *end != '\0' || args.stamp < 1 || args.stamp > 2147483647)
        return Fail("--stamp needs a whole number from 1 to 2147483647");
    } else {
      return Fail("unknown flag " + a);
    }
  }
  if (args.levels.empty() || args.balls.empty() || args.out.empty())
    return Fail("--levels, --balls and --out are required");

  const std::optional<std::string> levels = engine::ReadFile(args.levels);
  if (!levels) return Fail("cannot read " + args.levels);
  const std::optional<std::string> balls = engine::ReadFile(args.balls);
  if (!balls) return Fail("cannot read " + args.balls);
  const auto levelSet = ParseLevelFile(*levels);
  if (!levelSet) return Fail(args.levels + " is not a level file");
  if (!ParseBallFile(*balls)) return Fail(args.balls + " is not a ball-count file");

  JsHelp help;
  help.time = static_cast<int>(
      args.stamp > 0 ? args.stamp : 1 + (engine::Crc32(*levels + *balls) & 0x3FFFFFFFu));
  help.LvData = "/BrickData/lvdata";
  help.Ball = "/BrickData/ball";
  const std::string out = args.out;
  engine::AssetEntry levelEntry{"lvdata", true, *levels};
  engine::AssetEntry ballEntry{"ball", true, *balls};
  if (!Write(out + "/BrickData_Lumo/help.json", help.ToJson()) ||
      !Write(out + "/BrickData/lvdata", engine::PackAssets({levelEntry})) ||
      !Write(out + "/BrickData/ball", engine::PackAssets({ballEntry})))
    return Fail("cannot write into " + out);

  int pictures = 0;
  if (!args.maps.empty()) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(args.maps, ec)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".png" || !engine::IsSafeFileName(name)) continue;
      const std::optional<std::string> png = engine::ReadFile(entry.path().string());
      if (!png || !engine::Image::DecodePng(*png)) return Fail(name + " is not a PNG picture");
      if (!Write(out + "/php/img/map/32/" + name, *png)) return Fail("cannot write " + name);
      ++pictures;
    }
    if (ec) return Fail("cannot read " + args.maps);
  }
  std::printf("content_pack: %zu levels, stamp %d, %d map pictures, in %s\n", levelSet->size(),
              help.time, pictures, out.c_str());
  return 0;
}
