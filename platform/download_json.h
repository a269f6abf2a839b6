#pragma once
// The game's only HTTP client: texts, cache files, packed assets and pictures.
//
// Every operation answers through its callback exactly once, on the main thread, from a later
// Update() (never inside the call). Failure is the empty text (or a null picture). When no
// downloader exists no request can start: the call logs one warning and the callback is
// dropped. Requests still pending when the downloader is destroyed are dropped unanswered.
//
// Cache files: a download is kept only when it is whole (the transport saw all of it, and a
// packed asset file checks its lengths and checksums), no longer than the transport's limit,
// and accepted by the caller's check; it is then written to a temporary file and renamed over
// the cache file. Anything else is refused with one error line (naming the cache file, never
// the address) and the cache file stays as it was.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene.h"

namespace engine {
class Http;
class Image;
}  // namespace engine

// One answer of the HTTP transport: ok is false on a network error, an HTTP error status, an
// answer cut off or longer than allowed.
struct HttpAnswer {
  bool ok = false;
  std::string body = {};
  std::string error = {};  // why it failed, without the address; empty when ok
};

// What the downloader needs of HTTP. The transport may answer from Pump() or from Get() itself;
// the downloader queues the answer either way and runs the callback on its next Update().
class DownloadTransport {
 public:
  virtual ~DownloadTransport() = default;
  // Starts a GET of `url`; `done` is called once with the answer.
  virtual void Get(const std::string& url, std::function<void(HttpAnswer)> done) = 0;
  // A GET that delivers data in its address: a redirect is not followed and is no success
  // (the redirected request would reach another address, often without the data).
  virtual void Deliver(const std::string& url, std::function<void(HttpAnswer)> done) {
    Get(url, std::move(done));
  }
  // A GET whose answer fails when it is longer than `maxBytes` (and than the transport's own
  // limit); the transfer stops there.
  virtual void GetAtMost(const std::string& url, std::size_t maxBytes,
                         std::function<void(HttpAnswer)> done) {
    (void)maxBytes;
    Get(url, std::move(done));
  }
  // Lets finished requests call their `done` (main thread, once per frame).
  virtual void Pump() {}
};

// The longest answer the game's downloads accept (level data is a few hundred kilobytes).
inline constexpr std::size_t kMaxDownloadBytes = 8u << 20;

// A transport with no network: every request fails.
std::unique_ptr<DownloadTransport> MakeOfflineTransport();
// The transport over an engine HTTP client (the game uses engine::Http::inst()); answers longer
// than `maxBytes` fail.
std::unique_ptr<DownloadTransport> MakeEngineTransport(engine::Http& http,
                                                       std::size_t maxBytes = kMaxDownloadBytes);

// A decoded picture and the PNG bytes it came from (kept to save it in the cache).
struct DownloadedPicture {
  std::shared_ptr<engine::Image> image;
  std::string png;
};

class DownloadJson : public engine::Component {
 public:
  using TextCallback = std::function<void(const std::string&)>;
  using PictureCallback = std::function<void(const DownloadedPicture*)>;
  // Tells whether a downloaded text may replace the cache file; logs its own refusal (one
  // error line) when it answers false.
  using ContentCheck = std::function<bool(const std::string& text)>;

  // The text a stored cache file answers with.
  static constexpr const char* kStored = "11";

  // Registers the downloader as `inst`. `dataFolder` holds the cache files.
  DownloadJson(std::string dataFolder, std::unique_ptr<DownloadTransport> transport);
  // The game's downloader: the engine's data folder and its HTTP.
  DownloadJson();
  ~DownloadJson() override;
  DownloadJson(const DownloadJson&) = delete;
  DownloadJson& operator=(const DownloadJson&) = delete;

  // The registered downloader, or null.
  static DownloadJson* inst();

  // Without a name: the body of `url` as text. With a name: stores the body unchanged as the
  // cache file `name` in the data folder and answers "11", once it is whole and `check` (when
  // given) accepts its text (a packed file's first text asset, else the body itself). A name
  // that is not a plain file name is refused before anything is asked. Every refusal of a
  // file is one error line and the empty text; the cache file is left as it was.
  static void DownJson(const std::string& url, TextCallback fun, const std::string& name = {},
                       ContentCheck check = {});
  // The body of `url` as text (as DownJson without a name), the empty text when it is longer
  // than `maxBytes`: nothing beyond that is read.
  static void DownText(const std::string& url, std::size_t maxBytes, TextCallback fun);
  // The text of a packed asset: "file://" + path reads a local file, an http(s) address is
  // downloaded. A packed asset file answers its first text asset (a damaged one the empty text,
  // with one error line); any other file answers its whole text. `name` is not used.
  static void LoadABJson(const std::string& url, TextCallback fun, const std::string& name = {});
  // A GET whose answer only tells whether the address itself answered 2xx (a report sent to
  // a server; a redirect is not followed and counts as not delivered); the address is escaped
  // as for a text. Nothing is logged either way.
  static void Send(const std::string& url, std::function<void(bool delivered)> done);
  // A PNG picture from a remote address or a local file path; null when it cannot be had or is
  // not a PNG of at most kMaxPictureSide pixels a side.
  static void DownImg(const std::string& url, PictureCallback fun);
  static constexpr int kMaxPictureSide = 4096;

  // Once per drawn frame: lets the transport deliver and runs the callbacks of finished requests.
  void Update() override;

  const std::string& DataFolder() const { return dataFolder_; }
  // Requests started and not yet called back.
  int Pending() const { return pending_; }

  // The address escaped for a text request (spaces and other unsafe bytes as %XX), or the
  // empty text when it is not an absolute http:// or https:// address.
  static std::string NormaliseUrl(const std::string& url);
  // `text` encoded as a query value: unreserved bytes as they are, every other byte %XX.
  static std::string EncodeQueryValue(std::string_view text);
  // Whether `url` is an absolute http:// or https:// address with a host.
  static bool IsHttpUrl(const std::string& url);

 private:
  void Finish(std::function<void()> call);
  // Answers `fun` with `text` on the next Update, without a request.
  void Answer(TextCallback fun, std::string text);
  // `deliver`: a report (no redirects); `maxBytes` (when not 0): the longest answer taken.
  void StartRequest(const std::string& url, std::function<void(HttpAnswer)> onAnswer,
                    bool deliver = false, std::size_t maxBytes = 0);

  std::string dataFolder_;
  std::unique_ptr<DownloadTransport> transport_;
  std::deque<std::function<void()>> ready_;
  int pending_ = 0;
  std::shared_ptr<bool> alive_;
};
