// The analytics queue against a real HTTP server on loopback: batches leave the queue only on
// a 2xx answer, a server that is down, slow or answers 500 loses nothing and gets no repeat
// while a batch is on its way, a full queue drops its oldest events in one counted line, and
// a process killed between sending and recording the answer sends the same events (same
// ids) again on its next start.
#include "services/analytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/http.h"
#include "engine/json.h"
#include "tests/support/http_server.h"
#include "tests/support/test_util.h"

extern char** environ;

namespace {

using testsupport::HttpTestServer;

std::vector<std::string> IdsOf(const std::string& body) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    if (auto json = engine::ParseJson(body.substr(start, end - start));
        json && json->contains("id"))
      ids.push_back((*json)["id"].get<std::string>());
    start = end + 1;
  }
  return ids;
}

// Runs frames of `dt` real seconds (answers delivered as the frame loop does) until `done`
// or the deadline of real waiting passes.
template <class Done>
bool Pump(services::Analytics& analytics, Done done, double dt = 0.1, int deadlineMs = 8000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
  while (std::chrono::steady_clock::now() < until) {
    engine::Http::Pump();
    analytics.Update(dt);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

services::Analytics::Settings Settings(const std::string& queue, const std::string& endpoint,
                                       std::size_t capacity = 100) {
  services::Analytics::Settings s;
  s.queuePath = queue;
  s.endpoint = endpoint;
  s.capacity = capacity;
  return s;
}

// The child of the kill test: started as this program with the queue and the address in its
// environment, it sends the queue until it is killed (and never reaches the tests).
[[maybe_unused]] const bool kIsKillChild = [] {
  const char* queue = std::getenv("NINEFOLD_ANALYTICS_QUEUE");
  const char* url = std::getenv("NINEFOLD_ANALYTICS_URL");
  if (queue == nullptr || url == nullptr) return false;
  services::Analytics analytics(Settings(queue, url), services::EnginePost());
  analytics.Start("k", "c");
  Pump(
      analytics, [] { return false; }, 0.1, 20000);
  std::_Exit(0);
}();

class AnalyticsTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Http::inst().Cancel(); }
  testsupport::TempDir dir;
  HttpTestServer server;
};

}  // namespace

TEST_F(AnalyticsTest, EventsLeaveTheQueueOnlyWhenTheServerAnswered2xx) {
  server.Set("/collect", {.status = 500});
  testsupport::LogCapture log;
  services::Analytics analytics(Settings(dir.File("q.jsonl"), server.Url("/collect")),
                                services::EnginePost());
  analytics.Start("KEY-0123456789", "desktop");
  for (int i = 0; i < 3; ++i) analytics.Event("lv", "关卡模式 " + std::to_string(i));
  ASSERT_TRUE(
      Pump(analytics, [&] { return server.Count("/collect") == 1 && !analytics.Sending(); }));
  EXPECT_EQ(analytics.Queued().size(), 3u);
  EXPECT_GT(analytics.RetryIn(), 0.0);

  server.Set("/collect", {.status = 204});
  ASSERT_TRUE(Pump(analytics, [&] { return analytics.Queued().empty(); }));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(IdsOf(requests[1].body), IdsOf(requests[0].body));
  EXPECT_EQ(IdsOf(requests[1].body).size(), 3u);
  EXPECT_NE(requests[1].body.find("KEY-0123456789"), std::string::npos);
  EXPECT_EQ(testsupport::ReadBytes(dir.File("q.jsonl")), "");

  // Neither the endpoint nor the account key appears in the log.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("127.0.0.1"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("KEY-0123456789"), std::string::npos) << line.text;
  }
}

TEST_F(AnalyticsTest, AServerDownOrSlowLosesNothingAndGetsNoRepeatWhileABatchIsOnItsWay) {
  // Down: the port is closed.
  const std::string endpoint = server.Url("/collect");
  server.Stop();
  {
    services::Analytics analytics(Settings(dir.File("q.jsonl"), endpoint), services::EnginePost());
    analytics.Start("k", "c");
    analytics.Event("a", "1");
    ASSERT_TRUE(Pump(analytics, [&] { return analytics.RetryIn() > 0.0; }));
    EXPECT_EQ(analytics.Queued().size(), 1u);
    // The waits grow: 2 s, then 4 s.
    ASSERT_TRUE(Pump(
        analytics, [&] { return analytics.RetryIn() > 3.0; }, 0.5));
    EXPECT_EQ(analytics.Queued().size(), 1u);
  }
  // Slow: a second server answers late; the event stays queued meanwhile and is sent once.
  HttpTestServer slow;
  slow.Set("/collect", {.status = 200, .delayMs = 600});
  services::Analytics analytics(Settings(dir.File("q.jsonl"), slow.Url("/collect")),
                                services::EnginePost());
  analytics.Start("k", "c");
  EXPECT_EQ(analytics.Queued().size(), 1u);  // read back from the file
  ASSERT_TRUE(Pump(analytics, [&] { return analytics.Sending(); }));
  analytics.Event("b", "2");
  ASSERT_TRUE(Pump(analytics, [&] { return analytics.Queued().empty(); }));
  // One batch with the old event, then one with the new: nothing was sent twice.
  const auto requests = slow.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const auto first = IdsOf(requests[0].body);
  const auto second = IdsOf(requests[1].body);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0], second[0]);
}

TEST_F(AnalyticsTest, AFullQueueDropsItsOldestEventsInOneCountedLine) {
  testsupport::LogCapture log;
  services::Analytics analytics(Settings(dir.File("q.jsonl"), "", 5), services::EnginePost());
  for (int i = 0; i < 8; ++i) analytics.Event("e", std::to_string(i));
  analytics.Update(0.1);
  ASSERT_EQ(analytics.Queued().size(), 5u);
  EXPECT_NE(analytics.Queued().front().find("\"label\":\"3\""), std::string::npos);
  EXPECT_EQ(analytics.Dropped(), 3u);
  int lines = 0;
  for (const auto& line : log.Lines())
    lines += line.text.find("dropped the 3 oldest") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // What is on disk is what is queued.
  services::Analytics again(Settings(dir.File("q.jsonl"), "", 5), services::EnginePost());
  EXPECT_EQ(again.Queued(), analytics.Queued());
}

TEST_F(AnalyticsTest, AProcessKilledBeforeTheAnswerSendsTheSameEventsAgainAndNoMoreAfterwards) {
  const std::string queue = dir.File("q.jsonl");
  {
    services::Analytics writer(Settings(queue, ""), services::EnginePost());
    for (int i = 0; i < 3; ++i) writer.Event("level_start", std::to_string(i));
  }
  // The server takes the batch and never answers; the sender is killed while it waits.
  server.Set("/collect", {.stall = true});
  const std::string queueEnv = "NINEFOLD_ANALYTICS_QUEUE=" + queue;
  const std::string urlEnv = "NINEFOLD_ANALYTICS_URL=" + server.Url("/collect");
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(queueEnv.c_str()));
  env.push_back(const_cast<char*>(urlEnv.c_str()));
  env.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  char* argv[] = {self.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
  const bool sent = server.WaitForRequests(1, 10000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(sent);
  const std::vector<std::string> first = IdsOf(server.Requests()[0].body);
  ASSERT_EQ(first.size(), 3u);

  // The next start sends the same three events; the server keeps each id once.
  server.Set("/collect", {.status = 200});
  {
    services::Analytics analytics(Settings(queue, server.Url("/collect")), services::EnginePost());
    analytics.Start("k", "c");
    ASSERT_TRUE(Pump(analytics, [&] { return analytics.Queued().empty(); }));
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(IdsOf(requests[1].body), first);
  // Once answered, a later start has nothing to send.
  services::Analytics later(Settings(queue, server.Url("/collect")), services::EnginePost());
  later.Start("k", "c");
  EXPECT_TRUE(later.Queued().empty());
  Pump(
      later, [] { return false; }, 0.5, 300);
  EXPECT_EQ(server.Count("/collect"), 2);
}

// A redirect is not the endpoint taking the batch: it stays queued and nothing reaches the
// other address.
TEST_F(AnalyticsTest, ARedirectedBatchStaysQueued) {
  server.Set("/elsewhere", {.status = 200});
  for (int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    server.Set("/collect", {.status = status, .location = server.Url("/elsewhere")});
    services::Analytics analytics(Settings("", server.Url("/collect")), services::EnginePost());
    analytics.Start("k", "c");
    analytics.Event("lv", "1");
    ASSERT_TRUE(Pump(analytics, [&] { return analytics.RetryIn() > 0.0; }));
    EXPECT_EQ(analytics.Queued().size(), 1u);
  }
  EXPECT_EQ(server.Count("/elsewhere"), 0);
}
