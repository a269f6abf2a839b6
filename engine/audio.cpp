/*
 * Plays sounds through one shared SDL_mixer device whose 32 channels are split: 0 to 11 belong to
 * sources, 12 to 31 form the group for one-shots. Open has to succeed before Load can return a
 * usable clip. A clip is a position in chunks_ plus one, which leaves 0 free to mean silence, and
 * the play calls drop clips outside that range without an error.
 */
#include "engine/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log.h"

namespace engine {

namespace {

Mix_Chunk* Chunk(void* p) {
  return static_cast<Mix_Chunk*>(p);
}

constexpr int kOneShotGroup = 1;

int MixVolume(float volume) {
  // Infinity and NaN are silent; 0.5 becomes 64 on the mixer's scale of 128.
  if (!std::isfinite(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

Audio& Audio::inst() {
  static Audio audio;
  return audio;
}

bool Audio::Open() {
  if (open_) return true;
  // A failed attempt is remembered until Close, so calling again neither tries the device nor
  // repeats the log line.
  if (triedOpen_) return false;  // said once already
  triedOpen_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("audio: no sound device, playing silently (") + SDL_GetError() + ")");
    return false;
  }
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info(std::string("audio: no sound device, playing silently (") + Mix_GetError() + ")");
    // Undone here because Close skips the shutdown while open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kSources);
  Mix_GroupChannels(kSources, kChannels - 1, kOneShotGroup);
  open_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && std::string_view(driver) == "dummy") {
    Log::Info("audio: the dummy sound driver is in use, nothing will be heard");
  }
  return true;
}

void Audio::Close() {
  if (open_) {
    // Halted first, so that no chunk is freed while a channel still plays it.
    Mix_HaltChannel(-1);
    for (void* chunk : chunks_) {
      if (chunk != nullptr) Mix_FreeChunk(Chunk(chunk));
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Clips and sources handed out earlier are void from here: numbering restarts at 1, and all
  // sources count as free again.
  chunks_.clear();
  byName_.clear();
  usedSources_ = 0;
  started_ = 0;
  open_ = false;
  triedOpen_ = false;
}

Audio::Clip Audio::Load(std::string_view name) {
  // This 0 is not stored in byName_, so a name asked for too early can still load after Open.
  if (!open_ || name.empty()) return 0;
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  std::string_view file = name;
  if (file.starts_with("Sound/")) file.remove_prefix(6);
  const std::string path = folder_ + "/" + std::string(file) + ".wav";
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(path, ec);
  Mix_Chunk* chunk = exists ? Mix_LoadWAV(path.c_str()) : nullptr;
  Clip clip = 0;
  if (!exists) {
    Log::Error("audio: no sound file for \"" + std::string(name) + "\" (" + path +
               "); it stays silent");
  } else if (chunk == nullptr) {
    Log::Error("audio: cannot play \"" + std::string(name) + "\" (" + path +
               "): " + Mix_GetError());
  } else {
    chunks_.push_back(chunk);
    // Taken after the push: the first clip is 1 and lies at chunks_[0].
    clip = static_cast<Clip>(chunks_.size());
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
  // Stopped before the bit is cleared, so the next owner does not inherit a running loop.
  Stop(source);
  usedSources_ &= ~(1u << source);
}

void Audio::PlayOneShot(Clip clip, float volume) {
  if (!open_ || clip <= 0 || clip > static_cast<int>(chunks_.size())) return;
  // The volume before the first sample: a free channel is chosen first.
  const int channel = Mix_GroupAvailable(kOneShotGroup);
  // Without this test -1 would reach Mix_Volume, which takes it as every channel.
  if (channel < 0) return;  // every channel busy: this one is dropped
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, Chunk(chunks_[clip - 1]), 0) >= 0) ++started_;
}

void Audio::Play(Source source, Clip clip, float volume, bool loop) {
  if (!open_ || source < 0 || source >= kSources) return;
  if (clip <= 0 || clip > static_cast<int>(chunks_.size())) return;
  // The volume first: a loop keeps the volume it started with.
  Mix_HaltChannel(source);
  Mix_Volume(source, MixVolume(volume));
  if (Mix_PlayChannel(source, Chunk(chunks_[clip - 1]), loop ? -1 : 0) >= 0) ++started_;
}

void Audio::Stop(Source source) {
  if (open_ && source >= 0 && source < kSources) Mix_HaltChannel(source);
}

bool Audio::IsPlaying(Source source) const {
  return open_ && source >= 0 && source < kSources && Mix_Playing(source) != 0;
}

}  // namespace engine
