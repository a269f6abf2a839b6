/*
 * Fetches texts, packed assets and pictures through a replaceable transport, and answers by
 * callback. The static calls find the registered downloader with inst(), check the address and
 * pass it to StartRequest. An answer is not handled where it arrives: it is queued in ready_, and
 * Update runs the queue, so callers see the same order of events whether the transport answers at
 * once or later. Failures found before a request starts, and local files, take the same queue. The
 * flag behind alive_ lets answers that come after destruction be ignored.
 */
#include "platform/download_json.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/asset_pack.h"
#include "engine/context.h"
#include "engine/data_folder.h"
#include "engine/http.h"
#include "engine/image.h"
#include "engine/log.h"

namespace {

// Set by the constructor, so the downloader built last is the one the static calls use.
DownloadJson* g_inst = nullptr;
// Each context starts without a download list.
engine::PointerSlot<DownloadJson> instSlot{g_inst};

// Answers inside Get itself with a default HttpAnswer, whose ok is false. Deliver and GetAtMost
// reach Get through the base class, so they fail the same way.
class OfflineTransport : public DownloadTransport {
 public:
  void Get(const std::string&, std::function<void(HttpAnswer)> done) override {
    done(HttpAnswer{});
  }
};

// The engine's HTTP client; an error status counts as a failure whatever its body holds.
class EngineTransport : public DownloadTransport {
 public:
  EngineTransport(engine::Http& http, std::size_t maxBytes) : http_(http), maxBytes_(maxBytes) {}
  void Get(const std::string& url, std::function<void(HttpAnswer)> done) override {
    Start(url, std::move(done), engine::Http::Redirects::Follow);
  }
  void Deliver(const std::string& url, std::function<void(HttpAnswer)> done) override {
    Start(url, std::move(done), engine::Http::Redirects::Refuse);
  }
  void GetAtMost(const std::string& url, std::size_t maxBytes,
                 std::function<void(HttpAnswer)> done) override {
    // The smaller limit wins: a caller can tighten the transport's own bound but not raise it.
    Start(url, std::move(done), engine::Http::Redirects::Follow, std::min(maxBytes, maxBytes_));
  }
  void Pump() override { http_.DeliverFinished(); }

 private:
  // A maxBytes of 0 stands for "no limit from the caller" and selects maxBytes_.
  void Start(const std::string& url, std::function<void(HttpAnswer)> done,
             engine::Http::Redirects redirects, std::size_t maxBytes = 0) {
    http_.GetText(
        url,
        [done = std::move(done)](const engine::HttpResponse& response) {
          done(
              HttpAnswer{response.ok, response.ok ? response.body : std::string(), response.error});
        },
        maxBytes != 0 ? maxBytes : maxBytes_, redirects);
  }

  // Held by reference, so the client must outlive this transport.
  engine::Http& http_;
  std::size_t maxBytes_;
};

// The text a cache file or a downloaded body stands for: a packed asset file's first text
// asset, any other content as it is. Nullopt, with the reason, for a damaged pack.
std::optional<std::string> TextOf(const std::string& content, std::string& why) {
  if (!engine::LooksPacked(content)) return content;
  return engine::FirstTextAsset(content, &why);
}

// Takes the bytes by value and moves them into the picture, but only after decoding, which still
// needs them. Null when they do not decode within the size limit.
std::shared_ptr<DownloadedPicture> Decode(std::string png) {
  std::unique_ptr<engine::Image> image =
      engine::Image::DecodePng(png, DownloadJson::kMaxPictureSide);
  if (!image) return nullptr;
  auto picture = std::make_shared<DownloadedPicture>();
  picture->image = std::move(image);
  picture->png = std::move(png);
  return picture;
}

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// Appends `c` as %XX.
void AppendEscaped(std::string& out, unsigned char c) {
  // The high four bits pick the first digit and the low four the second: a space, 0x20, becomes
  // "%20".
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('%');
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 15]);
}

// Bytes that may stand in an address as they are (unreserved, reserved and '%').
bool KeepInUrl(unsigned char c) {
  if (std::isalnum(c)) return true;
  static constexpr std::string_view kKeep = "-._~:/?#[]@!$&'()*+,;=%";
  return kKeep.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::unique_ptr<DownloadTransport> MakeEngineTransport(engine::Http& http, std::size_t maxBytes) {
  return std::make_unique<EngineTransport>(http, maxBytes);
}

std::unique_ptr<DownloadTransport> MakeOfflineTransport() {
  return std::make_unique<OfflineTransport>();
}

DownloadJson::DownloadJson(std::string dataFolder, std::unique_ptr<DownloadTransport> transport)
    : dataFolder_(std::move(dataFolder)),
      transport_(transport ? std::move(transport) : MakeOfflineTransport()),
      alive_(std::make_shared<bool>(true)) {
  g_inst = this;
}

DownloadJson::DownloadJson()
    : DownloadJson(engine::DataFolder::Path(), MakeEngineTransport(engine::Http::inst())) {}

DownloadJson::~DownloadJson() {
  *alive_ = false;
  // The flag is cleared before the transport goes, so a `done` called during its teardown returns
  // without touching this half-destroyed object.
  transport_.reset();
  // A newer downloader may have taken the slot; it must stay registered.
  if (g_inst == this) g_inst = nullptr;
}

DownloadJson* DownloadJson::inst() {
  return g_inst;
}

bool DownloadJson::IsHttpUrl(const std::string& url) {
  std::size_t hostStart;
  if (StartsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else {
    return false;
  }
  return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' &&
         url[hostStart] != '#';
}

// Escapes already present are kept, so running the result through again changes nothing. The tail
// "a b%20c%" becomes "a%20b%20c%25": the space is escaped, "%20" stays, and the last '%' has no
// two digits after it.
std::string DownloadJson::NormaliseUrl(const std::string& url) {
  if (!IsHttpUrl(url)) return {};
  std::string out;
  out.reserve(url.size());
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    // A '%' that does not start an escape is itself escaped.
    const bool validEscape = c == '%' && i + 2 < url.size() &&
                             std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
                             std::isxdigit(static_cast<unsigned char>(url[i + 2]));
    if (KeepInUrl(c) && (c != '%' || validEscape)) {
      out.push_back(static_cast<char>(c));
    } else {
      AppendEscaped(out, c);
    }
  }
  return out;
}

// Stricter than NormaliseUrl, which leaves '&', '=' and valid escapes alone. Here "a&b%" becomes
// "a%26b%25", so a value must be encoded once, before it is joined to the address.
std::string DownloadJson::EncodeQueryValue(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      AppendEscaped(out, c);
    }
  }
  return out;
}

// Leaves pending_ alone: whoever queues a call must have raised the count, because Update lowers
// it once for each call it runs.
void DownloadJson::Finish(std::function<void()> call) {
  ready_.push_back(std::move(call));
}

void DownloadJson::StartRequest(const std::string& url, std::function<void(HttpAnswer)> onAnswer,
                                bool deliver, std::size_t maxBytes) {
  ++pending_;
  // `done` may outlive the downloader, so it holds only a weak reference to the flag and uses
  // `this` after the flag has been checked.
  std::weak_ptr<bool> alive = alive_;
  // Shared, because std::function may be copied and all copies must see that one of them has
  // answered. onAnswer is moved out on the first answer, so a second must not get that far.
  auto answered = std::make_shared<bool>(false);
  auto done = [this, alive, answered, onAnswer = std::move(onAnswer)](HttpAnswer answer) mutable {
    auto token = alive.lock();
    if (!token || !*token || *answered) return;  // gone, or a second answer: ignored
    *answered = true;
    Finish([onAnswer = std::move(onAnswer), answer = std::move(answer)]() mutable {
      onAnswer(std::move(answer));
    });
  };
  // `deliver` is tested first; a maxBytes given with it would have no effect.
  if (deliver) {
    transport_->Deliver(url, std::move(done));
  } else if (maxBytes != 0) {
    transport_->GetAtMost(url, maxBytes, std::move(done));
  } else {
    transport_->Get(url, std::move(done));
  }
}

void DownloadJson::DownJson(const std::string& url, TextCallback fun, const std::string& name,
                            ContentCheck check) {
  DownloadJson* self = inst();
  if (!self) {
    engine::Log::Warning("download not started: no downloader");
    return;
  }
  if (name.empty()) {
    const std::string absolute = NormaliseUrl(url);
    if (absolute.empty()) {
      self->Answer(std::move(fun), std::string());
      return;
    }
    self->StartRequest(absolute, [fun = std::move(fun)](HttpAnswer answer) {
      fun(answer.ok ? answer.body : std::string());
    });
    return;
  }
  // The name comes from the caller (and may come from a remote record): it must stay a plain
  // file name inside the data folder, checked before it is joined to the folder.
  std::optional<std::string> path = engine::JoinSafe(self->dataFolder_, name);
  if (!path) {
    engine::Log::Error("download refused: cache name is not a plain file name in the data folder");
    self->Answer(std::move(fun), std::string());
    return;
  }
  if (!IsHttpUrl(url)) {
    engine::Log::Error("download of \"" + name + "\" not started: no content server address");
    self->Answer(std::move(fun), std::string());
    return;
  }
  // The callback runs in a later Update, so it owns copies of all it needs: name, path and check.
  // The address is passed on as given, without the escaping of the nameless branch.
  self->StartRequest(url, [fun = std::move(fun), check = std::move(check), name,
                           path = std::move(*path)](HttpAnswer answer) {
    if (!answer.ok) {
      engine::Log::Error("download of \"" + name + "\" failed: " +
                         (answer.error.empty() ? std::string("no answer") : answer.error));
      fun(std::string());
      return;
    }
    std::string why;
    std::optional<std::string> text = TextOf(answer.body, why);
    if (!text) {
      engine::Log::Error("download of \"" + name + "\" refused: " + why);
      fun(std::string());
      return;
    }
    // The check sees the unpacked text, while the file below receives the raw body. Whoever reads
    // the cache file must therefore unpack it again.
    if (check && !check(*text)) {
      fun(std::string());
      return;
    }
    // Written beside the cache file and renamed over it: a kill leaves the old file whole.
    if (!engine::WriteFileAtomic(path, answer.body)) {
      fun(std::string());
      return;
    }
    fun(std::string(kStored));
  });
}

void DownloadJson::DownText(const std::string& url, std::size_t maxBytes, TextCallback fun) {
  DownloadJson* self = inst();
  if (!self) {
    engine::Log::Warning("download not started: no downloader");
    return;
  }
  const std::string absolute = NormaliseUrl(url);
  if (absolute.empty()) {
    self->Answer(std::move(fun), std::string());
    return;
  }
  // With a maxBytes of 0, StartRequest falls back to a plain Get under the transport's own limit;
  // the length test in the callback then lets only an empty body through.
  self->StartRequest(
      absolute,
      [fun = std::move(fun), maxBytes](HttpAnswer answer) {
        // A transport without a bound of its own: the length is checked here.
        fun(answer.ok && answer.body.size() <= maxBytes ? answer.body : std::string());
      },
      false, maxBytes);
}

void DownloadJson::Send(const std::string& url, std::function<void(bool)> done) {
  DownloadJson* self = inst();
  if (!self) return;
  const std::string absolute = NormaliseUrl(url);
  if (absolute.empty()) {
    // Answer serves text callbacks only, so the count and the queueing are paired by hand here.
    ++self->pending_;
    self->Finish([done = std::move(done)] { done(false); });
    return;
  }
  self->StartRequest(
      absolute, [done = std::move(done)](HttpAnswer answer) { done(answer.ok); }, true);
}

void DownloadJson::LoadABJson(const std::string& url, TextCallback fun, const std::string&) {
  DownloadJson* self = inst();
  if (!self) {
    engine::Log::Warning("asset load not started: no downloader");
    return;
  }
  auto unpack = [](const std::string& content) {
    std::string why;
    std::optional<std::string> text = TextOf(content, why);
    if (!text) engine::Log::Error("packed asset refused: " + why);
    return text.value_or(std::string());
  };
  constexpr std::string_view kFile = "file://";
  if (url.compare(0, kFile.size(), kFile) == 0) {
    std::optional<std::string> content = engine::ReadFile(url.substr(kFile.size()));
    self->Answer(std::move(fun), content ? unpack(*content) : std::string());
    return;
  }
  if (!IsHttpUrl(url)) {
    self->Answer(std::move(fun), std::string());
    return;
  }
  self->StartRequest(url, [fun = std::move(fun), unpack](HttpAnswer answer) {
    fun(answer.ok ? unpack(answer.body) : std::string());
  });
}

void DownloadJson::DownImg(const std::string& url, PictureCallback fun) {
  DownloadJson* self = inst();
  if (!self) {
    engine::Log::Warning("picture download not started: no downloader");
    return;
  }
  if (!IsHttpUrl(url)) {
    // A local file (the picture cache).
    std::shared_ptr<DownloadedPicture> picture;
    if (std::optional<std::string> png = engine::ReadFile(url)) picture = Decode(std::move(*png));
    ++self->pending_;
    // The lambda's shared pointer keeps the picture alive until the call. The callback gets a raw
    // pointer that it must not keep; copying the struct shares the image.
    self->Finish([fun = std::move(fun), picture] { fun(picture.get()); });
    return;
  }
  self->StartRequest(NormaliseUrl(url), [fun = std::move(fun)](HttpAnswer answer) {
    std::shared_ptr<DownloadedPicture> picture;
    // Decoding happens here, inside Update, so a large picture takes its time from that frame.
    if (answer.ok) picture = Decode(std::move(answer.body));
    fun(picture.get());
  });
}

void DownloadJson::Answer(TextCallback fun, std::string text) {
  ++pending_;
  Finish([fun = std::move(fun), text = std::move(text)] { fun(text); });
}

void DownloadJson::Update() {
  // Pumped first, so answers the transport delivers now are called back in this same Update.
  transport_->Pump();
  // Callbacks may start new requests; those are answered on a later frame.
  std::deque<std::function<void()>> batch;
  // Swapping also keeps the loop valid: a callback that queues an answer adds to ready_, not to
  // the deque being walked.
  batch.swap(ready_);
  for (auto& call : batch) {
    // Lowered before the call, so a callback that reads Pending() does not count its own request.
    --pending_;
    call();
  }
}
