/*
 * Answers HTTP requests over plain sockets by reading, parsing and recording each request, then
 * sending the reply its route describes. The constructor binds the port and starts the accept
 * loop, which gives each connection a thread running the request through to its close. Those
 * threads and the test share the routes, the request record and the thread list under one mutex,
 * while an atomic stop flag is polled in every wait. Stopping therefore means setting the flag and
 * joining the threads, the acceptor before the connections.
 */
#include "tests/support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace testsupport {
namespace {

// Waits are cut into slices of this length, so a thread notices the stop flag within about one
// slice however long its own timeout is.
constexpr int kPollMs = 20;
// Bounds the head and the accepted Content-Length. The head's size is tested before each read, so
// the last read may pass it by less than one buffer.
constexpr std::size_t kMaxRequestBytes = 1u << 20;

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// above 127 can be.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Malformed escapes are copied as they stand, as is a '%' with fewer than two characters after it.
// In "a%20b" the digits give 2 * 16 + 0 = 32, a blank, and the index skips both.
std::string PercentDecode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 &&
               HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Parses the request line and headers of `head` (up to the blank line) into `request`.
void ParseHead(const std::string& head, HttpTestServer::Request& request) {
  std::size_t lineEnd = head.find("\r\n");
  const std::string first = head.substr(0, lineEnd);
  const std::size_t sp1 = first.find(' ');
  const std::size_t sp2 = first.find(' ', sp1 + 1);
  request.method = first.substr(0, sp1);
  // For "GET /a?x=1 HTTP/1.1" the blanks are at 3 and 10, so the target is the 6 characters from
  // 4. Without a second blank the length is huge and substr stops at the end of the line.
  if (sp1 != std::string::npos) request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::size_t q = request.target.find('?');
  request.path = request.target.substr(0, q);
  if (q != std::string::npos) request.query = request.target.substr(q + 1);
  // The head ends with its last header's line break, so the loop stops once nothing follows a
  // break. A line without a colon is skipped, and a repeated header keeps its last value.
  while (lineEnd != std::string::npos && lineEnd + 2 < head.size()) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    request.headers[Lower(line.substr(0, colon))] = value;
  }
}

}  // namespace

HttpTestServer::HttpTestServer() : HttpTestServer(std::map<std::string, Route>{}) {}

HttpTestServer::HttpTestServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
  deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLifetimeMs);
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads back which one.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    // A failed start leaves an inert server: port 0, no thread, and a Stop() that has nothing to
    // join.
    stopping_ = true;
    return;
  }
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  Stop();
}

void HttpTestServer::Stop() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();  // the acceptor closes the port as it ends
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but joined outside it: a connection thread needs the mutex to
    // record its request, so joining while holding it would deadlock. The acceptor has ended by
    // now, so no thread can be added.
    connections.swap(connections_);
  }
  for (std::thread& t : connections) t.join();
  arrived_.notify_all();
}

void HttpTestServer::Set(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpTestServer::Request> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int HttpTestServer::Count(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [&path](const Request& r) { return r.path == path; }));
}

bool HttpTestServer::WaitForRequests(std::size_t n, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return requests_.size() >= n; });
}

std::string HttpTestServer::QueryValue(const std::string& query, const std::string& key) {
  std::size_t start = 0;
  // Pairs are split before decoding, so an encoded '&' or '=' stays inside its value. The first
  // match wins, and a key without '=' gives the same empty string as an absent key.
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    if (PercentDecode(pair.substr(0, eq)) == key)
      return eq == std::string::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
    start = end + 1;
  }
  return {};
}

bool HttpTestServer::WaitReadable(int fd, int timeoutMs) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!stopping_ && std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    // A closed or broken connection also counts as readable; the recv that follows then returns 0
    // or less and ends the caller's loop.
    if (::poll(&p, 1, kPollMs) > 0) return true;
  }
  return false;
}

void HttpTestServer::Pause(int ms) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stopping_ && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, kPollMs)));
}

void HttpTestServer::AcceptLoop() {
  int accepted = 0;
  // Reaching the connection limit closes the port without setting the stop flag, so connections
  // already accepted still get their answers.
  while (!stopping_ && accepted < kMaxConnections) {
    if (std::chrono::steady_clock::now() >= deadline_) {
      stopping_ = true;  // ends stalls too
      break;
    }
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++accepted;
    std::lock_guard lock(mutex_);
    // Finished threads stay in the list until Stop() joins them.
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
  ::close(listenFd_);
  listenFd_ = -1;
}

void HttpTestServer::Serve(int fd) {
  // The request: head up to the blank line, then Content-Length bytes of body.
  std::string data;
  char buf[4096];
  std::size_t headEnd = std::string::npos;
  // Searches all the data again after each read, so a blank line split between two reads is found.
  // The search comes before the wait, which would otherwise sit out its timeout on a complete
  // request.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos && data.size() < kMaxRequestBytes &&
         WaitReadable(fd, 5000)) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  // A request whose head never completes is closed without being recorded.
  if (headEnd == std::string::npos) {
    ::close(fd);
    return;
  }
  Request request;
  // The + 2 keeps the last header's line break, which ParseHead relies on to end its loop.
  ParseHead(data.substr(0, headEnd + 2), request);
  std::size_t bodyLength = 0;
  if (auto it = request.headers.find("content-length"); it != request.headers.end())
    bodyLength =
        std::min<std::size_t>(std::strtoul(it->second.c_str(), nullptr, 10), kMaxRequestBytes);
  // Body bytes that arrived together with the head count towards the length. The timeout below
  // applies to each wait, and a body cut short is still recorded.
  request.body = data.substr(headEnd + 4);
  while (request.body.size() < bodyLength && WaitReadable(fd, 5000)) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.body.append(buf, static_cast<std::size_t>(n));
  }

  Route route{.status = 404, .body = "not found", .contentType = "text/plain"};
  {
    std::lock_guard lock(mutex_);
    // The route is copied, so a Set() during the delay does not change this answer. The lookup
    // must precede the move below, which gives up the request's path.
    if (auto it = routes_.find(request.path); it != routes_.end()) route = it->second;
    requests_.push_back(std::move(request));
  }
  arrived_.notify_all();

  if (route.delayMs > 0) Pause(route.delayMs);
  if (route.stall) {
    while (!stopping_) Pause(kPollMs);
  }
  // Tested after the waits, so a stop during a delay or stall closes the connection without a
  // reply.
  if (route.close || stopping_) {
    ::close(fd);
    return;
  }
  std::string reply = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
                      "\r\nContent-Type: " + route.contentType +
                      "\r\nContent-Length: " + std::to_string(route.body.size()) +
                      (route.location.empty() ? "" : "\r\nLocation: " + route.location) +
                      "\r\nConnection: close\r\n\r\n";
  // Content-Length above is the whole body's size. With a 10-byte body and truncateAt 4, the
  // client is told 10 and receives 4.
  const std::size_t bodyBytes =
      route.truncateAt < 0
          ? route.body.size()
          : std::min(route.body.size(), static_cast<std::size_t>(route.truncateAt));
  reply.append(route.body, 0, bodyBytes);
  std::size_t sent = 0;
  while (sent < reply.size() && !stopping_) {
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    // Dripping covers the status line and headers too, not just the body.
    const std::size_t chunk = route.dripMs > 0 ? 1 : reply.size() - sent;
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test process. A partial send is resumed from `sent`.
    const ssize_t n = ::send(fd, reply.data() + sent, chunk, MSG_NOSIGNAL);
    if (n <= 0) break;  // the client went away
    sent += static_cast<std::size_t>(n);
    if (route.dripMs > 0) Pause(route.dripMs);
  }
  ::shutdown(fd, SHUT_WR);
  // Let the client read to the end before the socket goes (a reset could drop unread bytes).
  WaitReadable(fd, 200);
  ::close(fd);
}

}  // namespace testsupport
