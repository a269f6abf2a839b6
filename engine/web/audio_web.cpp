// Sound of the browser build through Web Audio: clips are read from the site's files, decoded
// by the browser (a clip plays once it is decoded, a moment after its first use) and mixed by
// the audio graph. The page's audio starts with the player's first touch, as browsers want.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio.h"
#include "engine/log.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, JsAudioOpen, (), { return NF.audioOpen(); });
EM_JS(void, JsAudioClose, (), {
  for (var i = 0; i < NF.sources.length; i++) NF.audioStop(i);
  if (NF.audio) NF.audio.close();
  NF.audio = null;
  NF.buffers = [null];
});
EM_JS(void, JsAudioDecode, (int clip, const char* bytes, int size), {
  NF.audioDecode(clip, HEAPU8.subarray(bytes, bytes + size));
});
EM_JS(int, JsAudioReady, (int clip), { return NF.buffers[clip] ? 1 : 0; });
EM_JS(void, JsAudioPlay, (int slot, int clip, float volume, int loop), {
  NF.audioPlay(slot, clip, volume, loop);
});
EM_JS(void, JsAudioStop, (int slot), { NF.audioStop(slot); });
EM_JS(int, JsAudioPlaying, (int slot), {
  var e = NF.sources[slot];
  return e && e.playing ? 1 : 0;
});
// clang-format on

float Volume(float volume) {
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

Audio& Audio::inst() {
  static Audio audio;
  return audio;
}

bool Audio::Open() {
  if (open_) return true;
  if (triedOpen_) return false;  // said once already
  triedOpen_ = true;
  if (JsAudioOpen() == 0) {
    Log::Info("audio: the browser has no Web Audio, playing silently");
    return false;
  }
  open_ = true;
  return true;
}

void Audio::Close() {
  if (open_) JsAudioClose();
  chunks_.clear();
  byName_.clear();
  usedSources_ = 0;
  started_ = 0;
  open_ = false;
  triedOpen_ = false;
}

Audio::Clip Audio::Load(std::string_view name) {
  if (!open_ || name.empty()) return 0;
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  std::string_view file = name;
  if (file.starts_with("Sound/")) file.remove_prefix(6);
  const std::string path = folder_ + "/" + std::string(file) + ".wav";
  std::ifstream in(path, std::ios::binary);
  Clip clip = 0;
  if (!in) {
    Log::Error("audio: no sound file for \"" + std::string(name) + "\" (" + path +
               "); it stays silent");
  } else {
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    chunks_.push_back(nullptr);  // the page keeps the decoded clip
    clip = static_cast<Clip>(chunks_.size());
    JsAudioDecode(clip, bytes.data(), static_cast<int>(bytes.size()));
  }
  byName_.emplace(std::string(name), clip);  // a bad clip is tried and logged once
  return clip;
}

Audio::Source Audio::CreateSource() {
  for (int i = 0; i < kSources; ++i) {
    if ((usedSources_ & (1u << i)) == 0) {
      usedSources_ |= 1u << i;
      return i;
    }
  }
  return -1;
}

void Audio::ReleaseSource(Source source) {
  if (source < 0 || source >= kSources) return;
  Stop(source);
  usedSources_ &= ~(1u << source);
}

void Audio::PlayOneShot(Clip clip, float volume) {
  if (!open_ || clip <= 0 || clip > static_cast<int>(chunks_.size())) return;
  if (JsAudioReady(clip) == 0) return;  // still being decoded
  JsAudioPlay(-1, clip, Volume(volume), 0);
  ++started_;
}

void Audio::Play(Source source, Clip clip, float volume, bool loop) {
  if (!open_ || source < 0 || source >= kSources) return;
  if (clip <= 0 || clip > static_cast<int>(chunks_.size())) return;
  JsAudioStop(source);
  if (JsAudioReady(clip) == 0) return;
  JsAudioPlay(source, clip, Volume(volume), loop ? 1 : 0);
  ++started_;
}

void Audio::Stop(Source source) {
  if (open_ && source >= 0 && source < kSources) JsAudioStop(source);
}

bool Audio::IsPlaying(Source source) const {
  return open_ && source >= 0 && source < kSources && JsAudioPlaying(source) != 0;
}

}  // namespace engine
