#include "engine/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/data_folder.h"

namespace engine {
namespace {

bool IsAbsoluteHttp(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// Collects one answer's bytes, refusing more than its limit.
struct Body {
  std::string* bytes;
  std::size_t limit;
  bool tooLong = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t n = size * count;
  if (body->bytes->size() + n > body->limit) {
    body->tooLong = true;
    return 0;  // aborts the transfer
  }
  body->bytes->append(data, n);
  return n;
}

}  // namespace

// One request on its way: its job, the answer being collected and its libcurl handle.
struct Http::Transfer {
  Job job;
  HttpResponse response;
  Body body{&response.body, 0};
  CURL* curl = nullptr;
  curl_slist* headers = nullptr;

  ~Transfer() {
    if (curl) curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
  }
};

Http::~Http() {
  Cancel();
}

void Http::Cancel() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  // The callbacks are destroyed here, on the main thread, without being called.
  std::deque<Job> jobs;
  std::deque<Finished> finished;
  {
    std::lock_guard lock(mutex_);
    jobs.swap(jobs_);
    finished.swap(finished_);
    stopping_ = false;
  }
  pending_ = 0;
}

std::string Http::Resolve(const std::string& url) const {
  if (IsAbsoluteHttp(url)) return url;
  if (baseUrl_.empty() || url.empty()) return {};
  if (!IsAbsoluteHttp(baseUrl_)) return {};
  // Exactly one slash ends up at the seam: "/v1/" with "/list" and "/v1" with "list" both give
  // "/v1/list".
  std::string joined = baseUrl_;
  if (joined.back() == '/' && url.front() == '/')
    joined.pop_back();
  else if (joined.back() != '/' && url.front() != '/')
    joined += '/';
  return joined + url;
}

void Http::GetText(const std::string& url, TextCallback done, std::size_t maxBodyBytes,
                   Redirects redirects) {
  Job job{Resolve(url), std::move(done), maxBodyBytes};
  job.followRedirects = redirects == Redirects::Follow;
  Enqueue(std::move(job));
}

void Http::GetFile(const std::string& url, const std::string& path, FileCallback done) {
  // A file is fetched as a text whose callback stores it, so the whole body is held in memory
  // until delivery and is subject to the client's size limit.
  Enqueue(Job{Resolve(url), [path, done = std::move(done)](const HttpResponse& response) {
                // Runs in DeliverFinished, on the main thread.
                const bool stored = response.ok && WriteFileAtomic(path, response.body);
                if (done) done(stored);
              }});
}

void Http::PostText(const std::string& url, std::string body, std::string contentType,
                    TextCallback done) {
  Job job{Resolve(url), std::move(done)};
  job.post = true;
  job.body = std::move(body);
  job.contentType = std::move(contentType);
  // A redirected POST would lose its body (301-303 turn it into a GET) or send it to an
  // address nobody configured; either way the endpoint has not taken it.
  job.followRedirects = false;
  Enqueue(std::move(job));
}

void Http::Enqueue(Job job) {
  ++pending_;
  std::lock_guard lock(mutex_);
  if (job.url.empty()) {
    // Nothing to ask: fail on the next Pump, no thread needed.
    HttpResponse response;
    response.error = "no address (no server configured)";
    finished_.push_back(Finished{std::move(response), std::move(job.done)});
    return;
  }
  jobs_.push_back(std::move(job));
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  wake_.notify_one();
}

void Http::DeliverFinished() {
  std::deque<Finished> ready;
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;
    // The callbacks run without the lock; one that starts a request would otherwise deadlock in
    // Enqueue.
    ready.swap(finished_);
  }
  // Callbacks may start new requests; those answer on a later Pump.
  for (Finished& f : ready) {
    // Lowered first, so a callback that asks Pending() no longer finds its own request counted.
    --pending_;
    if (f.done) f.done(f.response);
  }
}

void Http::WorkerLoop() {
  static std::once_flag curlInit;
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURLM* multi = curl_multi_init();
  {
    std::lock_guard lock(mutex_);
    multi_ = multi;
  }
  std::vector<std::unique_ptr<Transfer>> running;
  auto finish = [this](Transfer& t, HttpResponse response) {
    std::lock_guard lock(mutex_);
    finished_.push_back(Finished{std::move(response), std::move(t.job.done)});
  };
  for (;;) {
    std::deque<Job> fresh;
    {
      std::unique_lock lock(mutex_);
      if (running.empty()) wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) break;
      fresh.swap(jobs_);
    }
    for (Job& job : fresh) {
      auto t = std::make_unique<Transfer>();
      t->job = std::move(job);
      if (!multi || !Prepare(*t) || curl_multi_add_handle(multi, t->curl) != CURLM_OK) {
        HttpResponse failed;
        failed.error = "cannot start a request";
        finish(*t, std::move(failed));
        continue;
      }
      running.push_back(std::move(t));
    }
    if (running.empty()) continue;

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      curl_multi_remove_handle(multi, easy);
      auto it = std::find_if(running.begin(), running.end(),
                             [easy](const auto& t) { return t->curl == easy; });
      if (it == running.end()) continue;
      finish(**it, Finish(**it, result));
      running.erase(it);
    }
    // Sleeps until a socket is ready, a timeout of a transfer is due or a request is added.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Stopping: the transfers still running are abandoned; their callbacks go back to the main
  // thread, which destroys them uncalled.
  std::deque<Job> abandoned;
  for (auto& t : running) {
    curl_multi_remove_handle(multi, t->curl);
    abandoned.push_back(std::move(t->job));
  }
  running.clear();
  {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
    for (Job& job : abandoned) jobs_.push_back(std::move(job));
  }
  if (multi) curl_multi_cleanup(multi);
}

bool Http::Prepare(Transfer& t) const {
  t.curl = curl_easy_init();
  if (!t.curl) return false;
  CURL* curl = t.curl;
  const Job& job = t.job;
  t.body.limit = job.maxBodyBytes != 0 && job.maxBodyBytes < options_.maxBodyBytes
                     ? job.maxBodyBytes
                     : options_.maxBodyBytes;
  curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
  if (job.post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    const std::string type = "Content-Type: " + job.contentType;
    t.headers = curl_slist_append(t.headers, type.c_str());
    // No "Expect: 100-continue" round trip for a small body.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, t.headers);
  }
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, job.followRedirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Ninefold");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t.body);
  // A server that announces a longer answer is refused before its body is read.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.body.limit));
  return true;
}

HttpResponse Http::Finish(Transfer& t, int result) {
  HttpResponse response = std::move(t.response);
  const auto rc = static_cast<CURLcode>(result);
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &response.status);
  if (t.body.tooLong) {
    response.error = "answer too long";
  } else if (rc != CURLE_OK) {
    // libcurl's own message names the host and port; the generic text keeps addresses out of
    // the log.
    response.error = rc == CURLE_FILESIZE_EXCEEDED ? "answer too long" : curl_easy_strerror(rc);
  } else if (response.status < 200 || response.status >= 300) {
    response.error = "HTTP status " + std::to_string(response.status);
  } else {
    response.ok = true;
  }
  if (!response.ok && t.body.tooLong) response.body.clear();
  return response;
}

Http& Http::inst() {
  static Http http;
  return http;
}

}  // namespace engine
