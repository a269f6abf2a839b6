#pragma once
// The crash-log reporter: watches the engine's log and sends every new error (and the report
// of a fatal signal left by the last run) to the crash-log endpoint, with a short description
// of the device. Reports wait on disk until the endpoint has received them, so a report made
// offline is sent on a later start. Reporting stops once the store page has shown a newer
// version than the one running; the player is told about that version.
//
// Nothing here writes the endpoint, the store address or a report to the log.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/scene.h"
#include "platform/crash_report.h"

// The running application's version text.
inline constexpr const char* kAppVersion = "1.0";

struct LogCollectSetup {
  std::string endpoint;   // crash-log endpoint (empty: no reports are made)
  std::string storePage;  // the game's own page in the store (empty: no version check)
  std::string appVersion = kAppVersion;
  std::string queueFolder;  // where reports wait (empty: nothing is kept on disk)
  DeviceInfo device = DeviceInfo::OfThisMachine();
  bool catchFatalSignals = true;
  // Told once per run when a newer version than the running one is known.
  std::function<void(float newest)> onNewerVersion;
};

class LogCollect : public engine::Component {
 public:
  static constexpr const char* _Key = "_LastVersion";
  static constexpr const char* kLogsPath = "/index.php/index/Logs";

  explicit LogCollect(LogCollectSetup setup);
  ~LogCollect() override;
  LogCollect(const LogCollect&) = delete;
  LogCollect& operator=(const LogCollect&) = delete;

  static LogCollect* inst();

  // When the scene starts: reads the versions, asks for the store page, sends the reports
  // left by earlier runs and starts reporting (Initialize(true)).
  void Start() override;

  // Turns reporting on, sets whether traces are included and listens to the engine's log.
  static void Initialize(bool bIsShowStackTrace);
  // Turns reporting on or off.
  static void SetIsOpenCollcetLog(bool bIsCollcetLog);
  // One log message (main thread); see the rules in the .cpp.
  static void HandleMessage(const std::string& logString, const std::string& logStackTrace,
                            LogType logType);
  // Handles the text of the store page.
  void OnStorePage(const std::string& page);

  bool mIsCollcetLog = false;
  bool mIsShowStackTrace = false;
  std::string lastLogString, lastLogStackTrace;
  LogType lastLogType = LogType::Log;
  std::string tempLog;  // the report being sent
  float _LastVersion = 0.0f;
  float _CurrentVersion = 0.0f;

  const CrashQueue& Queue() const { return queue_; }

 private:
  void Handle(const std::string& text, const std::string& trace, LogType type);
  // Sends a stored report; false when it was too long to send and has been dropped.
  bool SendQueued(const std::string& name);
  std::string ReportAddress(const std::string& report) const;
  void TellIfNewer();

  LogCollectSetup setup_;
  CrashQueue queue_;
  int subscription_ = 0;
  bool handling_ = false;  // a message logged while one is handled is not reported
  bool told_ = false;
  std::thread::id mainThread_;
  std::shared_ptr<bool> alive_;
};
