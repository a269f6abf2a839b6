#pragma once
// Sound output: clips read once by resource name and mixed by SDL_mixer, one-shot on any free
// channel or on a source (a channel of its own, for loops and sounds that must not overlap
// themselves). Without an audio device everything is silent after one log line; a missing or
// broken clip is one error line and silence for that clip. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Audio {
 public:
  using Clip = int;    // 0: no clip (plays nothing)
  using Source = int;  // -1: no source
  static constexpr int kChannels = 32;
  static constexpr int kSources = 12;  // channels kept for sources; the rest play one-shots

  static Audio& inst();

  // Opens the default audio device. False (one line) when there is none; the game then plays
  // on silently.
  bool Open();
  // Stops everything, frees the clips and closes the device.
  void Close();
  bool IsOpen() const { return open_; }

  // The folder the clips are read from: resource "Sound/name" is the file "<folder>/name.wav".
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  // The clip of a resource name, read on first use (0 while the device is closed, or for a
  // file that is missing or broken, which is logged once).
  Clip Load(std::string_view name);

  // A source of its own; -1 when all are taken.
  Source CreateSource();
  // Stops a source and gives it back.
  void ReleaseSource(Source source);
  // Plays a clip once on a free channel at `volume` in [0, 1].
  void PlayOneShot(Clip clip, float volume);
  // Plays a clip on a source, replacing what it played; `loop` repeats it until stopped.
  void Play(Source source, Clip clip, float volume, bool loop);
  void Stop(Source source);
  bool IsPlaying(Source source) const;

  // Clips started since the device opened (a count for tests and benchmarks).
  std::int64_t Started() const { return started_; }

 private:
  bool open_ = false;
  bool triedOpen_ = false;
  std::string folder_;
  std::map<std::string, Clip, std::less<>> byName_;
  std::vector<void*> chunks_;      // Mix_Chunk* by clip - 1
  std::uint32_t usedSources_ = 0;  // bit n: source n is taken
  std::int64_t started_ = 0;
};

}  // namespace engine
