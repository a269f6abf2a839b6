#include "engine/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "engine/data_folder.h"
#include "tests/support/http_server.h"
#include "tests/support/test_util.h"

using engine::Http;
using engine::HttpResponse;
using testsupport::HttpTestServer;

namespace {

// Pumps until nothing is pending (at most a few seconds).
void PumpUntilDone(Http& http) {
  // The limit turns a request that never finishes into failed checks instead of a hanging test
  // run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (http.Pending() > 0 && std::chrono::steady_clock::now() < deadline) {
    http.DeliverFinished();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

TEST(Http, TextAnswersArriveOnPumpAndErrorsAreValues) {
  HttpTestServer server(
      {{"/lv/help.json", {.body = R"({"time":3})"}}, {"/boom", {.status = 500, .body = "oops"}}});
  Http http;
  std::map<std::string, HttpResponse> got;
  // The path is captured by value, as the loop variable changes before the callbacks run; the map
  // is captured by reference and outlives the pumping.
  for (const char* path : {"/lv/help.json", "/missing", "/boom"})
    http.GetText(server.Url(path), [&got, path](const HttpResponse& r) { got[path] = r; });
  EXPECT_EQ(http.Pending(), 3);
  EXPECT_TRUE(got.empty());  // never inside the call
  PumpUntilDone(http);
  // The size is checked first because operator[] below would add an empty response for a path that
  // was never answered.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got["/lv/help.json"].ok);
  EXPECT_EQ(got["/lv/help.json"].body, R"({"time":3})");
  EXPECT_FALSE(got["/missing"].ok);
  EXPECT_EQ(got["/missing"].status, 404);
  EXPECT_FALSE(got["/boom"].ok);
  EXPECT_EQ(got["/boom"].status, 500);
}

TEST(Http, FilesAreStoredOnlyOnSuccess) {
  HttpTestServer server({{"/LvDatav2", {.body = "levels"}}, {"/zero", {.body = ""}}});
  testsupport::TempDir dir;
  Http http;
  http.SetBaseUrl(server.Url(""));
  const std::string kept = dir.File("kept");
  // The old content stands for an earlier download: the 404 for /missing must leave it as it is.
  ASSERT_TRUE(engine::WriteFileAtomic(kept, "old cache"));
  std::map<std::string, bool> stored;
  http.GetFile("/LvDatav2", dir.File("LvDatav2"), [&](bool ok) { stored["lv"] = ok; });
  http.GetFile("/zero", dir.File("zero"), [&](bool ok) { stored["zero"] = ok; });
  http.GetFile("/missing", kept, [&](bool ok) { stored["kept"] = ok; });
  PumpUntilDone(http);
  EXPECT_TRUE(stored["lv"]);
  EXPECT_EQ(engine::ReadFile(dir.File("LvDatav2")), "levels");
  // An empty body with a good status is still a success and stores an empty file.
  EXPECT_TRUE(stored["zero"]);
  EXPECT_EQ(engine::ReadFile(dir.File("zero")), "");
  EXPECT_FALSE(stored["kept"]);
  EXPECT_EQ(engine::ReadFile(kept), "old cache");
}

TEST(Http, NoServerConfiguredFailsOnTheNextPump) {
  Http http;
  int calls = 0;
  // Starts as true, so the false expected below can only have come from the callback.
  bool ok = true;
  http.GetText("/lv/help.json", [&](const HttpResponse& r) {
    ++calls;
    ok = r.ok;
  });
  // Even a request that fails at once, here for lack of a base address, is not answered inside
  // GetText, so callers need not expect their callback before the call returns.
  EXPECT_EQ(calls, 0);
  http.DeliverFinished();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ok);
  EXPECT_EQ(http.Pending(), 0);
}

TEST(Http, UnreachableAndSilentServersFail) {
  // A port that nobody listens on: take one and close it again.
  int port = 0;
  {
    HttpTestServer gone;
    port = gone.Port();
  }
  Http::Options quick;
  // Well below the ten seconds of PumpUntilDone, so the stalled request fails by its own timeout
  // while the test is still pumping.
  quick.totalTimeoutMs = 300;
  Http http(quick);
  HttpTestServer server({{"/hang", {.stall = true}}});
  std::map<std::string, HttpResponse> got;
  http.GetText("http://127.0.0.1:" + std::to_string(port) + "/x",
               [&](const HttpResponse& r) { got["refused"] = r; });
  http.GetText(server.Url("/hang"), [&](const HttpResponse& r) { got["hang"] = r; });
  // Only the scheme is wrong here: it is refused with an error text like the other two failures.
  http.GetText("ftp://127.0.0.1/x", [&](const HttpResponse& r) { got["ftp"] = r; });
  PumpUntilDone(http);
  ASSERT_EQ(got.size(), 3u);
  for (const auto& [name, response] : got) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(response.ok);
    EXPECT_FALSE(response.error.empty());
  }
}

TEST(Http, RelativeAddressesJoinTheBase) {
  Http http;
  // Without a base a relative address resolves to an empty text, while a full one is used as it
  // stands.
  EXPECT_EQ(http.Resolve("/a"), "");
  EXPECT_EQ(http.Resolve("https://other.example/x"), "https://other.example/x");
  http.SetBaseUrl("https://content.example/");
  EXPECT_EQ(http.Resolve("/lv/help.json"), "https://content.example/lv/help.json");
  EXPECT_EQ(http.Resolve("lv"), "https://content.example/lv");
  http.SetBaseUrl("https://content.example");
  EXPECT_EQ(http.Resolve("lv"), "https://content.example/lv");
  // A base that is not a web address is not accepted, and the earlier one is not used in its
  // place: the result is empty.
  http.SetBaseUrl("file:///etc");
  EXPECT_EQ(http.Resolve("/passwd"), "");
}

TEST(Http, CancelDropsEveryUndeliveredAnswer) {
  HttpTestServer server({{"/a", {.body = "a"}}});
  HttpTestServer silent({{"/hang", {.stall = true}}});
  Http http;
  int dropped = 0;
  auto count = [&dropped](const HttpResponse&) { ++dropped; };
  http.GetText(silent.Url("/hang"), count);  // running when cancelled
  http.GetText(server.Url("/a"), count);     // queued behind it
  http.GetText("/no-base", count);           // already failed, not yet delivered
  // Gives the client time to start the stalled request, so that Cancel meets one request in flight
  // as well as those still waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  http.Cancel();
  EXPECT_EQ(http.Pending(), 0);

  // The client goes on working; the cancelled callbacks never run.
  HttpResponse later;
  // Pumping for this request would also deliver any answer that had survived Cancel, which is what
  // the zero below rules out.
  http.GetText(server.Url("/a"), [&later](const HttpResponse& r) { later = r; });
  PumpUntilDone(http);
  EXPECT_TRUE(later.ok);
  EXPECT_EQ(later.body, "a");
  EXPECT_EQ(dropped, 0);
}

// The game's client is cancelled at the end of a run; after that the process exits with no
// worker thread left for the TLS library's exit-time clean-up to leak (the sanitizer build
// fails the exit status on a leak).
TEST(Http, CancelledClientLeavesNothingAtExit) {
  // Forked because the behaviour under test is the exit of a whole process, which the test program
  // itself cannot go through.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A server that accepts connections into its backlog and never answers.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one, and getsockname below reads back which
    // it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
    bool called = false;
    Http::inst().GetText(url, [&called](const HttpResponse&) { called = true; });
    // Long enough for the request to have connected and be waiting for an answer when it is
    // cancelled.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Http::inst().Cancel();
    Http::Pump();
    // std::exit, unlike _exit, runs static destructors and exit handlers, the stage this test is
    // about. Status 3 means the callback ran or a request was still pending; the parent accepts
    // only 0.
    std::exit(called || Http::inst().Pending() != 0 ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The loopback server's scripted faults reach the client as failures, and it records what it got.
TEST(Http, TestServerScriptsFaultsAndRecordsRequests) {
  // The body is cut after 100 of its 5000 bytes; the client must report that as a failure and not
  // hand over the short text as complete.
  HttpTestServer server({{"/cut", {.body = std::string(5000, 'x'), .truncateAt = 100}},
                         {"/drop", {.close = true}},
                         {"/late", {.body = "late", .delayMs = 50}}});
  Http http;
  std::map<std::string, HttpResponse> got;
  for (const char* path : {"/cut", "/drop", "/late?log=a%20b%2Bc&apkName=Lumo%2F1.0"})
    http.GetText(server.Url(path), [&got, path](const HttpResponse& r) { got[path] = r; });
  PumpUntilDone(http);
  EXPECT_FALSE(got["/cut"].ok);
  EXPECT_FALSE(got["/drop"].ok);
  EXPECT_TRUE(got["/late?log=a%20b%2Bc&apkName=Lumo%2F1.0"].ok);
  ASSERT_TRUE(server.WaitForRequests(3));
  EXPECT_EQ(server.Count("/late"), 1);
  for (const auto& request : server.Requests()) {
    EXPECT_EQ(request.method, "GET");
    // Only the /late request carries a query. The server records the path without it, which is why
    // Count and this comparison use the bare path.
    if (request.path != "/late") continue;
    // The values come back decoded: %20 is a space, %2B a plus sign and %2F a slash.
    EXPECT_EQ(HttpTestServer::QueryValue(request.query, "log"), "a b+c");
    EXPECT_EQ(HttpTestServer::QueryValue(request.query, "apkName"), "Lumo/1.0");
    EXPECT_EQ(HttpTestServer::QueryValue(request.query, "none"), "");
  }
  server.Stop();
  HttpResponse refused;
  http.GetText(server.Url("/late"), [&refused](const HttpResponse& r) { refused = r; });
  PumpUntilDone(http);
  EXPECT_FALSE(refused.ok);
  // Status 0 means that no HTTP answer came at all, unlike the 404 and 500 of a server that did
  // reply.
  EXPECT_EQ(refused.status, 0);
}

// A POST is never redirected (301-303 would turn it into a body-less GET, 307/308 would send
// the body to an address nobody configured), so a 3xx is not ok; a GET follows unless refused.
TEST(Http, RedirectsAreFollowedOnlyByGetsThatAllowThem) {
  HttpTestServer server;
  server.Set("/new", {.body = "moved"});
  for (int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    server.Set("/old", {.status = status, .location = server.Url("/new")});
    Http http;
    HttpResponse post, follow, refuse;
    http.PostText(server.Url("/old"), "batch", "text/plain",
                  [&](const HttpResponse& r) { post = r; });
    http.GetText(server.Url("/old"), [&](const HttpResponse& r) { follow = r; });
    http.GetText(
        server.Url("/old"), [&](const HttpResponse& r) { refuse = r; }, 0, Http::Redirects::Refuse);
    PumpUntilDone(http);
    EXPECT_FALSE(post.ok);
    EXPECT_EQ(post.status, status);
    EXPECT_TRUE(follow.ok);
    EXPECT_EQ(follow.body, "moved");
    EXPECT_FALSE(refuse.ok);
    EXPECT_EQ(refuse.status, status);
  }
  // Only the followed GETs reached the new address, never with a body.
  EXPECT_EQ(server.Count("/new"), 5);
  for (const auto& request : server.Requests()) {
    if (request.path == "/new") {
      EXPECT_EQ(request.method, "GET");
    }
  }
}

// Requests run side by side: a server that trickles its answer a byte at a time holds up no
// other request, and still ends within the total time limit.
TEST(Http, ASlowServerHoldsUpNoOtherRequest) {
  HttpTestServer server(
      {{"/drip", {.body = std::string(200, 'x'), .dripMs = 50}}, {"/fast", {.body = "fast"}}});
  Http::Options options;
  options.totalTimeoutMs = 1500;
  Http http(options);
  HttpResponse drip, fast;
  bool dripDone = false, fastDone = false, dripDoneFirst = false;
  http.GetText(server.Url("/drip"), [&](const HttpResponse& r) {
    drip = r;
    dripDone = true;
  });
  ASSERT_TRUE(server.WaitForRequests(1));  // the slow one is on its way first
  http.GetText(server.Url("/fast"), [&](const HttpResponse& r) {
    fast = r;
    fastDone = true;
    dripDoneFirst = dripDone;
  });
  PumpUntilDone(http);
  ASSERT_TRUE(fastDone);
  ASSERT_TRUE(dripDone);
  EXPECT_FALSE(dripDoneFirst);
  EXPECT_TRUE(fast.ok);
  EXPECT_FALSE(drip.ok);  // 200 bytes at 20 a second do not fit in 1.5 s
  EXPECT_FALSE(drip.error.empty());
}
