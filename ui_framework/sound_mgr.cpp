/*
 * Turns flags and direct calls into playback through the engine's audio, with a separate source
 * for each effect. Raised flags stay up until Update clears them, so PlayAudio has to run before
 * that to act on them. The wheel's source is shared by the whole class and outlives any one
 * object.
 */
#include "ui_framework/sound_mgr.h"

namespace {

engine::Audio& A() {
  return engine::Audio::inst();
}

// The wheel's source, taken on first use and kept for the run.
engine::Audio::Source& RotatingSource() {
  static engine::Audio::Source source = -1;
  return source;
}

}  // namespace

SoundMgr::SoundMgr() {
  engine::Audio& audio = A();
  hitSound = audio.Load(kHit);
  shandian = audio.Load(kLightning);
  buffClip = audio.Load(kBuff);
  zhadaoClip = audio.Load(kExplosion);
  fanshouClip = audio.Load(kRelease);
  yanhua_2 = audio.Load(kFireworks);
  didaClip = audio.Load(kDida);
  // With audio closed the sources keep their initial -1, and the later calls, the destructor's
  // included, pass that value on.
  if (!audio.IsOpen()) return;
  for (Source* s : {&hitSource, &shandianSource, &buffSource, &zhadanSource, &fanshouSource,
                    &yanhuaSource, &didaSource}) {
    *s = audio.CreateSource();
  }
}

SoundMgr::~SoundMgr() {
  for (Source s : {hitSource, shandianSource, buffSource, zhadanSource, fanshouSource, yanhuaSource,
                   didaSource}) {
    A().ReleaseSource(s);
  }
}

void SoundMgr::PlayAudio() {
  engine::Audio& audio = A();
  // The gap must be exceeded: with 16 ms frames a hit resets t to 0, the next frame's 16 is too
  // little, and 32 plays. A hit flagged too early is not queued.
  if (isHitSound && t > kHitGapMs) {
    t = 0;
    audio.Play(hitSource, hitSound, Volume(), false);
  }
  if (isShandianSound && !audio.IsPlaying(shandianSource)) {
    audio.Play(shandianSource, shandian, Volume(), false);
  }
  if (isBuffSound && !audio.IsPlaying(buffSource)) {
    audio.Play(buffSource, buffClip, Volume(), false);
  }
  // Nothing throttles this one: each step with the flag up starts the explosion again, on the
  // source Zhadao also uses.
  if (isZhaDanSound) audio.Play(zhadanSource, zhadaoClip, Volume(), false);
}

void SoundMgr::Update(int tick) {
  isHitSound = isShandianSound = isZhaDanSound = isBuffSound = false;
  // Counting stops once t reaches a billion, which keeps a long stretch without hits from
  // overflowing the int.
  if (t < 1'000'000'000) t += tick;
}

void SoundMgr::Zhadao() {
  A().Play(zhadanSource, zhadaoClip, Volume(), false);
}

void SoundMgr::Fanshou() {
  A().Play(fanshouSource, fanshouClip, Volume(), false);
}

void SoundMgr::Yanhua() {
  A().Play(yanhuaSource, yanhua_2, Volume(), false);
}

void SoundMgr::PlayDida() {
  gui::GRoot::inst().HearSound(kDida);
  A().Play(didaSource, didaClip, Volume(), true);
}

void SoundMgr::StopDida() {
  A().Stop(didaSource);
}

void SoundMgr::RotatePlay() {
  engine::Audio& audio = A();
  Source& source = RotatingSource();
  // A negative value means no source has been taken yet; later spins reuse the stored one.
  if (source < 0) source = audio.CreateSource();
  audio.Play(source, audio.Load(kRotating), Volume(), true);
}

void SoundMgr::RotateStop() {
  A().Stop(RotatingSource());
}

void EngineSoundPlayer::PlayOneShot(std::string_view name, float volume) {
  engine::Audio& audio = A();
  audio.PlayOneShot(audio.Load(name), volume);
}
