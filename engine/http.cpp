/*
 * Performs HTTP requests one after another on a worker thread and hands the answers to callbacks
 * on the thread that calls DeliverFinished. Enqueue queues a job and starts the worker when there
 * is none; WorkerLoop takes the job, Fetch runs it through libcurl, and the answer waits in
 * finished_ beside its callback. mutex_ guards both queues and stopping_, while abort_ is atomic
 * because a running transfer polls it without the lock. pending_ has no guard, so starting,
 * delivering and cancelling belong on one thread.
 */
#include "engine/http.h"

#include <curl/curl.h>

#include <utility>

#include "engine/data_folder.h"

namespace engine {
namespace {

bool IsAbsoluteHttp(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

struct Transfer {
  std::string* body;
  std::size_t limit;
  bool tooLong = false;
  const std::atomic<bool>* stopping;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Tested before appending, so the body never exceeds the limit: with 90 of 100 bytes used, a
  // piece of 20 is refused whole. The bytes counted here are already decompressed, unlike a length
  // announced by the server.
  if (t->body->size() + n > t->limit) {
    t->tooLong = true;
    return 0;  // aborts the transfer
  }
  t->body->append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Non-zero aborts: a client being destroyed does not wait for a slow server.
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

}  // namespace

Http::~Http() {
  Cancel();
}

// The order matters: stopping_ ends a waiting worker, abort_ ends a running transfer, and only
// after the join are the queues emptied and both flags reset, so that the client can be used
// again.
void Http::Cancel() {
  {
    // Set under the lock, so that the worker cannot miss the wake-up between testing its condition
    // and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  abort_.store(true);
  // mutex_ must be free here, since the worker needs it once more before it can return.
  if (worker_.joinable()) worker_.join();
  // The callbacks are destroyed here, on the main thread, without being called.
  std::deque<Job> jobs;
  std::deque<Finished> finished;
  {
    std::lock_guard lock(mutex_);
    // Swapping moves the callbacks out, so that whatever they captured is destroyed after the lock
    // is released.
    jobs.swap(jobs_);
    finished.swap(finished_);
    stopping_ = false;
  }
  abort_.store(false);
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

void Http::GetText(const std::string& url, TextCallback done, std::size_t maxBodyBytes) {
  Enqueue(Job{Resolve(url), std::move(done), maxBodyBytes});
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
  Enqueue(std::move(job));
}

void Http::Enqueue(Job job) {
  // Requests without an address count as well, because DeliverFinished takes one off for each
  // answer.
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
  // After Cancel the joined thread is no longer joinable, so the next request starts a fresh one.
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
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
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so that new requests can be queued during a slow transfer.
    HttpResponse response = Fetch(job);
    std::lock_guard lock(mutex_);
    // Cancelled during the transfer: the answer is dropped along with its callback.
    if (stopping_) return;
    finished_.push_back(Finished{std::move(response), std::move(job.done)});
  }
}

HttpResponse Http::Fetch(const Job& job) {
  static std::once_flag curlInit;
  // libcurl's global set-up is per process, so it is shared by all Http objects and their workers.
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "cannot start a request";
    return response;
  }
  // The smaller limit wins: a request may ask for less than the client allows, never for more, and
  // 0 means the client's own.
  const std::size_t limit = job.maxBodyBytes != 0 && job.maxBodyBytes < options_.maxBodyBytes
                                ? job.maxBodyBytes
                                : options_.maxBodyBytes;
  Transfer transfer{&response.body, limit, false, &abort_};
  curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
  curl_slist* headers = nullptr;
  if (job.post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so job.body must live until the transfer ends. The explicit
    // size lets the body contain NUL bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    const std::string type = "Content-Type: " + job.contentType;
    headers = curl_slist_append(headers, type.c_str());
    // No "Expect: 100-continue" round trip for a small body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  }
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  // Keeps libcurl from using signals for its timeouts, which is unsafe in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Ninefold");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Progress reports are off by default; without this OnProgress is not called and Cancel would
  // have to wait for the transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // A server that announces a longer answer is refused before its body is read.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));

  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);

  // Tested before rc, because the abort from OnData reaches us only as a general write error.
  if (transfer.tooLong) {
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
  // An error page stays readable in the body, but the cut-off start of an over-long answer is
  // discarded.
  if (!response.ok && transfer.tooLong) response.body.clear();
  return response;
}

Http& Http::inst() {
  static Http http;
  return http;
}

}  // namespace engine
