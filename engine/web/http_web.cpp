// HTTP of the browser build through fetch: the page runs the requests and keeps their answers
// until the frame loop's Pump takes them, on the one thread the page has.
#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "engine/data_folder.h"
#include "engine/http.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, JsFetch, (int id, const char* url, int post, const char* body, int bodySize,
                      const char* type, double limit, double timeoutMs, int follow), {
  NF.fetch(id, UTF8ToString(url), post, post ? HEAPU8.slice(body, body + bodySize) : null,
           UTF8ToString(type), limit, timeoutMs, follow);
});
// The next finished request: its id (0: none), with ok, status and the body's size in
// out[0..2]; the body and the reason wait for JsTakeBody.
EM_JS(int, JsNextDone, (double* out), {
  if (!NF.requests.length) return 0;
  var r = NF.requests[0];
  HEAPF64[out >> 3] = r[1];
  HEAPF64[(out >> 3) + 1] = r[2];
  HEAPF64[(out >> 3) + 2] = r[3].length;
  return r[0];
});
EM_JS(char*, JsTakeBody, (char* body), {
  var r = NF.requests.shift();
  HEAPU8.set(r[3], body);
  var size = lengthBytesUTF8(r[4]) + 1;
  var error = _malloc(size);
  stringToUTF8(r[4], error, size);
  return error;
});
EM_JS(void, JsCancelAll, (), { NF.cancelRequests(); });
// clang-format on

bool IsAbsoluteHttp(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// Callbacks of the requests on their way, by id; the page knows only the ids.
std::map<int, std::pair<Http*, Http::TextCallback>>& Waiting() {
  static std::map<int, std::pair<Http*, Http::TextCallback>> waiting;
  return waiting;
}
int g_nextId = 1;

}  // namespace

Http::~Http() {
  Cancel();
}

void Http::Cancel() {
  for (auto it = Waiting().begin(); it != Waiting().end();) {
    it = it->second.first == this ? Waiting().erase(it) : std::next(it);
  }
  if (Waiting().empty()) JsCancelAll();
  finished_.clear();
  jobs_.clear();
  pending_ = 0;
}

std::string Http::Resolve(const std::string& url) const {
  if (IsAbsoluteHttp(url)) return url;
  if (baseUrl_.empty() || url.empty()) return {};
  if (!IsAbsoluteHttp(baseUrl_)) return {};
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
  Enqueue(Job{Resolve(url), [path, done = std::move(done)](const HttpResponse& response) {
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
  job.followRedirects = false;
  Enqueue(std::move(job));
}

void Http::Enqueue(Job job) {
  ++pending_;
  if (job.url.empty()) {
    // Nothing to ask: fail on the next Pump without a request.
    HttpResponse response;
    response.error = "no address (no server configured)";
    finished_.push_back(Finished{std::move(response), std::move(job.done)});
    return;
  }
  const std::size_t limit = job.maxBodyBytes != 0 && job.maxBodyBytes < options_.maxBodyBytes
                                ? job.maxBodyBytes
                                : options_.maxBodyBytes;
  const int id = g_nextId++;
  Waiting()[id] = {this, std::move(job.done)};
  JsFetch(id, job.url.c_str(), job.post ? 1 : 0, job.body.data(), static_cast<int>(job.body.size()),
          job.contentType.c_str(), static_cast<double>(limit),
          static_cast<double>(options_.totalTimeoutMs), job.followRedirects ? 1 : 0);
}

void Http::DeliverFinished() {
  // Answers the page has for every client; each goes to the client that asked.
  double info[3];
  while (const int id = JsNextDone(info)) {
    HttpResponse response;
    response.ok = info[0] != 0.0;
    response.status = static_cast<long>(info[1]);
    response.body.resize(static_cast<std::size_t>(info[2]));
    char* error = JsTakeBody(response.body.data());
    response.error = error;
    std::free(error);
    auto it = Waiting().find(id);
    if (it == Waiting().end()) continue;  // cancelled
    Http* owner = it->second.first;
    owner->finished_.push_back(Finished{std::move(response), std::move(it->second.second)});
    Waiting().erase(it);
  }
  if (finished_.empty()) return;
  std::deque<Finished> ready;
  ready.swap(finished_);
  // Callbacks may start new requests; those answer on a later Pump.
  for (Finished& f : ready) {
    --pending_;
    if (f.done) f.done(f.response);
  }
}

void Http::WorkerLoop() {}

}  // namespace engine

namespace engine {

Http& Http::inst() {
  static Http http;
  return http;
}

}  // namespace engine
