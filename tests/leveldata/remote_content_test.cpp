// Downloads from a real HTTP server on the loopback: cache files replaced only by whole,
// accepted content; every failure one error line and the old cache kept; the level set
// refreshed without touching the player's progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/asset_pack.h"
#include "engine/data_folder.h"
#include "engine/http.h"
#include "engine/image.h"
#include "engine/settings_store.h"
#include "platform/download_json.h"
#include "progress/my_data.h"
#include "session/lv_data.h"
#include "session/lv_unit.h"
#include "tests/support/http_server.h"
#include "tests/support/test_util.h"

namespace {

using testsupport::HttpTestServer;

// One row per level: a square numbered 3, then a level holding just code 21, which uses no number.
const std::string kTwoLevels =
    R"({"target":[{"LvNum":[3],"LvType":[1,0,0,0,0,0,0,0,0]},{"LvNum":[],"LvType":[21,0,0,0,0,0,0,0,0]}]})";
const std::string kBalls = R"({"target":[5,6]})";

// Wraps one text in an asset pack, the form in which the level and ball files are served here.
std::string Packed(const std::string& name, const std::string& text) {
  return engine::PackAssets({{name, true, text}});
}

// The stalled server is given up after 400 ms, far inside the ten seconds that Settle allows.
engine::Http::Options Quick() {
  engine::Http::Options o;
  o.connectTimeoutMs = 500;
  o.totalTimeoutMs = 400;
  return o;
}

// Members are destroyed in reverse order, so the downloader goes before the HTTP client its
// transport uses, and both go before the folder and the server.
class RemoteContent : public ::testing::Test {
 protected:
  // Largest body accepted, 65536 bytes. The /huge case exceeds it; the other bodies served to this
  // downloader must stay below it.
  static constexpr std::size_t kLimit = 64 * 1024;

  // Runs frames until every request has answered (bounded).
  void Settle() {
    // On timeout Settle returns without failing the test itself; the caller notices through the
    // values it then checks.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (downloader.Pending() > 0 && std::chrono::steady_clock::now() < until) {
      downloader.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // One file download of `url` into the cache file `name`; answers the callback's text.
  std::string DownloadFile(const std::string& url, const std::string& name,
                           DownloadJson::ContentCheck check = {}) {
    // The starting text tells a callback that never ran from one that answered with the empty text
    // of a failure.
    std::string got = "(no answer)";
    DownloadJson::DownJson(
        url, [&got](const std::string& t) { got = t; }, name, check);
    // The callback writes into the local `got`, so the answer must have arrived before the
    // function returns.
    Settle();
    return got;
  }

  HttpTestServer server;
  testsupport::TempDir folder;
  engine::Http http{Quick()};
  DownloadJson downloader{folder.Path(), MakeEngineTransport(http, kLimit)};
};

TEST_F(RemoteContent, WholeDownloadReplacesTheCacheFile) {
  const std::string packed = Packed("lvdata", kTwoLevels);
  server.Set("/BrickData/lvdata", {.body = packed});
  // An older file is already in place, so the test covers replacement and not just creation.
  testsupport::WriteBytes(folder.File("LvDatav2"), "old");
  auto check = [](const std::string& t) { return ParseLevelFile(t).has_value(); };
  testsupport::ErrorLines errors;
  // "11" is the answer for a stored file; a failure answers with an empty text.
  EXPECT_EQ(DownloadFile(server.Url("/BrickData/lvdata"), "LvDatav2", check), "11");
  // The cache holds the pack byte for byte as served, not the text inside it.
  EXPECT_EQ(testsupport::ReadBytes(folder.File("LvDatav2")), packed);
  EXPECT_TRUE(errors.lines.empty());

  // Read back as the level data does: the pack's first text.
  std::string text;
  // Reading the cache is a request like a download: the text arrives in Settle, not inside the
  // call.
  DownloadJson::LoadABJson("file://" + folder.File("LvDatav2"),
                           [&text](const std::string& t) { text = t; });
  Settle();
  EXPECT_EQ(text, kTwoLevels);
  // Nothing but the cache file is left in the folder.
  int files = 0;
  // A count of 1 shows that no temporary file is left beside the cache file.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(RemoteContent, EveryFailureKeepsTheCacheWithOneErrorLine) {
  const std::string whole = Packed("lvdata", kTwoLevels);
  std::string damaged = whole;
  // Flips one bit in the middle. The length stays right, so the damage has to be found in the
  // content.
  damaged[damaged.size() / 2] ^= 0x20;
  server.Set("/404", {.status = 404, .body = "missing"});
  // The body is a proper level file, so the status alone must cause the refusal.
  server.Set("/500", {.status = 500, .body = kTwoLevels});
  server.Set("/stall", {.stall = true});
  // Spaces before JSON are legal, so the text would parse; it is the size, over the limit by the
  // whole level text and one byte, that rules it out.
  server.Set("/huge", {.body = std::string(kLimit + 1, ' ') + kTwoLevels});
  // Sends half of the pack and stops, so a partial body must not reach the cache.
  server.Set("/cut", {.body = whole, .truncateAt = static_cast<long>(whole.size() / 2)});
  server.Set("/dropped", {.close = true});
  server.Set("/damaged", {.body = damaged});
  server.Set("/not-levels", {.body = "<html>maintenance</html>"});
  // A faultless file, used in the rows with bad names: there the name is the one thing that can
  // fail.
  server.Set("/ok", {.body = whole});
  int refusedPort = 0;
  {
    // Borrows a free port and gives it back at the end of the block, so a connection to it is
    // refused.
    HttpTestServer gone;
    refusedPort = gone.Port();
  }
  struct Case {
    std::string url;
    std::string name;
    // False where the request must fail before reaching this server: a name that leaves or
    // subdivides the folder, an address without a host, or the port of the closed server.
    bool asked;  // whether the server may see the request
  };
  const std::vector<Case> cases = {
      {server.Url("/404"), "LvDatav2", true},
      {server.Url("/500"), "LvDatav2", true},
      {"http://127.0.0.1:" + std::to_string(refusedPort) + "/lv", "LvDatav2", false},
      {server.Url("/stall"), "LvDatav2", true},
      {server.Url("/huge"), "LvDatav2", true},
      {server.Url("/cut"), "LvDatav2", true},
      {server.Url("/dropped"), "LvDatav2", true},
      {server.Url("/damaged"), "LvDatav2", true},
      {server.Url("/not-levels"), "LvDatav2", true},
      {server.Url("/ok"), "../LvDatav2", false},
      {server.Url("/ok"), "sub/LvDatav2", false},
      {server.Url("/ok"), folder.File("LvDatav2"), false},
      {server.Url("/ok"), "..", false},
      {"/BrickData/lvdata", "LvDatav2", false},  // no content server configured
  };
  auto check = [](const std::string& t) { return ParseLevelFile(t).has_value(); };
  const std::string old = "old cache";
  testsupport::WriteBytes(folder.File("LvDatav2"), old);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " as " + c.name);
    // The server keeps the requests of earlier rows, so a row is judged by whether the number has
    // grown.
    const int before = static_cast<int>(server.Requests().size());
    testsupport::ErrorLines errors;
    // An empty answer, not "(no answer)": the callback must run on failure too.
    EXPECT_EQ(DownloadFile(c.url, c.name, check), "");
    EXPECT_EQ(errors.lines.size(), 1u);
    for (const std::string& line : errors.lines)
      EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << "address in the log: " << line;
    // Compared after every row, so the first failure that touches the cache is reported under its
    // own trace.
    EXPECT_EQ(testsupport::ReadBytes(folder.File("LvDatav2")), old);
    if (!c.asked) {
      EXPECT_EQ(static_cast<int>(server.Requests().size()), before);
    }
  }
  // The place where "../LvDatav2" would have landed, outside the folder that is counted below.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/../LvDatav2"));
  // Only the old cache file: no temporary left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(RemoteContent, TextsAndPicturesAnswerEmptyOnFailure) {
  // Three wide, so a decoded picture reports 3, while the callbacks below record 0 for a null
  // picture.
  auto png = engine::Image::Create(3, 2);
  ASSERT_TRUE(png);
  ASSERT_TRUE(png->canvas().SavePng(folder.File("map.png")));
  const std::string pngBytes = testsupport::ReadBytes(folder.File("map.png"));
  server.Set("/help.json", {.body = R"({"time":5})"});
  server.Set("/map.png", {.body = pngBytes});
  server.Set("/bad.png", {.body = "not a picture"});
  // A valid picture with an error status: it must count as failed although it could be decoded.
  server.Set("/boom.png", {.status = 500, .body = pngBytes});

  std::map<std::string, std::string> texts;
  // /404.json is never set on the server. `path` is captured by value, since the callbacks run
  // after the loop has moved on.
  for (const char* path : {"/help.json", "/404.json"})
    DownloadJson::DownJson(server.Url(path),
                           [&texts, path](const std::string& t) { texts[path] = t; });
  std::map<std::string, int> widths;
  for (const char* path : {"/map.png", "/bad.png", "/boom.png"})
    DownloadJson::DownImg(server.Url(path), [&widths, path](const DownloadedPicture* p) {
      widths[path] = p ? p->image->Width() : 0;
    });
  // A plain file path takes the same call as an address and has to give the same picture.
  DownloadJson::DownImg(folder.File("map.png"), [&widths](const DownloadedPicture* p) {
    widths["local"] = p ? p->image->Width() : 0;
  });
  // All six requests are under way together; one Settle waits for the last of them.
  Settle();
  EXPECT_EQ(texts["/help.json"], R"({"time":5})");
  EXPECT_EQ(texts["/404.json"], "");
  EXPECT_EQ(widths["/map.png"], 3);
  EXPECT_EQ(widths["local"], 3);
  EXPECT_EQ(widths["/bad.png"], 0);
  EXPECT_EQ(widths["/boom.png"], 0);
}

// Killed at random moments while it downloads and stores the level file over and over, the
// program leaves the cache file whole: the old content or one of the new ones.
TEST_F(RemoteContent, KillDuringADownloadLeavesTheCacheWhole) {
  const std::string versionA = Packed("lvdata", kTwoLevels);
  // The same levels behind 40000 spaces: a valid pack that differs from version A, so the
  // comparison below can tell the two apart.
  const std::string versionB = Packed("lvdata", std::string(40000, ' ') + kTwoLevels);
  server.Set("/a", {.body = versionA, .delayMs = 5});
  server.Set("/b", {.body = versionB, .delayMs = 5});
  const std::string old = Packed("lvdata", R"({"target":[{"LvNum":[],"LvType":[0]}]})");
  // A fixed seed repeats the same series of waits in each run, although the exact point of each
  // kill still depends on scheduling.
  std::mt19937 rng(16);
  for (int round = 0; round < 12; ++round) {
    // Each round starts from the old content, so a kill before the first finished store has a
    // known result.
    testsupport::WriteBytes(folder.File("LvDatav2"), old);
    const pid_t child = ::fork();
    // fork gives -1 on failure. Going on with it would call kill with -1, which signals every
    // process this user may signal.
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child builds its own client and downloader instead of sharing the ones inherited from
      // the parent.
      engine::Http childHttp(Quick());
      DownloadJson childDownloader(folder.Path(), MakeEngineTransport(childHttp));
      // The loop has no exit, so the child never gets to the fixture's clean-up, which would
      // remove the folder the parent is still using.
      for (int i = 0;; ++i) {
        DownloadJson::DownJson(
            server.Url(i % 2 ? "/b" : "/a"), [](const std::string&) {}, "LvDatav2");
        while (childDownloader.Pending() > 0) childDownloader.Update();
      }
    }
    // Waits from 0 to 60 ms against answers delayed by 5 ms spread the kills from before the first
    // store to after several.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<>(0, 60)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    // The file may be read only once the child is surely gone; waiting also removes its process
    // entry.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string now = testsupport::ReadBytes(folder.File("LvDatav2"));
    // Three whole contents are allowed; a mixture, a shortened file or an empty one fails.
    EXPECT_TRUE(now == old || now == versionA || now == versionB) << "round " << round;
    // The next start clears what the killed writer left beside it.
    engine::RemoveStaleTemporaries(folder.Path());
    // Counted after the clearing, so a temporary left by the killed writer must be gone while the
    // cache file itself remains.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path()))
      ++files;
    EXPECT_EQ(files, 1) << "round " << round;
  }
}

// The refresh through the real server: a set shorter than the player's progress replaces the
// levels but keeps the unlocked level and the stars; a malformed one changes nothing.
class LevelRefresh : public RemoteContent {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    // Stored before the profile is made, because the profile takes its stars from here: 3 + 2 + 1
    // gives the sum of 6 checked below. Level 300 lies far beyond the two-level set.
    engine::SettingsStore::inst().SetString("_StarLv", R"({"keys":[1,2,300],"values":[3,2,1]})");
    // A static, so it outlives the test; it is set here and put back in TearDown.
    MyData::SUM_LV = 1000;
    profile = std::make_unique<MyData>(0.0);
    // Above 800, the level a player must have passed before a refresh is scheduled.
    profile->Set_OpenMaxLevel(900);
    ASSERT_EQ(profile->GetSumStar(), 6);
    stars = profile->GetSumStar();
  }
  void TearDown() override {
    // The profile goes first, while the store it was built on is still in place.
    profile.reset();
    MyData::SUM_LV = 1000;
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  }
  // Starts the level data against the server and plays its refresh to the end.
  void RunRefresh(LvData& data) {
    // The order matters: the downloads are scheduled when the help record has arrived, so Settle
    // must come before Tick. 600 lies past both due times, and the next Settle fetches the files.
    data.Start();
    Settle();
    data.Tick(600.0);
    Settle();
    Settle();  // the stored files are read back on later frames
  }

  std::unique_ptr<MyData> profile;
  int stars = 0;
};

TEST_F(LevelRefresh, ShorterSetKeepsProgressAndStars) {
  // The record gives paths without a host; they are fetched from the server passed to LvData.
  server.Set("/BrickData_Lumo/help.json",
             {.body = R"({"time":77,"LvData":"/BrickData/lvdata","Ball":"/BrickData/ball"})"});
  server.Set("/BrickData/lvdata", {.body = Packed("lvdata", kTwoLevels)});
  server.Set("/BrickData/ball", {.body = Packed("ball", kBalls)});
  LvData data(folder.Path(), server.Url());
  data.LoadBuiltInFrom(NINEFOLD_SOURCE_DIR "/assets");
  // Makes sure that the refresh really shortens the set; otherwise the checks on kept progress
  // would show nothing.
  ASSERT_GT(data.LvDatas.size(), 2u);
  RunRefresh(data);
  EXPECT_EQ(data.LvDatas.size(), 2u);
  EXPECT_EQ(data.ballNum, (std::vector<std::uint8_t>{5, 6}));
  // No links are set in this test, so LvData's own defaults carry the new total to MyData.
  EXPECT_EQ(MyData::SUM_LV, 2);
  EXPECT_EQ(data.timesave(), 0);
  EXPECT_EQ(engine::SettingsStore::inst().GetInt("jshelp_time"), 77);
  // The unlocked level is not cut down to the new total of 2.
  EXPECT_EQ(profile->openMaxLv, 900);
  EXPECT_EQ(profile->GetSumStar(), stars);
  // Level 300 no longer exists in the set, yet its star stays readable and, as checked next,
  // stored.
  EXPECT_EQ(profile->GetStar(300), 1);
  EXPECT_EQ(engine::SettingsStore::inst().GetString("_StarLv"),
            R"({"keys":[1,2,300],"values":[3,2,1]})");

  // The next start takes the cached set before any answer of the server.
  server.Stop();
  // Loads no built-in levels, and the server is stopped, so two levels can come only from the
  // cache file.
  LvData next(folder.Path(), server.Url());
  next.Start();
  Settle();
  EXPECT_EQ(next.LvDatas.size(), 2u);
}

TEST_F(LevelRefresh, MalformedSetChangesNothing) {
  server.Set("/BrickData_Lumo/help.json",
             {.body = R"({"time":78,"LvData":"/BrickData/lvdata","Ball":"/BrickData/ball"})"});
  // The pack is intact but its content is not: 300 does not fit the byte a number is kept in, and
  // the level has no types.
  server.Set("/BrickData/lvdata", {.body = Packed("lvdata", R"({"target":[{"LvNum":[300]}]})")});
  // Valid JSON again, but with a text where the list of counts belongs.
  server.Set("/BrickData/ball", {.body = Packed("ball", R"({"target":"many"})")});
  LvData data(folder.Path(), server.Url());
  data.LoadBuiltInFrom(NINEFOLD_SOURCE_DIR "/assets");
  const std::size_t builtIn = data.LvDatas.size();
  const std::vector<std::uint8_t> balls = data.ballNum;
  testsupport::ErrorLines errors;
  RunRefresh(data);
  // Capturing started after the built-in files were loaded, so these lines belong to the refresh
  // alone.
  EXPECT_EQ(errors.lines.size(), 2u);  // one per refused file
  EXPECT_EQ(data.LvDatas.size(), builtIn);
  EXPECT_EQ(data.ballNum, balls);
  EXPECT_EQ(MyData::SUM_LV, 1000);
  EXPECT_EQ(data.timesave(), 2);
  // Without a stamp the next start finds the same record new and tries again.
  EXPECT_FALSE(engine::SettingsStore::inst().HasKey("jshelp_time"));
  // The check comes before the store, so refused content does not even create the file.
  EXPECT_FALSE(std::filesystem::exists(folder.File("LvDatav2")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("Ballv2")));
  EXPECT_EQ(profile->openMaxLv, 900);
}

}  // namespace

namespace {

// Runs the tool through the shell with its output discarded and gives its exit code, or -1 if it
// did not end normally.
int RunTool(const std::string& args) {
  const std::string command =
      NINEFOLD_BINARY_DIR "/tools/content_pack " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // system returns a wait status, not the exit code; the code has to be taken out of it, and is
  // valid only after a normal exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The folder content_pack makes, served file by file as a static server would, is installed.
TEST_F(LevelRefresh, ContentPackFolderServedStaticallyIsInstalled) {
  testsupport::TempDir work;
  testsupport::WriteBytes(work.File("levels.json"), kTwoLevels);
  testsupport::WriteBytes(work.File("balls.json"), kBalls);
  // A number without any types. The tool must refuse it with exit code 2 and leave no output
  // folder behind.
  testsupport::WriteBytes(work.File("broken.json"), R"({"target":[{"LvNum":[1]}]})");
  const std::string out = work.File("site");
  EXPECT_EQ(RunTool("--levels " + work.File("broken.json") + " --balls " + work.File("balls.json") +
                    " --out " + out),
            2);
  EXPECT_FALSE(std::filesystem::exists(out));
  ASSERT_EQ(RunTool("--levels " + work.File("levels.json") + " --balls " + work.File("balls.json") +
                    " --out " + out),
            0);
  int served = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    // The path below the output folder becomes the address, so the tool's own layout must match
    // what the game asks for.
    const std::string path = "/" + std::filesystem::relative(entry.path(), out).string();
    server.Set(path, {.body = testsupport::ReadBytes(entry.path().string())});
    ++served;
  }
  // The help record and the two files it points to.
  EXPECT_EQ(served, 3);
  // Starts without built-in levels and with an empty cache folder, so what is checked below came
  // from the served folder.
  LvData data(folder.Path(), server.Url());
  RunRefresh(data);
  EXPECT_EQ(data.LvDatas.size(), 2u);
  EXPECT_EQ(data.ballNum, (std::vector<std::uint8_t>{5, 6}));
  EXPECT_EQ(data.timesave(), 0);
  // The level file is fetched once; later reads use the cached copy.
  EXPECT_EQ(server.Count("/BrickData/lvdata"), 1);
}

}  // namespace
