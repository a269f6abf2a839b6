#pragma once
// HTTP GET of texts and files, and POST of texts. Requests run side by side on one worker
// thread (each on its own connection, each with its own time limits), so a slow server never
// holds up the others; their answers are queued and delivered on the main thread when the
// frame loop calls Http::Pump(), never inside the call that started them. Failure is a
// value: ok false for a text (its body may hold an error page; callers look at ok), false
// for a file.
//
// Redirects: a GET follows them (at most 5, http and https only) unless told not to; a POST
// never does, so a 3xx answer to a POST is not ok: its body reached no server that took it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

struct HttpResponse {
  bool ok = false;    // a 2xx answer arrived in full
  long status = 0;    // the HTTP status, 0 when no answer came
  std::string body;   // the answer's bytes (also for an error status)
  std::string error;  // why it failed, for the log (never names the address); empty when ok
};

class Http {
 public:
  using TextCallback = std::function<void(const HttpResponse&)>;
  using FileCallback = std::function<void(bool stored)>;

  struct Options {
    long connectTimeoutMs = 10000;         // to establish the connection
    long totalTimeoutMs = 30000;           // for the whole request
    std::size_t maxBodyBytes = 64u << 20;  // a longer answer fails
  };

  Http() = default;
  explicit Http(Options options) : options_(options) {}
  // Stops the worker; requests still running are abandoned, queued answers are dropped.
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // The address that relative requests ("/path?query") are joined to, e.g. the content
  // server. With an empty base a relative request fails on the next Pump without any network.
  void SetBaseUrl(std::string baseUrl) { baseUrl_ = std::move(baseUrl); }
  const std::string& BaseUrl() const { return baseUrl_; }

  enum class Redirects { Follow, Refuse };

  // GET `url`: an absolute http:// or https:// address, or a path joined to the base URL.
  // `done` runs once, from a later Pump(). `maxBodyBytes` (when not 0) lowers the longest
  // answer accepted for this request below the client's own limit. With Redirects::Refuse a
  // 3xx answer is not ok (a request whose address carries data that must reach that address).
  void GetText(const std::string& url, TextCallback done, std::size_t maxBodyBytes = 0,
               Redirects redirects = Redirects::Follow);
  // GET `url` and, on success, replace the file `path` with the body (atomically, from Pump on
  // the main thread). `done(true)` once stored; on failure the file is left as it was.
  void GetFile(const std::string& url, const std::string& path, FileCallback done);
  // POST `body` (of type `contentType`) to `url` (as GetText); `done` runs once, from a later
  // Pump(), with the server's answer. Redirects are not followed.
  void PostText(const std::string& url, std::string body, std::string contentType,
                TextCallback done);

  // Delivers the answers that have arrived (main thread; the frame loop calls it every frame).
  void DeliverFinished();
  // Requests started and not yet delivered.
  int Pending() const { return pending_; }
  // Drops every request not yet delivered without calling its callback (running transfers
  // are aborted) and stops the worker thread; a later request starts a new one. The end of a
  // run calls it, so that no answer reaches a run that is over and no worker thread outlives
  // the run (the TLS library's exit-time clean-up would leak that thread's state).
  void Cancel();

  // The client the game uses; Pump() delivers its answers.
  static Http& inst();
  static void Pump() { inst().DeliverFinished(); }

  // The absolute address for `url` (see GetText); empty when there is none.
  std::string Resolve(const std::string& url) const;

 private:
  struct Job {
    std::string url;  // empty: fail without a request
    TextCallback done;
    std::size_t maxBodyBytes = 0;  // 0: the client's limit
    bool post = false;
    std::string body = {};  // POST only
    std::string contentType = {};
    bool followRedirects = true;
  };
  struct Transfer;
  struct Finished {
    HttpResponse response;
    TextCallback done;
  };

  void Enqueue(Job job);
  void WorkerLoop();
  // Makes the transfer's handle ready to run; false when libcurl cannot make one.
  bool Prepare(Transfer& transfer) const;
  static HttpResponse Finish(Transfer& transfer, int result);

  Options options_;
  std::string baseUrl_;
  int pending_ = 0;  // main thread only

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::deque<Finished> finished_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // the worker's libcurl multi handle while it runs (under mutex_)
  std::thread worker_;
};

}  // namespace engine
