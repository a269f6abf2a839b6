#include "platform/download_json.h"

#include <cctype>
#include <optional>

#include "engine/data_folder.h"
#include "engine/http.h"
#include "engine/log.h"

namespace {

DownloadJson* g_inst = nullptr;

class OfflineTransport : public DownloadTransport {
 public:
  void Get(const std::string&, std::function<void(HttpAnswer)> done) override {
    done(HttpAnswer{});
  }
};

// The engine's HTTP client; an error status counts as a failure whatever its body holds.
class EngineTransport : public DownloadTransport {
 public:
  explicit EngineTransport(engine::Http& http) : http_(http) {}
  void Get(const std::string& url, std::function<void(HttpAnswer)> done) override {
    http_.GetText(url, [done = std::move(done)](const engine::HttpResponse& response) {
      done(HttpAnswer{response.ok, response.ok ? response.body : std::string()});
    });
  }
  void Pump() override { http_.DeliverFinished(); }

 private:
  engine::Http& http_;
};

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// Bytes that may stand in an address as they are (unreserved, reserved and '%').
bool KeepInUrl(unsigned char c) {
  if (std::isalnum(c)) return true;
  static constexpr std::string_view kKeep = "-._~:/?#[]@!$&'()*+,;=%";
  return kKeep.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::unique_ptr<DownloadTransport> MakeEngineTransport(engine::Http& http) {
  return std::make_unique<EngineTransport>(http);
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
  transport_.reset();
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

std::string DownloadJson::NormaliseUrl(const std::string& url) {
  if (!IsHttpUrl(url)) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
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
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

void DownloadJson::Finish(std::function<void()> call) {
  ready_.push_back(std::move(call));
}

void DownloadJson::StartRequest(const std::string& url, std::function<void(HttpAnswer)> onAnswer) {
  ++pending_;
  std::weak_ptr<bool> alive = alive_;
  auto answered = std::make_shared<bool>(false);
  transport_->Get(
      url, [this, alive, answered, onAnswer = std::move(onAnswer)](HttpAnswer answer) mutable {
        auto token = alive.lock();
        if (!token || !*token || *answered) return;  // gone, or a second answer: ignored
        *answered = true;
        Finish([onAnswer = std::move(onAnswer), answer = std::move(answer)]() mutable {
          onAnswer(std::move(answer));
        });
      });
}

void DownloadJson::DownJson(const std::string& url, TextCallback fun, const std::string& name) {
  DownloadJson* self = inst();
  if (!self) {
    engine::Log::Warning("download not started: no downloader");
    return;
  }
  if (name.empty()) {
    const std::string absolute = NormaliseUrl(url);
    if (absolute.empty()) {
      ++self->pending_;
      self->Finish([fun = std::move(fun)] { fun(std::string()); });
      return;
    }
    self->StartRequest(absolute, [fun = std::move(fun)](HttpAnswer answer) {
      fun(answer.ok ? answer.body : std::string());
    });
    return;
  }
  // The name comes from the caller (and may come from a remote record): it must stay a plain
  // file name inside the data folder.
  std::optional<std::string> path = engine::JoinSafe(self->dataFolder_, name);
  if (!path) {
    engine::Log::Error("download refused: cache name is not a plain file name in the data folder");
    ++self->pending_;
    self->Finish([fun = std::move(fun)] { fun(std::string()); });
    return;
  }
  if (!IsHttpUrl(url)) {
    ++self->pending_;
    self->Finish([fun = std::move(fun)] { fun(std::string()); });
    return;
  }
  self->StartRequest(url, [fun = std::move(fun), path = std::move(*path)](HttpAnswer answer) {
    if (!answer.ok) {
      fun(std::string());
      return;
    }
    if (!engine::WriteFileAtomic(path, answer.body)) {
      fun(std::string());
      return;
    }
    fun(std::string(kStored));
  });
}

void DownloadJson::LoadABJson(const std::string& url, TextCallback fun, const std::string&) {
  DownloadJson* self = inst();
  if (!self) {
    engine::Log::Warning("asset load not started: no downloader");
    return;
  }
  constexpr std::string_view kFile = "file://";
  if (url.compare(0, kFile.size(), kFile) == 0) {
    std::optional<std::string> text = engine::ReadFile(url.substr(kFile.size()));
    ++self->pending_;
    self->Finish([fun = std::move(fun), text = text.value_or(std::string())] { fun(text); });
    return;
  }
  if (!IsHttpUrl(url)) {
    ++self->pending_;
    self->Finish([fun = std::move(fun)] { fun(std::string()); });
    return;
  }
  self->StartRequest(url, [fun = std::move(fun)](HttpAnswer answer) {
    fun(answer.ok ? answer.body : std::string());
  });
}

void DownloadJson::DownImg(const std::string&, PictureCallback fun) {
  DownloadJson* self = inst();
  if (!self) {
    engine::Log::Warning("picture download not started: no downloader");
    return;
  }
  // Pictures come with the toolkit's picture type; until then every request answers null.
  ++self->pending_;
  self->Finish([fun = std::move(fun)] { fun(nullptr); });
}

void DownloadJson::Update() {
  transport_->Pump();
  // Callbacks may start new requests; those are answered on a later frame.
  std::deque<std::function<void()>> batch;
  batch.swap(ready_);
  for (auto& call : batch) {
    --pending_;
    call();
  }
}
