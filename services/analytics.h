#pragma once
// The analytics service on a desktop: every event goes to a queue on disk (one JSON object a
// line, each with an id of its own) and, when an endpoint is configured, is sent there in
// batches over HTTP. A batch leaves the queue only when the endpoint itself has answered 2xx
// (a redirect is not followed: it is no delivery); a failed or unanswered batch is sent again
// after a growing wait. So an event is delivered at least
// once, also across a killed process; the server drops repeats by the event's id.
//
// The queue is bounded: when it is full the oldest events go, and each such burst is counted
// in one log line. Nothing secret is logged: neither the endpoint nor the account key.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace services {

// How a batch reaches the server: POST `body` to `url`; `done(status)` once, on the main
// thread (status 0 when no answer came).
using AnalyticsPost =
    std::function<void(const std::string& url, std::string body, std::function<void(long)> done)>;

// A post through the engine's HTTP worker (answers come with Http::Pump in the frame loop).
AnalyticsPost EnginePost();

class Analytics {
 public:
  static constexpr std::size_t kDefaultCapacity = 2000;
  static constexpr std::size_t kBatchSize = 50;
  static constexpr double kFirstRetrySeconds = 2.0;
  static constexpr double kMaxRetrySeconds = 300.0;

  struct Settings {
    std::string queuePath;  // the queue file (in the data folder); empty: memory only
    std::string endpoint;   // http(s) address; empty: events are only queued
    std::size_t capacity = kDefaultCapacity;
  };

  Analytics(Settings settings, AnalyticsPost post);
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Starts sending with the account's key and channel (before, events are only queued).
  void Start(std::string appKey, std::string channel);
  bool Started() const { return started_; }
  // Queues one event with its label (written to disk before it returns).
  void Event(std::string_view name, std::string_view label);
  // Lets time pass (real seconds): sends the next batch when it is due.
  void Update(double realSeconds);

  // Events waiting in the queue, oldest first (their JSON lines).
  const std::deque<std::string>& Queued() const { return queue_; }
  // Events dropped because the queue was full, since start.
  std::uint64_t Dropped() const { return dropped_; }
  // A batch is on its way.
  bool Sending() const { return inFlight_ > 0; }
  // Seconds until the next try after a failure (0 when none is waiting).
  double RetryIn() const { return wait_; }

 private:
  void LoadQueue();
  void Rewrite();
  void AppendLine(const std::string& line);
  void DropOldest();
  void SendBatch();
  void OnAnswer(long status, std::size_t count, const std::string& lastId);

  Settings settings_;
  AnalyticsPost post_;
  std::deque<std::string> queue_;
  std::string runId_;
  std::uint64_t sequence_ = 0;
  std::uint64_t dropped_ = 0;
  std::uint64_t droppedUnlogged_ = 0;
  bool rewriteDue_ = false;
  bool started_ = false;
  std::string appKey_;
  std::string channel_;
  std::size_t inFlight_ = 0;
  double wait_ = 0.0;
  double backoff_ = kFirstRetrySeconds;
  std::shared_ptr<bool> alive_;
};

}  // namespace services
