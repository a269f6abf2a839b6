#pragma once
// The texts of crash reports and the queue that keeps them on disk until the crash-log
// endpoint has received them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Log message types as the reporter sees them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// What a report says about the device: nothing that names the player. On a desktop the
// device name is "desktop" (a host name often carries its owner's name).
struct DeviceInfo {
  std::string deviceName = "desktop";
  std::string deviceModel;         // the machine ("x86_64")
  std::string operatingSystem;     // "Linux 6.1.0-18-amd64"
  std::string graphicsDeviceName;  // the drawing backend

  // The machine this program runs on.
  static DeviceInfo OfThisMachine();
  // The four lines "deviceName: ..\n", "deviceModel: ..\n", "operatingSystem:..\n",
  // "graphicsDeviceName: ..\n".
  std::string Description() const;
};

namespace crash_report {

// The longest log text and trace a report carries (the report travels in an address).
inline constexpr std::size_t kMaxTextBytes = 2000;

// The report of one message: for an exception "device: {0}\nException: {1}\nstack trace: {2}",
// for an error "{0}\n Error:{1}\nstack trace: {2}" ({0} the device description, {1} the text,
// {2} the trace). Texts are cut to kMaxTextBytes and the home folder in them reads "~".
std::string Build(const DeviceInfo& device, std::string_view text, std::string_view trace,
                  LogType type);

// `text` with every occurrence of the home folder (when it is at least 2 bytes) replaced by "~".
std::string WithoutHome(std::string_view text, std::string_view home);

}  // namespace crash_report

// Reports waiting to be sent: one file per report in a folder of the data folder, oldest
// first. At most kMaxQueued are kept; a new report beyond that drops the oldest. Only plain
// files are reports: a symbolic link in the folder is never followed.
class CrashQueue {
 public:
  static constexpr int kMaxQueued = 50;
  // The longest report file read (a report is a few kilobytes; the fatal signal's too).
  static constexpr std::size_t kMaxReportBytes = 64u << 10;

  explicit CrashQueue(std::string folder) : folder_(std::move(folder)) {}

  const std::string& Folder() const { return folder_; }
  // Stores `report` as a new file; its name, or empty when it could not be written.
  std::string Add(const std::string& report);
  // The names of the stored reports, oldest first (files being written, links and anything
  // else that is not a plain file are not listed).
  std::vector<std::string> Names() const;
  // The text of a stored report; nullopt when it is not a plain file or it is longer than
  // kMaxReportBytes (`tooLong` then tells which).
  std::optional<std::string> Read(const std::string& name, bool* tooLong = nullptr) const;
  // Removes a report once it was delivered.
  void Remove(const std::string& name);
  // Removes the oldest reports beyond kMaxQueued; answers how many went.
  int Prune();

 private:
  std::string folder_;
  unsigned counter_ = 0;
};
