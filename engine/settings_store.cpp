#include "engine/settings_store.h"

#include <sys/stat.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <utility>

#include "engine/context.h"
#include "engine/log.h"
#include "engine/sqlite_settings_store.h"

namespace engine {
namespace {

using detail::OpenFailure;
using detail::SqliteSettingsStore;
using detail::StoredValue;
using detail::StoredValues;

// Lock wait of the first open, and of each later attempt (short: the game waits on it).
constexpr int kOpenBusyMs = 2000;
constexpr int kRetryBusyMs = 100;
// Time between attempts to save again once saving failed.
constexpr auto kRetryGap = std::chrono::seconds(20);

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The store the game runs on: its file while the file takes writes; the values in memory when
// it does not (read-only, locked, disk full). The file is then left exactly as it was, and from
// time to time the store tries again; when the file is as it was left, it gets the values of
// memory in one transaction and saving goes on.
class FileSettingsStore final : public SettingsStore {
 public:
  FileSettingsStore(std::string path, std::unique_ptr<SqliteSettingsStore> file)
      : path_(std::move(path)), file_(std::move(file)) {
    file_->SetQuiet(true);
  }

  // A file that cannot be opened now: play from memory, with its values when it can be read.
  explicit FileSettingsStore(std::string path) : path_(std::move(path)) {
    memory_ = InMemoryStore();
    if (SqliteSettingsStore::ReadAll(path_, left_)) {
      known_ = true;
      memory_->Replace(left_);
    }
    lastTry_ = std::chrono::steady_clock::now();
  }

  ~FileSettingsStore() override {
    if (!file_) TryAgain();
  }

  int GetInt(std::string_view key, int defaultValue) const override {
    return Active().GetInt(key, defaultValue);
  }
  std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue) const override {
    return Active().GetInt64(key, defaultValue);
  }
  float GetFloat(std::string_view key, float defaultValue) const override {
    return Active().GetFloat(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return Active().GetString(key, defaultValue);
  }
  bool HasKey(std::string_view key) const override { return Active().HasKey(key); }

  void SetInt(std::string_view key, int value) override {
    Write({std::string(key), StoredValue::Type::Int, value, 0.0, {}});
  }
  void SetInt64(std::string_view key, std::int64_t value) override {
    Write({std::string(key), StoredValue::Type::Int, value, 0.0, {}});
  }
  void SetFloat(std::string_view key, float value) override {
    Write({std::string(key), StoredValue::Type::Float, 0, static_cast<double>(value), {}});
  }
  void SetString(std::string_view key, std::string_view value) override {
    Write({std::string(key), StoredValue::Type::Text, 0, 0.0, std::string(value)});
  }

  void DeleteKey(std::string_view key) override {
    if (file_ && !file_->Remove(key)) StopSaving("delete of \"" + std::string(key) + "\"");
    if (!file_) memory_->Remove(key);
    MaybeTryAgain();
  }

  void DeleteAll() override {
    if (file_ && !file_->RemoveAll()) StopSaving("clear");
    if (!file_) memory_->RemoveAll();
    MaybeTryAgain();
  }

  void BeginGroup() override {
    if (groupDepth_++ == 0 && file_) file_->BeginGroup();
  }

  void EndGroup() override {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    // A commit that did not happen keeps the group's values in memory.
    if (file_ && !file_->FinishGroup()) StopSaving("commit of grouped writes");
    MaybeTryAgain();
  }

  bool Saving() const override { return file_ != nullptr; }

  bool TryAgain() override {
    if (file_) return true;
    if (groupDepth_ > 0) return false;
    lastTry_ = std::chrono::steady_clock::now();
    // Nothing of this run may go over a file whose values were never read.
    if (!known_) return false;
    std::string reason;
    OpenFailure failure = OpenFailure::None;
    auto file = SqliteSettingsStore::Connect(path_, kRetryBusyMs, reason, failure);
    if (!file) return false;
    file->SetQuiet(true);
    StoredValues there, mine;
    // Someone else changed the file meanwhile: theirs stays, this run is not saved.
    if (!file->Dump(there) || there != left_) {
      if (there != left_ && !told_) {
        told_ = true;
        Log::Error("settings store \"" + path_ +
                   "\" was changed by another program; this run's progress is not saved");
      }
      known_ = there == left_;
      return false;
    }
    if (!memory_->Dump(mine) || !file->Replace(mine)) return false;
    file_ = std::move(file);
    memory_.reset();
    Log::Info("settings store \"" + path_ + "\": saving again");
    return true;
  }

 private:
  static std::unique_ptr<SqliteSettingsStore> InMemoryStore() {
    std::string reason;
    OpenFailure failure = OpenFailure::None;
    return SqliteSettingsStore::Connect(":memory:", 0, reason, failure);
  }

  const SettingsStore& Active() const {
    if (file_) return *file_;
    return *memory_;
  }

  void Write(const StoredValue& value) {
    if (file_ && !file_->Put(value)) StopSaving("write of \"" + value.key + "\"");
    if (!file_) memory_->Put(value);
    MaybeTryAgain();
  }

  // The file stopped taking writes: its values (and the open group's) go on in memory; the
  // file is left as it is.
  void StopSaving(const std::string& what) {
    memory_ = InMemoryStore();
    StoredValues current;
    const bool readable = file_->Dump(current);
    file_->Rollback();
    known_ = readable && file_->Dump(left_);
    memory_->Replace(current);
    file_.reset();
    lastTry_ = std::chrono::steady_clock::now();
    Log::Error("settings store \"" + path_ + "\": " + what +
               " failed; progress cannot be saved now, it is kept in memory and saved when the "
               "file takes writes again");
  }

  void MaybeTryAgain() {
    if (file_ || groupDepth_ > 0) return;
    if (std::chrono::steady_clock::now() - lastTry_ >= kRetryGap) TryAgain();
  }

  std::string path_;
  std::unique_ptr<SqliteSettingsStore> file_;    // while the file takes writes
  std::unique_ptr<SqliteSettingsStore> memory_;  // while it does not
  StoredValues left_;                            // the file's values when saving stopped
  bool known_ = false;  // left_ holds them (else this run is never written back)
  bool told_ = false;
  int groupDepth_ = 0;
  std::chrono::steady_clock::time_point lastTry_;
};

// Moves `path` (and its journal files) to the first free "<path>.corrupt-<n>".
// Answers the new name, or empty when it could not be moved.
std::string MoveAside(const std::string& path) {
  for (int n = 1; n < 10000; ++n) {
    const std::string aside = path + ".corrupt-" + std::to_string(n);
    if (PathExists(aside) || PathExists(aside + "-wal") || PathExists(aside + "-shm")) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    // A stale journal must not be replayed into the fresh store; keep it with its database.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      const std::string from = path + suffix;
      if (PathExists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0)
        std::remove(from.c_str());
    }
    return aside;
  }
  return {};
}

// Each context opens a store of its own; the one it set is closed when it ends.
OwnedSlot<std::unique_ptr<SettingsStore>> storeSlot;

std::unique_ptr<SettingsStore>& Instance() {
  return storeSlot.Get();
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
  std::string reason;
  OpenFailure failure = OpenFailure::None;
  if (auto file = SqliteSettingsStore::Connect(path, kOpenBusyMs, reason, failure))
    return std::make_unique<FileSettingsStore>(path, std::move(file));

  std::string line = "settings store \"" + path + "\" unusable (" + reason + ")";
  if (failure == OpenFailure::NotAStore && PathExists(path)) {
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
      line += "; could not move it aside";
    } else {
      line += "; kept as \"" + aside + "\"";
      if (auto file = SqliteSettingsStore::Connect(path, kOpenBusyMs, reason, failure)) {
        Log::Error(line + "; started a fresh store");
        return std::make_unique<FileSettingsStore>(path, std::move(file));
      }
      line += "; a fresh store failed too (" + reason + ")";
    }
  }
  // The file is left exactly as it is: the run plays from memory and tries again later.
  Log::Error(line +
             "; progress cannot be saved now, it is kept in memory and saved when the "
             "file takes writes again");
  return std::make_unique<FileSettingsStore>(path);
}

std::unique_ptr<SettingsStore> SettingsStore::CopyInMemory(const std::string& path) {
  std::string reason;
  OpenFailure failure = OpenFailure::None;
  auto store = SqliteSettingsStore::Connect(":memory:", 0, reason, failure);
  StoredValues values;
  if (SqliteSettingsStore::ReadAll(path, values)) store->Replace(values);
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  std::string reason;
  OpenFailure failure = OpenFailure::None;
  return SqliteSettingsStore::Connect(":memory:", 0, reason, failure);
}

std::int64_t SettingsStore::GetInt64(std::string_view key, std::int64_t defaultValue) const {
  const std::string text = GetString(key);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

void SettingsStore::SetInt64(std::string_view key, std::int64_t value) {
  SetString(key, std::to_string(value));
}

SettingsStore& SettingsStore::inst() {
  auto& instance = Instance();
  if (!instance) {
    Log::Warning("settings store: none set, using one in memory");
    instance = InMemory();
  }
  return *instance;
}

void SettingsStore::SetInstance(std::unique_ptr<SettingsStore> store) {
  Instance() = std::move(store);
}

}  // namespace engine
