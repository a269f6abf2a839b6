#pragma once
// A small real HTTP/1.1 server for tests, on 127.0.0.1 at an ephemeral port.
//
//   testsupport::HttpTestServer server;
//   server.Set("/help.json", {.body = R"({"time":3})"});
//   server.Set("/slow", {.body = "late", .delayMs = 200});
//   server.Set("/hang", {.stall = true});                 // never answers
//   server.Set("/drip", {.body = "slow", .dripMs = 1000}); // one byte a second
//   server.Set("/old", {.status = 302, .location = server.Url("/new")});
//   client.Get(server.Url("/help.json"));
//   server.WaitForRequests(1);                            // bounded wait
//   server.Requests()[0].query                            // what the client sent
//
// Routes match the request's path without its query; a path with no route answers 404.
// Every connection is answered once and closed ("Connection: close"); GET, POST and any other
// method are accepted and recorded with their headers and body (a body is read by its
// Content-Length). Each connection is served on its own thread, so a stalled answer does not
// hold up the others.
//
// Bounded and self-stopping: at most kMaxConnections connections are accepted, a stall or a
// delay ends when the server stops, and the server stops by itself kLifetimeMs after it
// started (a test that forgets it never leaves a thread behind). Stop() or the destructor
// closes the port at once: a later connection is refused.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class HttpTestServer {
 public:
  static constexpr int kMaxConnections = 512;
  static constexpr int kLifetimeMs = 120000;

  // How the server answers one path.
  struct Route {
    int status = 200;
    std::string body = {};
    std::string contentType = "application/octet-stream";
    int delayMs = 0;     // waits this long before answering
    bool stall = false;  // reads the request and never answers (until the server stops)
    bool close = false;  // closes the connection without answering
    // Announces the whole body's length but sends only its first `truncateAt` bytes, then
    // closes: a download cut off in the middle. Negative: the whole body.
    long truncateAt = -1;
    // Sends a "Location" header with this address (for a 3xx status).
    std::string location = {};
    // Sends the answer one byte every `dripMs` (a server that trickles); 0: all at once.
    int dripMs = 0;
  };

  // One request as it arrived.
  struct Request {
    std::string method;                          // "GET", "POST", ...
    std::string target;                          // path and query as sent: "/a/b?x=1"
    std::string path;                            // "/a/b"
    std::string query;                           // "x=1" (still percent-encoded)
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body = {};
  };

  HttpTestServer();
  explicit HttpTestServer(std::map<std::string, Route> routes);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Sets (or replaces) the answer for `path`; takes effect for the next request.
  void Set(const std::string& path, Route route);
  // Closes the port and ends every connection; later connections are refused. Idempotent.
  void Stop();

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "") const;

  // The requests received so far, in order of arrival.
  std::vector<Request> Requests() const;
  // How many requests of `path` (without query) arrived so far.
  int Count(const std::string& path) const;
  // Waits until at least `n` requests arrived or `timeoutMs` passed; true when they did.
  bool WaitForRequests(std::size_t n, int timeoutMs = 5000) const;

  // Decodes a percent-encoded query value ('+' is a blank) and finds `key` in a query.
  static std::string QueryValue(const std::string& query, const std::string& key);

 private:
  void AcceptLoop();
  void Serve(int fd);
  bool WaitReadable(int fd, int timeoutMs) const;
  void Pause(int ms) const;

  int listenFd_ = -1;
  int port_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> stopping_{false};

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::map<std::string, Route> routes_;
  std::vector<Request> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace testsupport
