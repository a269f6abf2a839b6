#pragma once
// An HTTP transport under the test's control: requests wait until the test answers them.
#include <string>
#include <vector>

#include "platform/download_json.h"

class FakeTransport : public DownloadTransport {
 public:
  struct Request {
    std::string url;
    std::function<void(HttpAnswer)> done;
  };
  // Shared with the test: the downloader owns the transport.
  struct State {
    std::vector<Request> requests;
    bool answerAtOnce = false;  // answer inside Get, as a careless transport might
    HttpAnswer atOnce;
  };

  explicit FakeTransport(State& state) : state_(state) {}
  void Get(const std::string& url, std::function<void(HttpAnswer)> done) override {
    if (state_.answerAtOnce) {
      done(state_.atOnce);
      return;
    }
    state_.requests.push_back({url, std::move(done)});
  }

 private:
  State& state_;
};

// Answers the oldest waiting request whose address contains `part`; false when none does.
inline bool Answer(FakeTransport::State& state, const std::string& part, bool ok,
                   const std::string& body = {}) {
  for (auto it = state.requests.begin(); it != state.requests.end(); ++it) {
    if (it->url.find(part) == std::string::npos) continue;
    auto done = std::move(it->done);
    state.requests.erase(it);
    done(HttpAnswer{ok, body});
    return true;
  }
  return false;
}
