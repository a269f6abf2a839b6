#pragma once
// The game's sound effects. The game screen owns one: it raises the hit, lightning, bomb and
// special-ball flags during a frame's ticks, and PlayAudio (every tick) plays them throttled
// (a hit sound at most once per 21 ms of frame time, the lightning and special-ball sounds
// never over themselves). It also plays the countdown's tick loop, explosions, fireworks and
// the release sound; the lucky wheel's loop is class-wide. Everything plays at the interface
// sound volume of the moment it starts (0 with sound off).
#include <string_view>

#include "engine/audio.h"
#include "gui/groot.h"

class SoundMgr {
 public:
  // Frame time (ms) that must pass between two hit sounds.
  static constexpr int kHitGapMs = 21;

  // Loads the clips and takes the sources.
  SoundMgr();
  ~SoundMgr();
  SoundMgr(const SoundMgr&) = delete;
  SoundMgr& operator=(const SoundMgr&) = delete;

  // Every fixed step: plays what the flags ask for.
  void PlayAudio();
  // Every drawn frame, with its milliseconds: clears the flags and counts the time.
  void Update(int tick);

  void Zhadao();   // the explosion
  void Fanshou();  // the release of a volley
  void Yanhua();   // the fireworks
  // The countdown's ticking, looped until stopped.
  void PlayDida();
  void StopDida();
  // The lucky wheel's turning loop (class-wide: the wheel has no game screen of its own).
  static void RotatePlay();
  static void RotateStop();

  int t = 1000;  // ms of frame time since the last hit sound
  bool isHitSound = false;
  bool isShandianSound = false;
  bool isZhaDanSound = false;
  bool isBuffSound = false;

  // The interface sound volume.
  static float Volume() { return gui::GRoot::inst().soundVolume(); }

  static constexpr const char* kHit = "Sound/tq_sheji2";
  static constexpr const char* kLightning = "Sound/tq_shandian";
  static constexpr const char* kBuff = "Sound/tq_daojuqiu";
  static constexpr const char* kExplosion = "Sound/1";
  static constexpr const char* kRelease = "Sound/19";
  static constexpr const char* kFireworks = "Sound/yanhua_2";
  static constexpr const char* kDida = "Sound/els_daojis1";
  static constexpr const char* kRotating = "Sound/lumo_zhuanpan_xunhuan";
  static constexpr const char* kRotateEnd = "Sound/lumo_zhuanpan_xiaoshi";

 private:
  using Clip = engine::Audio::Clip;
  using Source = engine::Audio::Source;
  Clip hitSound = 0, shandian = 0, buffClip = 0, zhadaoClip = 0, fanshouClip = 0, yanhua_2 = 0,
       didaClip = 0;
  Source hitSource = -1, shandianSource = -1, buffSource = -1, zhadanSource = -1,
         fanshouSource = -1, yanhuaSource = -1, didaSource = -1;
};

// The toolkit's one-shot sounds ("Sound/line_dingding", ...) through the engine's audio.
class EngineSoundPlayer final : public gui::SoundPlayer {
 public:
  void PlayOneShot(std::string_view name, float volume) override;
};
