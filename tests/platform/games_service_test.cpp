// The games service: sign-in, leaderboards kept in the settings store's database among a seeded
// field of rivals, pages and ranks, achievements, the rival panel of the endless mode and the
// play-time board.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/score_book.h"
#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/ui_package.h"
#include "platform/phb.h"
#include "platform/platform_links.h"
#include "platform/user_sdk.h"
#include "services/local_games_service.h"
#include "services/rival_field.h"
#include "tests/support/interface_util.h"
#include "tests/support/test_util.h"

namespace {

using services::LeaderboardPage;
using services::LocalGamesOptions;
using services::LocalGamesService;

// Answers need one pumped frame, so a test can look at the state before and after them. With no
// rivals by default, a board holds just the rows the test itself puts there.
LocalGamesOptions Quiet(int rivals = 0) {
  LocalGamesOptions o;
  o.answerFrames = 1;
  o.rivals = rivals;
  o.boards = {{"stars", "BoardStars", 60}, {"endless", "BoardEndless", 400}};
  return o;
}

// Three pumps by default, more than the single frame that Quiet() sets for an answer, so a request
// made before the call has been answered when it returns.
void Frames(services::GamesService& s, int n = 3) {
  for (int i = 0; i < n; ++i) s.Pump();
}

// A book whose "endless" board already holds rivals at the given values.
std::unique_ptr<engine::ScoreBook> BookWith(const std::vector<std::int64_t>& rivals) {
  auto book = engine::ScoreBook::Open("");
  std::vector<engine::ScoreRow> rows;
  // The index goes into the id, so rivals with equal values, such as the two at 800 in the rank
  // test, remain separate rows.
  for (std::size_t i = 0; i < rivals.size(); ++i)
    rows.push_back({"r" + std::to_string(i), "Rival " + std::to_string(i), rivals[i]});
  book->Put("endless", rows);
  return book;
}

TEST(GamesSignIn, OneSignInAtATimeAndFailureAsConfigured) {
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds);
    LocalGamesOptions o = Quiet();
    o.signInSucceeds = succeeds;
    GameServiceSDK sdk(std::make_unique<LocalGamesService>(nullptr, o), GameServiceIds{});
    std::vector<int> answers;  // press number * 10 + answer
    // Two presses of the leaderboard button before the answer: one sign-in, one answer.
    EXPECT_TRUE(sdk.Login_Zhudong([&](bool ok) { answers.push_back(10 + ok); }));
    // The second press is accepted, yet its callback is not kept: the list after the frames holds
    // 11 (or 10 on failure) and no 21 or 20.
    EXPECT_TRUE(sdk.Login_Zhudong([&](bool ok) { answers.push_back(20 + ok); }));
    EXPECT_TRUE(sdk.mWaitingForAuth);
    EXPECT_TRUE(answers.empty());
    Frames(sdk.Service());
    EXPECT_EQ(answers, std::vector<int>{10 + succeeds});
    EXPECT_FALSE(sdk.mWaitingForAuth);
    EXPECT_EQ(sdk.Status(), succeeds);
    // The player has a name exactly when signed in.
    EXPECT_EQ(sdk.GetName().empty(), !succeeds);
    // Signed in, a sign-in answers at once; failed, the next one tries again.
    answers.clear();
    sdk.Login_JinMo([&](bool ok) { answers.push_back(30 + ok); });
    // Once signed in the callback runs inside the call, so 31 is there without a pump. After a
    // failure nothing comes until the frames run, and then the answer is 30.
    if (succeeds) {
      EXPECT_EQ(answers, std::vector<int>{31});
    } else {
      EXPECT_TRUE(answers.empty());
      Frames(sdk.Service());
      EXPECT_EQ(answers, std::vector<int>{30});
    }
  }
}

TEST(GamesSignIn, ReportsWaitForTheSignIn) {
  GameServiceSDK sdk(std::make_unique<LocalGamesService>(nullptr, Quiet()), GameServiceIds{});
  // The cast holds because the SDK was built with a LocalGamesService just above. It gives access
  // to BestOf and AchievementProgress, which read back what was stored.
  auto& service = static_cast<LocalGamesService&>(sdk.Service());
  sdk.ReportScore(50, "stars");
  sdk.SetAchievement("achievement_level_6", 100);
  EXPECT_FALSE(service.BestOf("stars"));
  EXPECT_EQ(service.AchievementProgress("achievement_level_6"), 0.0);
  sdk.Login_JinMo(nullptr);
  Frames(service);
  sdk.ReportScore(50, "stars");
  sdk.ReportScore(40, "stars");  // a board keeps the best
  sdk.SetAchievement("achievement_level_6", 100);
  sdk.SetAchievement("achievement_level_6", 20);  // progress never goes back
  // Steps add up, 3 + 2 = 5, whereas SetAchievement above keeps the highest progress it was given.
  sdk.SetAchievementStep("steps", 3);
  sdk.SetAchievementStep("steps", 2);
  EXPECT_EQ(service.BestOf("stars"), 50);
  EXPECT_EQ(service.AchievementProgress("achievement_level_6"), 100.0);
  EXPECT_EQ(service.AchievementProgress("steps"), 5.0);
}

// Scores, the rival field and achievements live in the settings store's file and come back on
// the next start; the settings store opens that file as before.
TEST(GamesBoards, KeptInTheSettingsStoresDatabase) {
  testsupport::TempDir dir;
  const std::string path = dir.File("settings.db");
  std::vector<services::LeaderboardEntry> firstField;
  {
    // The settings store and the score book have the same file open at once. The block closes both
    // before the second start, so what is read afterwards can only come from the disk.
    auto store = engine::SettingsStore::Open(path);
    store->SetInt("Coin", 321);
    LocalGamesService service(engine::ScoreBook::Open(path), Quiet(50));
    ASSERT_TRUE(engine::ScoreBook::Open(path)->OnDisk());
    service.SignIn(false, nullptr);
    Frames(service);
    service.SubmitScore("endless", 777);
    service.ReportAchievement("achievement_level_6", 100);
    // 51 entries are the 50 rivals and the player's own score.
    firstField = service.PageAt("endless", 0, 51).entries;
  }
  // Capture starts before the file is opened again, so an error line from either opening or from
  // the reads below fails the test.
  testsupport::ErrorLines errors;
  auto store = engine::SettingsStore::Open(path);
  EXPECT_EQ(store->GetInt("Coin"), 321);
  LocalGamesService service(engine::ScoreBook::Open(path), Quiet(50));
  // The best score, the entries and the achievements are read here without a sign-in.
  EXPECT_EQ(service.BestOf("endless"), 777);
  EXPECT_EQ(service.EntryCount("endless"), 51);
  EXPECT_EQ(service.AchievementProgress("achievement_level_6"), 100.0);
  const auto again = service.PageAt("endless", 0, 51).entries;
  ASSERT_EQ(again.size(), firstField.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].name, firstField[i].name);
    EXPECT_EQ(again[i].value, firstField[i].value);
  }
  EXPECT_TRUE(errors.lines.empty());
}

TEST(GamesBoards, AFileThatIsNotTheSettingsStoreIsLeftAlone) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.File("settings.db"), "not a database at all");
  testsupport::LogCapture log;
  auto book = engine::ScoreBook::Open(dir.File("settings.db"));
  EXPECT_FALSE(book->OnDisk());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  // The book still works for this run: the rows put in come back from memory, while the bytes of
  // the foreign file stay as they were.
  book->Put("b", {{"p", "P", 3}});
  EXPECT_EQ(book->Rows("b"), (std::vector<engine::ScoreRow>{{"p", "P", 3}}));
  EXPECT_EQ(testsupport::ReadBytes(dir.File("settings.db")), "not a database at all");
}

TEST(GamesBoards, RanksPagesAndTokens) {
  LocalGamesService service(BookWith({900, 800, 800, 700, 100}), Quiet());
  service.SignIn(false, nullptr);
  Frames(service);
  service.SubmitScore("endless", 650);
  // Equal values share a rank; the player sits below 700.
  struct Case {
    std::int64_t value;
    int rank;
  };
  // A rank is one more than the number of strictly higher entries. The board is now 900, 800, 800,
  // 700, 650, 100: 800 has one above it and ranks 2, 750 has three and ranks 4, 0 has six and
  // ranks 7.
  for (const Case& c : {Case{1000, 1}, {900, 1}, {850, 2}, {800, 2}, {750, 4}, {650, 5}, {0, 7}})
    EXPECT_EQ(service.RankOf("endless", c.value), c.rank) << c.value;

  const LeaderboardPage* got = nullptr;
  LeaderboardPage page;
  // Three entries centred on the player are one above, the player's own and one below. The page is
  // copied in the callback, so the checks don't depend on how long the pointer stays valid.
  service.LoadPlayerCentered("endless", 3, [&](const LeaderboardPage* p) {
    got = p;
    if (p) page = *p;
  });
  EXPECT_EQ(got, nullptr);  // never inside the call
  Frames(service);
  ASSERT_EQ(page.entries.size(), 3u);
  EXPECT_EQ(page.entries[0].value, 700);
  EXPECT_EQ(page.entries[1].value, 650);
  EXPECT_EQ(page.entries[2].value, 100);
  ASSERT_TRUE(page.player);
  EXPECT_EQ(page.player->rank, 5);
  // The pages above, one at a time, up to the top.
  std::vector<std::int64_t> above;
  std::string token = page.previousToken;
  // An empty token marks the top of the board. Above 700 the pages of two bring 800 and 800, then
  // 900 alone.
  while (!token.empty()) {
    LeaderboardPage more;
    service.LoadMore(token, 2, [&](const LeaderboardPage* p) {
      // A failed assertion leaves only the lambda. `more` then stays empty, and so does its token,
      // which ends the loop.
      ASSERT_NE(p, nullptr);
      more = *p;
    });
    Frames(service);
    // Entries within a page run from best to worst, so each page is read backwards to keep
    // climbing.
    for (auto it = more.entries.rbegin(); it != more.entries.rend(); ++it)
      above.push_back(it->value);
    token = more.previousToken;
  }
  EXPECT_EQ(above, (std::vector<std::int64_t>{800, 800, 900}));
  bool refused = false;
  // `refused` starts false, so a callback that never comes fails the test just as a page would.
  service.LoadMore("no token", 2, [&](const LeaderboardPage* p) { refused = p == nullptr; });
  Frames(service);
  EXPECT_TRUE(refused);
}

TEST(GamesBoards, RivalFieldIsSeededSpreadAroundThePlayerAndLeavesTheGamesDraws) {
  engine::Random::Seed(5);
  const engine::Random::State before = engine::Random::Save();
  const auto field = services::MakeRivalField(16, "endless", 2000, 300);
  const engine::Random::State after = engine::Random::Save();
  // The state words of the game's generator are equal before and after: making the field takes no
  // draw from it.
  EXPECT_EQ(std::vector<std::uint64_t>(before.s, before.s + 4),
            std::vector<std::uint64_t>(after.s, after.s + 4));
  const auto same = services::MakeRivalField(16, "endless", 2000, 300);
  const auto other = services::MakeRivalField(16, "stars", 2000, 300);
  ASSERT_EQ(field.size(), 300u);
  int near = 0, above = 0, below = 0;
  bool differs = false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    EXPECT_EQ(field[i].name, same[i].name);
    EXPECT_EQ(field[i].value, same[i].value);
    // Only the board's name differs between the two fields, so it must take part in the seeding.
    differs = differs || field[i].value != other[i].value;
    EXPECT_FALSE(field[i].name.empty());
    EXPECT_GE(field[i].value, 1);
    // Near means within 600 of the player's 2000, bounds excluded. A rival at exactly 2000 counts
    // as near but neither above nor below.
    near += field[i].value > 1400 && field[i].value < 2600;
    above += field[i].value > 2000;
    below += field[i].value < 2000;
  }
  EXPECT_TRUE(differs);
  EXPECT_GT(near, 90);   // a crowd close to the player ...
  EXPECT_GT(above, 60);  // ... with people to beat
  EXPECT_GT(below, 60);
}

// A games service the rival panel talks to: pages as the test gives them, calls counted.
class FakeSdk final : public UserSDK {
 public:
  LeaderboardPage first;
  std::vector<LeaderboardPage> above;  // answers of LoadMore, in order
  int loadMores = 0;
  std::vector<std::int64_t> reported;

  // Answers inside the call, unlike LocalGamesService, so the panel tests need no pumping.
  void LoadScores(const std::string&, PageCallback callback) override { callback(&first); }
  void LoadMore(const std::string&, int, PageCallback callback) override {
    ++loadMores;
    // The first call gets above[0]. Once the list runs out a call is still counted but gets no
    // answer.
    if (static_cast<std::size_t>(loadMores) <= above.size()) callback(&above[loadMores - 1]);
  }
  void ReportScore(std::int64_t num, const std::string&) override { reported.push_back(num); }
};

services::LeaderboardEntry Entry(std::int64_t value, int rank) {
  return {"r" + std::to_string(rank), "R", value, rank};
}

class RivalPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::LoadGamePackage(), nullptr);
    // The panel's texts come from the package, as the game wires them.
    PlatformLinks::inst().Text = [](std::string_view key) {
      return gui::UIPackage::GetByName("Game")->GetString(key, "English");
    };
    made = gui::UIPackage::CreateObject("Game", "GameWnd");
    ASSERT_TRUE(made && made->AsCom());
    // `com` is a plain pointer into the tree that `made` owns, valid until TearDown resets it.
    com = made->AsCom()->GetChild("startCom")->AsCom();
    ASSERT_NE(com, nullptr);
  }
  void TearDown() override {
    // The object goes before the package it was created from.
    made.reset();
    testsupport::UnloadPackages();
  }
  std::unique_ptr<gui::GObject> made;
  gui::GComponent* com = nullptr;
  FakeSdk sdk;
};

TEST_F(RivalPanel, PassingTheNextEntryShowsItsRank) {
  sdk.first.entries = {Entry(900, 10), Entry(800, 11), Entry(700, 12), Entry(650, 13)};
  sdk.first.player = Entry(650, 13);
  sdk.first.previousToken = "above";
  Phb phb(com, sdk, "endless", "endless");
  EXPECT_EQ(phb.GetPreScore(), 0);
  phb.Init();
  // _SuperIndex points at the entry to beat next: the player is at index 3, so it is 2, the entry
  // with 700.
  EXPECT_EQ(phb._SuperIndex, 2);
  EXPECT_EQ(phb.GetPreScore(), 700);
  EXPECT_EQ(phb.GetRank(), 13);
  // 720 passes 700, so the player takes that entry's rank, 12, and the index moves up to 800.
  phb.UpdateScore(720);
  EXPECT_EQ(phb._SuperIndex, 1);
  EXPECT_EQ(com->GetChild("upScore")->text(), "Beyond 12");
  EXPECT_TRUE(com->GetTransition("upScoreShow")->playing());
  EXPECT_EQ(phb.GetPreScore(), 800);
  EXPECT_EQ(phb.GetRank(), 12);
  phb.UpdateScore(730);  // passes nothing: _SuperIndex stays
  EXPECT_EQ(phb._SuperIndex, 1);
  // A previous page exists, but 800 is still ahead on this one, so nothing is loaded.
  EXPECT_EQ(sdk.loadMores, 0);
  EXPECT_FALSE(sdk.reported.empty());
}

TEST_F(RivalPanel, TheTopOfThePageLoadsThePreviousOneOnceAndRankOneNever) {
  sdk.first.entries = {Entry(900, 10), Entry(650, 11)};
  sdk.first.player = Entry(650, 11);
  sdk.first.previousToken = "above";
  LeaderboardPage higher;
  higher.entries = {Entry(2000, 8), Entry(1000, 9)};
  higher.player = Entry(650, 11);
  higher.previousToken = "higher";
  sdk.above = {higher};
  Phb phb(com, sdk, "endless", "endless");
  phb.Init();
  phb.UpdateScore(950);  // passes 900: none known above, the page above is asked for
  EXPECT_EQ(sdk.loadMores, 1);
  // The index now counts within the loaded page, whose last entry, 1000 at index 1, stands
  // directly above the 900 just passed.
  EXPECT_EQ(phb._SuperIndex, 1);  // 1000 is next
  EXPECT_EQ(phb.GetPreScore(), 1000);

  FakeSdk top;
  top.first.entries = {Entry(650, 1), Entry(300, 2)};
  top.first.player = Entry(650, 1);
  Phb leader(com, top, "endless", "endless");
  leader.Init();
  // Four updates, 660 to 690, with nobody above and no previous token: the panel must not ask for
  // a page on any of them.
  for (int s = 660; s < 700; s += 10) leader.UpdateScore(s);
  EXPECT_EQ(top.loadMores, 0);
  EXPECT_EQ(leader.GetRank(), 1);
}

TEST(PlayTime, MinutesArePostedAndSurviveARestart) {
  // The settings store is shared by the whole program, so the test starts with an empty one and
  // leaves an empty one behind.
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  FakeSdk sdk;
  {
    TimePhb time(sdk, "time");
    time.Start();
    // 7205 frames of 1/60 s make a little over 120 seconds. The five extra frames keep rounding in
    // the sum from missing the second minute.
    for (int frame = 0; frame < 2 * 60 * 60 + 5; ++frame) time.AddFrame(1.0 / 60.0);
  }
  // The posted values are running totals, 1 and then 2, not one minute each time.
  EXPECT_EQ(sdk.reported, (std::vector<std::int64_t>{1, 2}));
  TimePhb next(sdk, "time");
  next.Start();
  // The first object is gone, so the 2 can only have come from the settings store.
  EXPECT_EQ(next._SumTime, 2);
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
}

}  // namespace
