// The downloader: answers arrive once, later, on Update; cache files are written whole and
// only under plain names.
#include <gtest/gtest.h>

#include <optional>

#include "engine/data_folder.h"
#include "tests/leveldata/fake_transport.h"
#include "tests/support/test_util.h"

namespace {

// Drives the downloader through its static calls with a transport the test controls, then once
// more over the real engine transport. A request goes to the transport at once, but its answer is
// held until Update hands it to the callback, so each test makes requests, lets the transport
// answer, checks that nothing has arrived, and then calls Update. An empty text stands for
// failure, and "11" for a file that was stored. The static calls reach whichever downloader is
// alive, so the fixture keeps one for the length of each test.
class Download : public ::testing::Test {
 protected:
  testsupport::TempDir folder;
  FakeTransport::State net;
  // Must stay the last member: the transport keeps a reference to `net`, and members are built in
  // order and destroyed in reverse, so `net` and the folder outlive the downloader.
  DownloadJson downloader{folder.Path(), std::make_unique<FakeTransport>(net)};

  // Collects every answer of one request.
  struct Answers {
    std::vector<std::string> texts;
    // The callback holds a pointer to this object, so an Answers has to outlive the Update that
    // delivers to it.
    DownloadJson::TextCallback Callback() {
      return [this](const std::string& t) { texts.push_back(t); };
    }
  };
};

TEST_F(Download, TextAnswersOnceOnALaterUpdate) {
  Answers ok, failed;
  DownloadJson::DownJson("http://host/a.json", ok.Callback());
  DownloadJson::DownJson("http://host/missing", failed.Callback());
  ASSERT_EQ(net.requests.size(), 2u);
  // The answer now sits in the downloader: Pending still counts both requests below, although the
  // transport has finished with them.
  ASSERT_TRUE(Answer(net, "a.json", true, "{\"x\":1}"));
  ASSERT_TRUE(Answer(net, "missing", false, "<h1>404</h1>"));
  EXPECT_TRUE(ok.texts.empty()) << "answered inside the transport's call";
  EXPECT_EQ(downloader.Pending(), 2);
  downloader.Update();
  // The second Update would expose an answer delivered twice.
  downloader.Update();
  EXPECT_EQ(ok.texts, std::vector<std::string>{"{\"x\":1}"});
  // The body of a failed answer is dropped, so the caller sees an empty text and not the error
  // page.
  EXPECT_EQ(failed.texts, std::vector<std::string>{""});
  EXPECT_EQ(downloader.Pending(), 0);
}

TEST_F(Download, NeverAnswersInsideTheCall) {
  // Every path that can finish at once: a transport that answers inside Get, an address that is
  // not absolute (no content server), a refused name, a local file, a picture.
  net.answerAtOnce = true;
  // Reports success, yet the picture callback still gets null, because these bytes are not an
  // image.
  net.atOnce = HttpAnswer{true, "body"};
  Answers a;
  DownloadJson::DownJson("http://host/x", a.Callback());
  DownloadJson::DownJson("/BrickData_Lumo/help.json", a.Callback());
  DownloadJson::DownJson("http://host/x", a.Callback(), "../escape");
  DownloadJson::LoadABJson("file://" + folder.File("none"), a.Callback());
  int pictures = 0;
  DownloadJson::DownImg("http://host/p.png", [&](const DownloadedPicture* p) {
    EXPECT_EQ(p, nullptr);
    ++pictures;
  });
  EXPECT_TRUE(a.texts.empty());
  EXPECT_EQ(pictures, 0);
  downloader.Update();
  // Answers come in the order of the calls: only the first request succeeds, and the other three
  // end as empty texts.
  EXPECT_EQ(a.texts, (std::vector<std::string>{"body", "", "", ""}));
  EXPECT_EQ(pictures, 1);
}

TEST_F(Download, ASecondAnswerOfTheTransportIsIgnored) {
  Answers a;
  DownloadJson::DownJson("http://host/x", a.Callback());
  // Copied out of the request so that it can be called twice; the Answer helper removes a request
  // once it has answered it.
  auto done = net.requests[0].done;
  done(HttpAnswer{true, "first"});
  done(HttpAnswer{true, "second"});
  downloader.Update();
  EXPECT_EQ(a.texts, std::vector<std::string>{"first"});
}

TEST_F(Download, FileIsStoredWholeAndFailureKeepsThePreviousOne) {
  Answers stored, empty, failed;
  DownloadJson::DownJson("http://host/lv", stored.Callback(), "LvDatav2");
  Answer(net, "lv", true, "new level set");
  DownloadJson::DownJson("http://host/ball", empty.Callback(), "Ballv2");
  // An empty body with a success status still counts as a stored file: the caller gets "11" and an
  // empty file exists.
  Answer(net, "ball", true, "");
  downloader.Update();
  EXPECT_EQ(stored.texts, std::vector<std::string>{"11"});
  EXPECT_EQ(empty.texts, std::vector<std::string>{"11"});
  EXPECT_EQ(engine::ReadFile(folder.File("LvDatav2")), std::optional<std::string>("new level set"));
  // The optional tells an empty file from a missing one, which would read as no value.
  EXPECT_EQ(engine::ReadFile(folder.File("Ballv2")), std::optional<std::string>(""));

  DownloadJson::DownJson("http://host/lv", failed.Callback(), "LvDatav2");
  // The error page must reach neither the caller nor the cache file, which keeps the text stored
  // by the first request.
  Answer(net, "lv", false, "server error page");
  downloader.Update();
  EXPECT_EQ(failed.texts, std::vector<std::string>{""});
  EXPECT_EQ(engine::ReadFile(folder.File("LvDatav2")), std::optional<std::string>("new level set"));
}

TEST_F(Download, CacheNamesThatLeaveTheFolderAreRefused) {
  for (const char* name : {"../LvDatav2", "sub/LvDatav2", "..", ".hidden", "a\\b"}) {
    testsupport::ErrorLines errors;
    Answers a;
    DownloadJson::DownJson("http://host/lv", a.Callback(), name);
    // The name is checked before anything is sent, so a refused name costs no request; the caller
    // still gets its one empty answer on Update.
    EXPECT_TRUE(net.requests.empty()) << name << ": a request was sent";
    downloader.Update();
    EXPECT_EQ(a.texts, std::vector<std::string>{""}) << name;
    EXPECT_EQ(errors.lines.size(), 1u) << name;
  }
}

TEST_F(Download, LoadABJsonReadsTheCachedText) {
  ASSERT_TRUE(engine::WriteFileAtomic(folder.File("Ballv2"), R"({"target":[1,2]})"));
  Answers there, missing;
  DownloadJson::LoadABJson("file://" + folder.File("Ballv2"), there.Callback(), "Ballv2");
  // A file that can't be read ends like a failed download, with an empty text.
  DownloadJson::LoadABJson("file://" + folder.File("nothing"), missing.Callback());
  downloader.Update();
  EXPECT_EQ(there.texts, std::vector<std::string>{R"({"target":[1,2]})"});
  EXPECT_EQ(missing.texts, std::vector<std::string>{""});
}

// An escape already present is kept (%41), while a lone percent sign becomes %25; bytes outside
// ASCII are escaped one by one. An address without an http or https scheme and a host gives an
// empty text.
TEST(DownloadAddress, TextAddressesAreEscapedAndMustBeAbsolute) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"http://host/a b.json", "http://host/a%20b.json"},
      {"HTTPS://host/x?q=1&r=%41", "HTTPS://host/x?q=1&r=%41"},
      {"http://host/100%", "http://host/100%25"},
      {"http://host/\xe5\x9c\xa8", "http://host/%E5%9C%A8"},
      {"/BrickData_Lumo/help.json", ""},
      {"http:///nohost", ""},
      {"file:///etc/passwd", ""},
      {"", ""},
  };
  for (auto c : cases) EXPECT_EQ(DownloadJson::NormaliseUrl(c.in), c.out) << c.in;
}

TEST(DownloadAddress, NoDownloaderNoRequest) {
  // This test has no fixture, so no downloader may be left over from an earlier one; otherwise the
  // call below would reach it.
  ASSERT_EQ(DownloadJson::inst(), nullptr);
  bool called = false;
  DownloadJson::DownJson("http://host/x", [&](const std::string&) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace

#include <chrono>
#include <thread>

#include "engine/http.h"

namespace {

TEST(DownloadEngine, RefusedConnectionAnswersEmptyOnce) {
  testsupport::TempDir folder;
  // Declared before the downloader so that it outlives the transport built on it.
  engine::Http http;
  DownloadJson downloader{folder.Path(), MakeEngineTransport(http)};
  std::vector<std::string> texts;
  DownloadJson::DownJson("http://127.0.0.1:1/help.json",
                         [&](const std::string& t) { texts.push_back(t); });
  DownloadJson::DownJson(
      "http://127.0.0.1:1/lv", [&](const std::string& t) { texts.push_back(t); }, "LvDatav2");
  EXPECT_TRUE(texts.empty());
  // The worker answers a refused connection at once; wait for it without a deadline in the test's
  // logic.
  for (int i = 0; i < 500 && downloader.Pending() > 0; ++i) {
    // Answers are only handed over by Update, so the loop has to keep calling it. It gives up
    // after 500 waits of 10 ms, about five seconds, and the check below then fails instead of the
    // test hanging.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    downloader.Update();
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"", ""}));
  // A refused connection leaves no cache file behind, not even an empty one.
  EXPECT_FALSE(engine::ReadFile(folder.File("LvDatav2")));
}

}  // namespace
