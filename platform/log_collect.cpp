/*
 * Filters log messages down to new errors, builds a report from each, and passes it through a disk
 * queue to the endpoint; the delivery callback then removes the queued file. Start prepares all
 * this: it compares versions, requests the store page, sends what earlier runs left, installs the
 * fatal signal handlers and subscribes to the log. The static methods act on the most recently
 * constructed collector and do nothing when there is none. Once the known store version exceeds
 * the running one, Handle drops everything.
 */
#include "platform/log_collect.h"

#include "engine/context.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/download_json.h"
#include "platform/fatal_signal.h"
#include "platform/store_version.h"

namespace {

LogCollect* g_inst = nullptr;
// Each context starts without a log collector.
engine::PointerSlot<LogCollect> instSlot{g_inst};

LogType TypeOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error:
      return LogType::Error;
    case engine::LogLevel::Warning:
      return LogType::Warning;
    default:
      return LogType::Log;
  }
}

}  // namespace

// The constructing thread is recorded as the main thread, so construct this where the game logs
// its messages. The queue's folder is read from setup_, since the parameter has already been moved
// from.
LogCollect::LogCollect(LogCollectSetup setup)
    : setup_(std::move(setup)),
      queue_(setup_.queueFolder),
      mainThread_(std::this_thread::get_id()),
      alive_(std::make_shared<bool>(true)) {
  g_inst = this;
}

LogCollect::~LogCollect() {
  *alive_ = false;
  // The log's callback holds a bare pointer to this object, so it must be gone before the members
  // are.
  if (subscription_ != 0) engine::Log::Unsubscribe(subscription_);
  if (setup_.catchFatalSignals) fatal_signal::Uninstall();
  // A collector constructed later may have taken the place; it is left alone.
  if (g_inst == this) g_inst = nullptr;
}

LogCollect* LogCollect::inst() {
  return g_inst;
}

void LogCollect::Start() {
  _CurrentVersion = store_version::ToNumber(setup_.appVersion);
  _LastVersion = engine::SettingsStore::inst().GetFloat(_Key, 0.0f);
  // The version stored by an earlier run is enough to tell the player, even if the page never
  // arrives.
  TellIfNewer();

  const std::string page = store_version::PageAddress(setup_.storePage);
  if (!page.empty()) {
    // The answer may come after this object is destroyed; lock() then fails and the callback
    // leaves it untouched.
    std::weak_ptr<bool> alive = alive_;
    // The page is read up to its bound and no further.
    DownloadJson::DownText(page, store_version::kMaxPageBytes,
                           [this, alive](const std::string& text) {
                             if (alive.lock()) OnStorePage(text);
                           });
  }

  if (!setup_.queueFolder.empty()) {
    // What a killed writer left, then the reports of earlier runs (a fatal signal's included):
    // at most the queue's bound, kept also when there is no endpoint to send them to.
    engine::RemoveStaleTemporaries(setup_.queueFolder);
    if (const int dropped = queue_.Prune(); dropped > 0) {
      engine::Log::Warning("crash reports: " + std::to_string(dropped) +
                           " oldest report(s) dropped (the queue keeps " +
                           std::to_string(CrashQueue::kMaxQueued) + ")");
    }
    if (!setup_.endpoint.empty()) {
      int tooLong = 0;
      for (const std::string& name : queue_.Names()) {
        if (!SendQueued(name)) ++tooLong;
      }
      if (tooLong > 0) {
        engine::Log::Warning("crash reports: " + std::to_string(tooLong) +
                             " report(s) longer than " +
                             std::to_string(CrashQueue::kMaxReportBytes) + " bytes dropped");
      }
    }
    if (setup_.catchFatalSignals) {
      // The signal handler opens its file directly and cannot create a missing folder.
      engine::CreateFolders(setup_.queueFolder);
      fatal_signal::Install(setup_.queueFolder, setup_.device.Description());
    }
  }
  Initialize(true);
}

void LogCollect::Initialize(bool bIsShowStackTrace) {
  LogCollect* self = inst();
  if (!self) return;
  self->mIsCollcetLog = true;
  self->mIsShowStackTrace = bIsShowStackTrace;
  // A repeated call only updates the flags; a second subscription would deliver each message
  // twice.
  if (self->subscription_ != 0) return;
  self->subscription_ = engine::Log::Subscribe([self](engine::LogLevel level, std::string_view m) {
    // Only the main thread's messages are reported.
    if (std::this_thread::get_id() != self->mainThread_) return;
    // The log supplies no stack trace; one arrives only through HandleMessage.
    self->Handle(std::string(m), std::string(), TypeOf(level));
  });
}

void LogCollect::SetIsOpenCollcetLog(bool bIsCollcetLog) {
  if (LogCollect* self = inst()) self->mIsCollcetLog = bIsCollcetLog;
}

void LogCollect::HandleMessage(const std::string& logString, const std::string& logStackTrace,
                               LogType logType) {
  if (LogCollect* self = inst()) self->Handle(logString, logStackTrace, logType);
}

void LogCollect::Handle(const std::string& text, const std::string& trace, LogType type) {
  // Building, queueing or sending a report may itself log an error, which would otherwise re-enter
  // here.
  if (handling_) return;
  // An installation older than the store's version stays silent.
  if (_LastVersion > _CurrentVersion || !mIsCollcetLog) return;
  if (text.empty() && trace.empty()) return;
  // Only consecutive repeats are dropped: errors A, A, B, A give reports for A, B and A. Warnings
  // and plain messages are remembered too, so one between two equal errors lets the second
  // through.
  if (text == lastLogString && trace == lastLogStackTrace && type == lastLogType) return;
  lastLogString = text;
  lastLogStackTrace = trace;
  lastLogType = type;
  if (type != LogType::Error && type != LogType::Exception) return;
  if (type == LogType::Error && (text.find("EGL_BAD_ALLOC") != std::string::npos ||
                                 text.find("EGL_BAD_NATIVE_WINDOW") != std::string::npos))
    return;
  if (setup_.endpoint.empty()) return;

  handling_ = true;
  tempLog =
      crash_report::Build(setup_.device, text, mIsShowStackTrace ? trace : std::string(), type);
  // Kept on disk first: it is removed only once the endpoint has it.
  const std::string name = setup_.queueFolder.empty() ? std::string() : queue_.Add(tempLog);
  if (!name.empty()) {
    SendQueued(name);
  } else {
    // With no queued file there is nothing to retry from, so the outcome is ignored and a failed
    // send loses the report.
    DownloadJson::Send(ReportAddress(tempLog), [](bool) {});
  }
  handling_ = false;
}

bool LogCollect::SendQueued(const std::string& name) {
  bool tooLong = false;
  std::optional<std::string> report = queue_.Read(name, &tooLong);
  if (tooLong) {
    // No endpoint takes it and it would be read again at every start.
    queue_.Remove(name);
    return false;
  }
  // An unreadable report also returns true, because false is what Start counts as too long.
  if (!report) return true;
  std::weak_ptr<bool> alive = alive_;
  DownloadJson::Send(ReportAddress(*report), [this, alive, name](bool delivered) {
    // A failed delivery leaves the file in place for a later Start to send again.
    if (delivered && alive.lock()) queue_.Remove(name);
  });
  return true;
}

std::string LogCollect::ReportAddress(const std::string& report) const {
  // Encoding keeps characters such as "&" in the report from splitting the query.
  return setup_.endpoint + kLogsPath + "?log=" + DownloadJson::EncodeQueryValue(report) +
         "&apkName=" + DownloadJson::EncodeQueryValue("Lumo/" + setup_.appVersion);
}

void LogCollect::OnStorePage(const std::string& page) {
  if (page.empty()) return;
  if (page.size() > store_version::kMaxPageBytes) {
    engine::Log::Warning("version check: the store page is longer than " +
                         std::to_string(store_version::kMaxPageBytes) + " bytes; not read");
    return;
  }
  std::optional<float> version = store_version::Parse(page);
  if (!version) return;
  // The page's version replaces the stored one even when it is lower, which can let reporting
  // resume.
  _LastVersion = *version;
  engine::SettingsStore::inst().SetFloat(_Key, _LastVersion);
  TellIfNewer();
}

void LogCollect::TellIfNewer() {
  if (told_ || _LastVersion <= _CurrentVersion || !setup_.onNewerVersion) return;
  // Set before the callback runs, so neither a nested call nor the store page's later answer tells
  // the player twice.
  told_ = true;
  setup_.onNewerVersion(_LastVersion);
}
