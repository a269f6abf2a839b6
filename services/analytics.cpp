/*
 * Keeps the events as JSON lines in memory with a copy on disk, and posts them from the front in
 * batches. A new event normally adds one line to the file; when appending can't bring the file up
 * to date, rewriteDue_ is set and the whole file is written anew later, by Update or the
 * destructor. Update also paces the sending: one batch at a time, none before Start and none while
 * the wait after a failure runs. The answer then either removes the batch from both copies or sets
 * a longer wait.
 */
#include "services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "engine/data_folder.h"
#include "engine/http.h"
#include "engine/json.h"
#include "engine/log.h"

namespace services {
namespace {

// Two 32-bit draws make 64 bits, printed as 16 hex digits plus the terminator. The prefix keeps
// ids apart between runs, since sequence_ starts at 0 again while older lines may still be queued.
std::string NewRunId() {
  std::random_device device;
  const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

long long UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Empty means no usable id, whether the line fails to parse, is not an object or lacks a string
// "id"; LoadQueue relies on this to reject damaged lines.
std::string IdOf(const std::string& line) {
  auto json = engine::ParseJson(line);
  if (!json || !json->is_object()) return {};
  auto it = json->find("id");
  return it != json->end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

AnalyticsPost EnginePost() {
  return [](const std::string& url, std::string body, std::function<void(long)> done) {
    engine::Http::inst().PostText(
        url, std::move(body), "application/x-ndjson",
        [done = std::move(done)](const engine::HttpResponse& r) { done(r.status); });
  };
}

Analytics::Analytics(Settings settings, AnalyticsPost post)
    : settings_(std::move(settings)),
      post_(std::move(post)),
      runId_(NewRunId()),
      alive_(std::make_shared<bool>(true)) {
  // With a capacity of 0, Event would call DropOldest on an empty queue, and pop_front on an empty
  // deque is undefined.
  if (settings_.capacity == 0) settings_.capacity = 1;
  LoadQueue();
}

Analytics::~Analytics() {
  *alive_ = false;
  if (rewriteDue_) Rewrite();
}

void Analytics::LoadQueue() {
  if (settings_.queuePath.empty()) return;
  auto bytes = engine::ReadFile(settings_.queuePath);
  if (!bytes) return;
  std::size_t bad = 0;
  std::size_t start = 0;
  while (start < bytes->size()) {
    std::size_t end = bytes->find('\n', start);
    if (end == std::string::npos) end = bytes->size();
    std::string line = bytes->substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    // A line cut off by a kill in the middle of a write is not an event.
    if (IdOf(line).empty()) {
      ++bad;
      continue;
    }
    queue_.push_back(std::move(line));
  }
  if (bad > 0) {
    engine::Log::Warning("analytics: " + std::to_string(bad) +
                         " unreadable queued line(s) dropped");
    // The bad lines must leave the file too, or the next append could be joined to a torn last
    // line.
    rewriteDue_ = true;
  }
  while (queue_.size() > settings_.capacity) DropOldest();
  if (rewriteDue_) Rewrite();
}

void Analytics::Rewrite() {
  rewriteDue_ = false;
  if (settings_.queuePath.empty()) return;
  std::string bytes;
  for (const std::string& line : queue_) {
    bytes += line;
    bytes += '\n';
  }
  engine::WriteFileAtomic(settings_.queuePath, bytes);
}

void Analytics::AppendLine(const std::string& line) {
  if (settings_.queuePath.empty() || rewriteDue_) return;  // a rewrite will write it
  const int fd =
      ::open(settings_.queuePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    rewriteDue_ = true;
    return;
  }
  const std::string bytes = line + '\n';
  // One write of the whole line: a reader after a kill sees the line whole or not at all
  // (a torn end is dropped when the queue is read).
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  ::close(fd);
  // A short write can leave part of a line in the file; the rewrite replaces it from the queue.
  if (n != static_cast<ssize_t>(bytes.size())) rewriteDue_ = true;
}

// dropped_ keeps its total, while droppedUnlogged_ goes back to 0 once Update has logged the
// burst.
void Analytics::DropOldest() {
  queue_.pop_front();
  ++dropped_;
  ++droppedUnlogged_;
  rewriteDue_ = true;
}

void Analytics::Event(std::string_view name, std::string_view label) {
  engine::Json event = engine::Json::object();
  event["id"] = runId_ + "-" + std::to_string(++sequence_);
  event["t"] = UnixSeconds();
  event["event"] = std::string(name);
  event["label"] = std::string(label);
  std::string line = engine::DumpJson(event);
  // Dropping first keeps the size within the capacity. It also sets rewriteDue_, so AppendLine
  // skips its write and several events in one frame share a single rewrite.
  if (queue_.size() >= settings_.capacity) DropOldest();
  queue_.push_back(line);
  AppendLine(line);
}

void Analytics::Start(std::string appKey, std::string channel) {
  appKey_ = std::move(appKey);
  channel_ = std::move(channel);
  started_ = true;
}

void Analytics::Update(double realSeconds) {
  if (droppedUnlogged_ > 0) {
    engine::Log::Warning("analytics: queue full; dropped the " + std::to_string(droppedUnlogged_) +
                         " oldest event(s)");
    droppedUnlogged_ = 0;
  }
  // This comes before the sending checks, so the file is brought up to date even when nothing may
  // be sent.
  if (rewriteDue_) Rewrite();
  if (!started_ || settings_.endpoint.empty() || !post_ || inFlight_ > 0 || queue_.empty()) return;
  if (realSeconds > 0.0) wait_ = std::max(0.0, wait_ - realSeconds);
  if (wait_ > 0.0) return;
  SendBatch();
}

void Analytics::SendBatch() {
  const std::size_t count = std::min(kBatchSize, queue_.size());
  // The first line names the account; the events follow, one a line.
  engine::Json head = engine::Json::object();
  head["app_key"] = appKey_;
  head["channel"] = channel_;
  std::string body = engine::DumpJson(head) + '\n';
  for (std::size_t i = 0; i < count; ++i) {
    body += queue_[i];
    body += '\n';
  }
  // Set before the post: if the answer came during the call, OnAnswer would clear it first and a
  // later assignment would block sending for good.
  inFlight_ = count;
  const std::string lastId = IdOf(queue_[count - 1]);
  std::string url = settings_.endpoint;
  // The answer can arrive after this object is destroyed; the weak pointer has then expired and
  // the callback returns without touching `this`.
  std::weak_ptr<bool> alive = alive_;
  post_(url, std::move(body), [this, alive, count, lastId](long status) {
    if (alive.expired()) return;
    OnAnswer(status, count, lastId);
  });
}

void Analytics::OnAnswer(long status, std::size_t count, const std::string& lastId) {
  inFlight_ = 0;
  if (status >= 200 && status < 300) {
    // Remove what was sent: up to the batch's last event (older ones may have been dropped
    // meanwhile, so the batch is found by id, not by count).
    std::size_t remove = 0;
    // Drops only move the batch towards the front, so its first `count` places are enough to
    // search. If 10 of 50 were dropped meanwhile, the last id is found at index 39 and 40 lines
    // go; if the whole batch was dropped, nothing matches and nothing is removed.
    for (std::size_t i = 0; i < queue_.size() && i < count; ++i) {
      if (IdOf(queue_[i]) == lastId) {
        remove = i + 1;
        break;
      }
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(remove));
    Rewrite();
    backoff_ = kFirstRetrySeconds;
    wait_ = 0.0;
    return;
  }
  wait_ = backoff_;
  // Repeated failures wait 2, 4, 8 and so on up to 256 seconds, then 300 each time; a success
  // returns to 2.
  backoff_ = std::min(backoff_ * 2.0, kMaxRetrySeconds);
  engine::Log::Warning(status == 0
                           ? "analytics: no answer from the server; next try in " +
                                 std::to_string(static_cast<int>(wait_)) + " s"
                           : "analytics: server answered " + std::to_string(status) +
                                 "; next try in " + std::to_string(static_cast<int>(wait_)) + " s");
}

}  // namespace services
