// The crash-log reporter against a real endpoint on the loopback: which messages are sent,
// once, queued while offline and sent on the next start; a fatal signal's report written
// before the program dies; what a report holds; the store page's version.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

#include "engine/data_folder.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/download_json.h"
#include "platform/log_collect.h"
#include "platform/store_version.h"
#include "tests/support/http_server.h"
#include "tests/support/test_util.h"

namespace {

using testsupport::HttpTestServer;

// Every report is requested under this path. Received() filters on it, so other requests to the
// same server, such as the store page, are not counted as reports.
constexpr const char* kLogs = "/index.php/index/Logs";

// Fixed values let the device lines of a report be compared letter for letter. deviceName keeps
// its default, which the expected texts show as "desktop".
DeviceInfo TestDevice() {
  DeviceInfo d;
  d.deviceModel = "x86_64";
  d.operatingSystem = "Linux 6.1";
  d.graphicsDeviceName = "cairo";
  return d;
}

// Short limits make an unanswered request fail within a second, well inside the ten seconds
// Settle() waits.
engine::Http::Options Quick() {
  engine::Http::Options o;
  o.connectTimeoutMs = 500;
  o.totalTimeoutMs = 1000;
  return o;
}

// Each test has its own server, folder and downloader. Run() stands for one life of the program:
// it starts a reporter, lets the body log, then pumps the downloader until nothing is pending. The
// queue folder outlives the run, so a second Run() in the same test acts as the next start and
// finds the reports left behind.
class CrashLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings store is shared by the whole process. A fresh one in memory keeps a
    // _LastVersion stored by one test from silencing the reports of the next.
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    server.Set(kLogs, {.body = "ok"});
  }
  void TearDown() override {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  }

  LogCollectSetup SetupFor(const std::string& endpoint) {
    LogCollectSetup s;
    s.endpoint = endpoint;
    s.queueFolder = folder.File("crashlog");
    s.device = TestDevice();
    // Signal handling belongs to the whole process, so the test program leaves it alone; only the
    // forked child switches it on.
    s.catchFatalSignals = false;
    return s;
  }
  // One run of the reporter: started, `body` run, then every request answered.
  template <typename Body>
  void Run(LogCollectSetup setup, Body body) {
    LogCollect collect(std::move(setup));
    collect.Start();
    body(collect);
    // The reporter is still alive here, so answers that arrive during the pumping find the object
    // that sent the requests.
    Settle();
  }
  void Run(LogCollectSetup setup) {
    Run(std::move(setup), [](LogCollect&) {});
  }
  void Settle() {
    // The limit only keeps a hanging request from blocking the test program. Running into it
    // reports nothing here; the checks after the run see the result.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (downloader.Pending() > 0 && std::chrono::steady_clock::now() < until) {
      downloader.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // The "log" values the endpoint received, in order of arrival (reports sent together may
  // arrive in any order).
  std::vector<std::string> Received() const {
    // The server keeps its whole request history, so this covers all runs of the test so far, not
    // just the last one.
    std::vector<std::string> logs;
    for (const auto& r : server.Requests()) {
      if (r.path != kLogs) continue;
      EXPECT_EQ(HttpTestServer::QueryValue(r.query, "apkName"), std::string("Lumo/") + kAppVersion);
      logs.push_back(HttpTestServer::QueryValue(r.query, "log"));
    }
    return logs;
  }
  // The local server is gone when the function returns, so nothing listens on the returned port
  // and a connection is refused at once, without waiting for a time limit.
  std::string RefusedEndpoint() {
    HttpTestServer gone;
    return gone.Url();
  }

  HttpTestServer server;
  testsupport::TempDir folder;
  engine::Http http{Quick()};
  // Members are built in this order and destroyed in reverse. The downloader takes its folder and
  // its transport from the members above it, so it must stay below them.
  DownloadJson downloader{folder.Path(), MakeEngineTransport(http)};
};

// The form of an ordinary error: no "device: " in front, and an empty trace. Exceptions and fatal
// signals use the other form, with "device: " and "Exception: ".
const std::string kErrorReport =
    "deviceName: desktop\ndeviceModel: x86_64\noperatingSystem:Linux 6.1\n"
    "graphicsDeviceName: cairo\n\n Error:%s\nstack trace: ";

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::string ErrorReport(const std::string& text) {
  std::string r = kErrorReport;
  r.replace(r.find("%s"), 2, text);
  return r;
}

TEST_F(CrashLog, WhichMessagesAreSent) {
  Run(SetupFor(server.Url()), [](LogCollect&) {
    engine::Log::Error("board lost a ball");
    engine::Log::Error("board lost a ball");  // the same again: not sent
    engine::Log::Warning("slow frame");       // not an error: nothing, but it is a new message
    engine::Log::Error("board lost a ball");  // after another message: sent again
    engine::Log::Info("level 3 started");
    engine::Log::Error("EGL_BAD_ALLOC in the driver");
    LogCollect::HandleMessage("thrown", "at Board::Tick", LogType::Exception);
    LogCollect::HandleMessage("", "", LogType::Error);
    LogCollect::SetIsOpenCollcetLog(false);
    engine::Log::Error("while off");
    LogCollect::SetIsOpenCollcetLog(true);
  });
  const std::vector<std::string> expected = {
      ErrorReport("board lost a ball"), ErrorReport("board lost a ball"),
      "device: deviceName: desktop\ndeviceModel: x86_64\noperatingSystem:Linux 6.1\n"
      "graphicsDeviceName: cairo\n\nException: thrown\nstack trace: at Board::Tick"};
  EXPECT_EQ(Sorted(Received()), Sorted(expected));
}

TEST_F(CrashLog, SentOnceAndNotAgain) {
  Run(SetupFor(server.Url()), [](LogCollect&) { engine::Log::Error("once"); });
  EXPECT_EQ(Received(), std::vector<std::string>{ErrorReport("once")});
  EXPECT_TRUE(CrashQueue(folder.File("crashlog")).Names().empty());
  // Same folder, nothing logged: a report left in the queue would go out again and raise the count
  // to 2.
  Run(SetupFor(server.Url()));
  EXPECT_EQ(Received().size(), 1u);
}

TEST_F(CrashLog, QueuedOfflineAndSentOnTheNextStart) {
  Run(SetupFor(RefusedEndpoint()), [](LogCollect&) {
    engine::Log::Error("first");
    engine::Log::Error("second");
  });
  EXPECT_EQ(CrashQueue(folder.File("crashlog")).Names().size(), 2u);
  Run(SetupFor(server.Url()));
  EXPECT_EQ(Sorted(Received()), Sorted({ErrorReport("first"), ErrorReport("second")}));
  EXPECT_TRUE(CrashQueue(folder.File("crashlog")).Names().empty());
  // An endpoint that answers with an error keeps the report for later.
  server.Set(kLogs, {.status = 503});
  Run(SetupFor(server.Url()), [](LogCollect&) { engine::Log::Error("third"); });
  EXPECT_EQ(CrashQueue(folder.File("crashlog")).Names().size(), 1u);
}

// The running version 1.5 is below the stored 1.6, so the error is neither sent nor queued, and
// the stored version is handed to onNewerVersion.
TEST_F(CrashLog, OutdatedInstallationStaysSilent) {
  engine::SettingsStore::inst().SetFloat("_LastVersion", 1.6f);
  LogCollectSetup s = SetupFor(server.Url());
  s.appVersion = "1.5";
  float told = 0;
  s.onNewerVersion = [&told](float v) { told = v; };
  Run(s, [](LogCollect&) { engine::Log::Error("outdated"); });
  EXPECT_TRUE(Received().empty());
  EXPECT_TRUE(CrashQueue(folder.File("crashlog")).Names().empty());
  EXPECT_FLOAT_EQ(told, 1.6f);
}

// Every ending the game did not choose writes its report before the program goes (which then
// ends as it would have), and the next start sends it: a fault, an abort, a write to a closed
// pipe, a signal nobody handles, an exception nobody catches, a library calling exit().
TEST_F(CrashLog, AnEndingTheGameDidNotChooseLeavesAReportSentNextStart) {
  const struct {
    const char* name;
    void (*end)();
    int signal;    // the signal the program dies of (0: it exits)
    int exitCode;  // its exit status otherwise
    const char* exception;
  } cases[] = {
      {"fault", [] { ::raise(SIGSEGV); }, SIGSEGV, 0, "fatal signal SIGSEGV"},
      {"abort", [] { std::abort(); }, SIGABRT, 0, "fatal signal SIGABRT"},
      {"closed pipe",
       [] {
         int fds[2];
         if (::pipe(fds) != 0) return;
         ::close(fds[0]);
         [[maybe_unused]] ssize_t n = ::write(fds[1], "x", 1);
       },
       SIGPIPE, 0, "fatal signal SIGPIPE"},
      {"user signal", [] { ::raise(SIGUSR1); }, SIGUSR1, 0, "fatal signal SIGUSR1"},
      // As an exception leaving a noexcept function or a thread does.
      {"uncaught exception",
       [] {
         try {
           throw std::runtime_error("boom");
         } catch (...) {
           std::terminate();
         }
       },
       SIGABRT, 0, "fatal signal SIGABRT (uncaught exception: boom)"},
      {"exit", [] { std::exit(3); }, 0, 3, "the program was ended by a call to exit()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The refusing server is made and gone before the fork: a child of a process with running
    // threads must start none of its own (a lock held at the fork would never be let go).
    const std::string refused = RefusedEndpoint();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      LogCollectSetup s = SetupFor(refused);
      s.catchFatalSignals = true;
      LogCollect collect(std::move(s));
      collect.Start();
      c.end();
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.signal != 0) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), c.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
#if !defined(__SANITIZE_ADDRESS__)  // the leak check at exit gives its own status
      EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
#endif
    }
    CrashQueue queue(folder.File("crashlog"));
    ASSERT_EQ(queue.Names().size(), 1u);
    const std::string report = queue.Read(queue.Names()[0]).value_or("");
    EXPECT_EQ(report.rfind("device: deviceName: desktop\ndeviceModel: x86_64\n", 0), 0u) << report;
    EXPECT_NE(report.find(std::string("\nException: ") + c.exception + "\nstack trace: "),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find('/'), std::string::npos) << "a file path in the trace: " << report;

    const std::size_t before = Received().size();
    Run(SetupFor(server.Url()));
    ASSERT_EQ(Received().size(), before + 1);
    EXPECT_EQ(Received().back(), report);
    EXPECT_TRUE(queue.Names().empty());
  }
}

// A report carries the device lines, the message and the trace, nothing else: no host name,
// no home folder; and no line of the log names the endpoint or an account key.
TEST_F(CrashLog, ReportsHoldNoPersonalDataAndTheLogNoSecrets) {
  testsupport::TempDir home;
  const std::string fakeHome = home.File("home-alice");
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", fakeHome.c_str(), 1);
  testsupport::LogCapture log;
  const std::string refused = RefusedEndpoint();
  Run(SetupFor(refused), [&](LogCollect&) {
    engine::Log::Error("cannot read " + fakeHome + "/.local/share/ninefold/settings.db");
    DownloadJson::DownJson(
        refused + "/BrickData/lvdata?key=secret-account-key", [](const std::string&) {},
        "LvDatav2");
  });
  Run(SetupFor(server.Url()));
  ::setenv("HOME", savedHome.c_str(), 1);

  const std::vector<std::string> got = Received();
  ASSERT_FALSE(got.empty());
  EXPECT_NE(std::find(got.begin(), got.end(),
                      ErrorReport("cannot read ~/.local/share/ninefold/settings.db")),
            got.end());
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  for (const std::string& report : got) {
    EXPECT_EQ(report.find("alice"), std::string::npos) << report;
    if (std::string(host).size() > 3 && std::string(host) != "desktop") {
      EXPECT_EQ(report.find(host), std::string::npos) << report;
    }
    EXPECT_EQ(report.find("secret-account-key"), std::string::npos) << report;
  }
  const std::string refusedPort = refused.substr(refused.rfind(':'));
  const std::string serverPort = server.Url().substr(server.Url().rfind(':'));
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("127.0.0.1"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(refusedPort), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(serverPort), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("secret-account-key"), std::string::npos) << line.text;
  }
}

// The queue's folder is not trusted: a link there is never followed or sent, a report too long
// to send is dropped (one line), at most the queue's bound is kept and sent, also without an
// endpoint; and a redirected report is not delivered.
TEST_F(CrashLog, TheQueueSendsOnlyItsOwnBoundedReports) {
  const std::string queueFolder = folder.File("crashlog");
  ASSERT_TRUE(engine::CreateFolders(queueFolder));
  const std::string secret = folder.File("secret.txt");
  ASSERT_TRUE(engine::WriteFileAtomic(secret, "private"));
  ASSERT_EQ(::symlink(secret.c_str(), (queueFolder + "/r-0000000000001-0000.txt").c_str()), 0);
  ASSERT_TRUE(engine::WriteFileAtomic(queueFolder + "/r-9999999999999-0000.txt",
                                      std::string(CrashQueue::kMaxReportBytes + 1, 'x')));
  for (int i = 0; i < CrashQueue::kMaxQueued + 10; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/r-%013d-0000.txt", 100 + i);
    ASSERT_TRUE(engine::WriteFileAtomic(queueFolder + name, "report " + std::to_string(i)));
  }
  // Without an endpoint the oldest beyond the bound go.
  {
    testsupport::LogCapture log;
    Run(SetupFor(""));
    EXPECT_EQ(CrashQueue(queueFolder).Names().size(), std::size_t(CrashQueue::kMaxQueued));
  }
  testsupport::LogCapture log;
  Run(SetupFor(server.Url()));
  const std::vector<std::string> received = Received();
  const std::set<std::string> got(received.begin(), received.end());
  ASSERT_EQ(got.size(), std::size_t(CrashQueue::kMaxQueued - 1));  // the long one is dropped
  EXPECT_EQ(received.size(), got.size());
  EXPECT_TRUE(got.count("report " + std::to_string(CrashQueue::kMaxQueued + 9)));
  EXPECT_FALSE(got.count("report 10"));  // among the oldest, pruned
  for (const std::string& report : got) EXPECT_EQ(report.find("private"), std::string::npos);
  EXPECT_TRUE(CrashQueue(queueFolder).Names().empty());
  EXPECT_EQ(engine::ReadFile(secret), "private");
  int dropLines = 0;
  for (const auto& line : log.Lines()) dropLines += line.text.find("dropped") != std::string::npos;
  EXPECT_EQ(dropLines, 1);

  // A redirect is not the endpoint taking the report.
  server.Set("/moved", {.body = "ok"});
  server.Set(kLogs, {.status = 302, .location = server.Url("/moved")});
  Run(SetupFor(server.Url()), [](LogCollect&) { engine::Log::Error("redirected"); });
  EXPECT_EQ(server.Count("/moved"), 0);
  EXPECT_EQ(CrashQueue(queueFolder).Names().size(), 1u);
}

TEST_F(CrashLog, StorePageSetsTheNewestVersion) {
  const std::string page =
      "<script>AF_initDataCallback({key: 'ds:4', data:[[[\"1.7\"]],[\"包含廣告\"]]});</script>";
  server.Set("/store/apps/details", {.body = page});
  LogCollectSetup s = SetupFor(server.Url());
  // The game's own page, as "Rate us" opens it; the check reads it in Hong Kong Chinese.
  s.storePage = server.Url("/store/apps/details?id=com.ninefold.game&hl=en");
  float told = 0;
  s.onNewerVersion = [&told](float v) { told = v; };
  Run(s);
  EXPECT_FLOAT_EQ(engine::SettingsStore::inst().GetFloat("_LastVersion"), 1.7f);
  EXPECT_FLOAT_EQ(told, 1.7f);
  ASSERT_EQ(server.Count("/store/apps/details"), 1);
  const auto request = server.Requests().back();
  EXPECT_EQ(HttpTestServer::QueryValue(request.query, "id"), "com.ninefold.game");
  EXPECT_EQ(HttpTestServer::QueryValue(request.query, "hl"), "zh_HK");

  // A page longer than the check reads is not taken, whatever it announces.
  server.Set("/store/apps/details", {.body = "AF_initDataCallback([[[\"9.9\"]],包含廣告)" +
                                             std::string(store_version::kMaxPageBytes, ' ')});
  Run(s);
  EXPECT_FLOAT_EQ(engine::SettingsStore::inst().GetFloat("_LastVersion"), 1.7f);
}

TEST(StoreVersion, PagesAndVersions) {
  struct Case {
    std::string page;
    std::optional<float> version;
  };
  const std::vector<Case> cases = {
      {"AF_initDataCallback(x [[[\"1.7\"]], 包含廣告)", 1.7f},
      // The first block that mentions adverts and holds a version run counts.
      {"AF_initDataCallback([[[\"9.9\"]],)AF_initDataCallback(包含廣告 [[[\"2.10\"]],)", 2.1f},
      {"AF_initDataCallback(包含廣告 none)AF_initDataCallback(包含廣告 [[[\"3.0\"]],)", 3.0f},
      {"AF_initDataCallback([[[\"1.7\"]], no adverts)", std::nullopt},
      {"AF_initDataCallback(包含廣告\n[[[\"1.7\"]],)", std::nullopt},  // a line break
      {"AF_initDataCallback(包含廣告 [[[\"1.\"]], [[[\"17\"]],)", std::nullopt},
      {"AF_initDataCallback(包含廣告 [[[\"1.7\"]]", std::nullopt},  // never closed
      {"", std::nullopt},
      // Blocks cut by a line break match nothing; the next line's block still counts.
      {"AF_initDataCallback(AF_initDataCallback(x\nAF_initDataCallback(包含廣告 [[[\"4.2\"]],)",
       4.2f},
      // A block opened inside another belongs to it: the outer one ends at the first ')'.
      {"AF_initDataCallback(包含廣告 AF_initDataCallback( [[[\"5.1\"]],)[[[\"6.0\"]],)", 5.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(store_version::Parse(c.page), c.version);
  }
  EXPECT_FLOAT_EQ(store_version::ToNumber("1.5"), 1.5f);
  EXPECT_EQ(store_version::ToNumber("1.5 beta"), 0.0f);
  const std::pair<const char*, const char*> pages[] = {
      {"", ""},
      {"https://s.example/d?id=a", "https://s.example/d?id=a&hl=zh_HK"},
      {"https://s.example/d?hl=en&id=a#reviews", "https://s.example/d?id=a&hl=zh_HK"},
      {"https://s.example/d", "https://s.example/d?hl=zh_HK"},
  };
  for (const auto& [page, address] : pages) EXPECT_EQ(store_version::PageAddress(page), address);
}

}  // namespace
