#pragma once
// The game's only HTTP client: texts, cache files, packed assets and pictures.
//
// Every operation answers through its callback exactly once, on the main thread, from a later
// Update() (never inside the call). Failure is the empty text (or a null picture). When no
// downloader exists no request can start: the call logs one warning and the callback is
// dropped. Requests still pending when the downloader is destroyed are dropped unanswered.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"

namespace engine {
class Http;
}

// One answer of the HTTP transport: ok is false on a network error or an HTTP error status.
struct HttpAnswer {
  bool ok = false;
  std::string body;
};

// What the downloader needs of HTTP. The transport may answer from Pump() or from Get() itself;
// the downloader queues the answer either way and runs the callback on its next Update().
class DownloadTransport {
 public:
  virtual ~DownloadTransport() = default;
  // Starts a GET of `url`; `done` is called once with the answer.
  virtual void Get(const std::string& url, std::function<void(HttpAnswer)> done) = 0;
  // Lets finished requests call their `done` (main thread, once per frame).
  virtual void Pump() {}
};

// A transport with no network: every request fails.
std::unique_ptr<DownloadTransport> MakeOfflineTransport();
// The transport over an engine HTTP client (the game uses engine::Http::inst()).
std::unique_ptr<DownloadTransport> MakeEngineTransport(engine::Http& http);

// A decoded picture (the toolkit's picture type comes later; none is produced yet).
struct DownloadedPicture;

class DownloadJson : public engine::Component {
 public:
  using TextCallback = std::function<void(const std::string&)>;
  using PictureCallback = std::function<void(const DownloadedPicture*)>;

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
  // cache file `name` in the data folder (written atomically) and answers "11". A name that is
  // not a plain file name is refused with one error line and the empty text.
  static void DownJson(const std::string& url, TextCallback fun, const std::string& name = {});
  // The text of a packed asset: "file://" + path reads a local file (on the desktop the packed
  // asset is the JSON text itself); an http(s) address is downloaded. `name` is not used.
  static void LoadABJson(const std::string& url, TextCallback fun, const std::string& name = {});
  // A picture from a remote address or a local file. Pictures are not decoded yet: always null.
  static void DownImg(const std::string& url, PictureCallback fun);

  // Once per drawn frame: lets the transport deliver and runs the callbacks of finished requests.
  void Update() override;

  const std::string& DataFolder() const { return dataFolder_; }
  // Requests started and not yet called back.
  int Pending() const { return pending_; }

  // The address escaped for a text request (spaces and other unsafe bytes as %XX), or the
  // empty text when it is not an absolute http:// or https:// address.
  static std::string NormaliseUrl(const std::string& url);
  // Whether `url` is an absolute http:// or https:// address with a host.
  static bool IsHttpUrl(const std::string& url);

 private:
  void Finish(std::function<void()> call);
  void StartRequest(const std::string& url, std::function<void(HttpAnswer)> onAnswer);

  std::string dataFolder_;
  std::unique_ptr<DownloadTransport> transport_;
  std::deque<std::function<void()>> ready_;
  int pending_ = 0;
  std::shared_ptr<bool> alive_;
};
