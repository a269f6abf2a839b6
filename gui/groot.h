#pragma once
// The interface root: the top component that holds every window. It receives touches in
// interface units and hands them to the topmost touchable object under the finger, advances
// tweens, transitions and delayed calls on game time, draws its layers onto a canvas, and plays
// one-shot sounds at the global sound volume.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "gui/gcomponent.h"

namespace engine {
class Canvas;
class Image;
template <class T>
class LazySlot;
}  // namespace engine

namespace gui {

// Plays the toolkit's one-shot sounds; the audio code provides one.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // `name` is a resource name such as "Sound/line_dingding"; volume in [0, 1].
  virtual void PlayOneShot(std::string_view name, float volume) = 0;
};

// Each game context has its own root (and with it its own tweens, transitions and delayed
// calls); an object is freed in the context it was made in.
class GRoot : public GComponent {
 public:
  static GRoot& inst();

  // Size of the usable screen in interface units, and pixels per interface unit when drawing.
  void SetDesignSize(float width, float height, float contentScale);
  float contentScale() const { return contentScale_; }

  // Touches, with positions in interface units of the root frame. Begin hits the topmost
  // touchable object; move and end go to that object; a click fires when the finger lifts over
  // the object it pressed, having moved less than the click distance. Events bubble to parents.
  void TouchBegin(int touchId, engine::Vector2 pos);
  void TouchMove(int touchId, engine::Vector2 pos);
  void TouchEnd(int touchId, engine::Vector2 pos);
  // The mouse wheel turned `steps` over `pos`: scrolls the innermost list under the point
  // (positive steps towards its start). Answers whether a list took it.
  bool Wheel(engine::Vector2 pos, float steps);
  // A tap on `target` that no finger made (a key, a gamepad): touch begin, touch end and click
  // at its centre, as a finger lifting over it would give them.
  void Press(GObject* target);
  // The touch id of such taps.
  static constexpr int kKeyTouchId = 90;
  // Cancels every touch in progress (no click).
  void CancelTouches();
  // The touch `touchId` goes on, but its lift clicks nothing (a long press that acted).
  void CancelClick(int touchId);
  // The object a touch is pressing, or null.
  GObject* TouchTarget(int touchId) const;
  // The topmost touchable object at a point, or null.
  GObject* ObjectUnderPoint(engine::Vector2 pos);
  // Distance in interface units beyond which a press no longer counts as a click.
  static constexpr float kClickDistance = 20.0f;

  // Advances tweens, transitions and delayed calls by `seconds` of game time.
  void Advance(float seconds);

  // Draws every enabled layer in layer order (scaled by contentScale) over what the canvas
  // holds. The layers are rasterised into a cache of the canvas's size only when something
  // changed (or with force); a frame in which nothing changed composites the cache and nothing
  // else. With a live object shown (GObject::SetLive), the cache is two pictures, under and over
  // it, and a frame in which only the live object changed draws it between them. Answers whether
  // anything was drawn anew.
  bool Draw(engine::Canvas& canvas, bool force = false);
  // Layers in drawing order, bottom first (the default order is 5, 8, 4).
  void SetLayerOrder(std::vector<int> order);
  void SetLayerEnabled(int layer, bool enabled);
  bool LayerEnabled(int layer) const;
  // Colour under the layers (transparent by default: what the canvas held shows through).
  void SetClearColor(engine::Color c);

  // One-shot sounds at the global volume times volumeScale.
  void SetSoundPlayer(SoundPlayer* player) { soundPlayer_ = player; }
  float soundVolume() const { return soundVolume_; }
  void SetSoundVolume(float v);
  void PlayOneShotSound(std::string_view name, float volumeScale = 1.0f);
  // Hears every sound the interface is asked to play, at any volume (sound off included): the
  // captions for players who cannot hear them. Empty: none.
  using SoundListener = std::function<void(std::string_view name)>;
  void SetSoundListener(SoundListener listener) { soundListener_ = std::move(listener); }
  void HearSound(std::string_view name) const {
    if (soundListener_) soundListener_(name);
  }

  // Called for every object as it is freed: a touch on it goes on with no target, on the
  // root of every context (an object may be freed while another context is current).
  static void ForgetObject(const GObject* object);

  // Removes every window and forgets touches, tweens, transitions and timers (tests).
  void Reset();

 private:
  friend class engine::LazySlot<GRoot>;
  GRoot();
  ~GRoot() override;
  struct Touch {
    int id = -1;
    GObject* target = nullptr;
    engine::Vector2 start, last;
    bool dragging = false;
    bool clickCancelled = false;
  };
  Touch* FindTouch(int id);
  void Dispatch(GObject* target, EventType type, Touch& touch, engine::Vector2 pos);

  float contentScale_ = 1.0f;
  std::vector<int> layerOrder_;
  std::vector<int> disabledLayers_;
  std::vector<Touch> touches_;
  // Draws the pass `part` of every enabled layer into `c`; answers the live object met.
  const GObject* DrawPass(engine::Canvas& c, DrawPart part, const GObject* live);

  std::unique_ptr<engine::Image> cache_;      // everything, or what lies under the live object
  std::unique_ptr<engine::Image> overCache_;  // what lies over the live object
  const GObject* live_ = nullptr;             // the live object of the caches, or null
  engine::Color clearColor_ = engine::Color::Transparent();
  SoundPlayer* soundPlayer_ = nullptr;
  SoundListener soundListener_;
  float soundVolume_ = 1.0f;
};

}  // namespace gui
