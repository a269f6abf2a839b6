/*
 * Runs the game's window on a page canvas: the page's script queues events and holds the screen's
 * size, and the backend pulls both. Open attaches the canvas and must succeed before PollEvents or
 * BeginFrame do anything. Each PollEvents takes the size first, then empties the queue into Input;
 * BeginFrame then makes its canvas anew if that size changed, and EndFrame only counts the frame
 * for the page.
 */
#include "engine/web_backend.h"

#include <emscripten.h>

#include <memory>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, JsAttach, (), {
  var canvas = document.getElementById('screen');
  if (!canvas) return 0;
  NF.attach(canvas);
  NF.fitScreen();
  return 1;
});
// Fits the screen before reading it, so the width must be asked for before the height, which only
// reads what this call left.
EM_JS(int, JsScreenWidth, (), { NF.fitScreen(); return NF.screenW; });
EM_JS(int, JsScreenHeight, (), { return NF.screenH; });
// 0 while the page has no rate; PollEvents then leaves the screen's own rate alone.
EM_JS(int, JsRefreshRate, (), { return NF.refreshRate || 0; });
// The next queued event: its kind (0: none) with its numbers in out[0..2].
EM_JS(int, JsNextEvent, (float* out), {
  var e = NF.events.shift();
  if (!e) return 0;
  HEAPF32[out >> 2] = e[1];
  HEAPF32[(out >> 2) + 1] = e[2];
  HEAPF32[(out >> 2) + 2] = e.length > 3 ? e[3] : 0;
  return e[0];
});
EM_JS(void, JsClaimScreen, (), { NF.claimScreen = true; });
// The time of the first frame is kept once; later frames only raise the count.
EM_JS(void, JsFramePresented, (), {
  NF.frames = (NF.frames || 0) + 1;
  if (NF.firstFrameMs === undefined) NF.firstFrameMs = performance.now();
});
EM_JS(void, JsSetTitle, (const char* title), { document.title = UTF8ToString(title); });
// clang-format on

enum Event { kNone, kDown, kMove, kUp, kWheel, kBack, kVisible, kActivity, kKey };

class WebBackend final : public Backend {
 public:
  bool Open(const WindowOptions& window) override {
    if (JsAttach() == 0) {
      Log::Error("page: no canvas with the id \"screen\"");
      return false;
    }
    (void)window;  // the page's viewport decides the size
    width_ = JsScreenWidth();
    height_ = JsScreenHeight();
    open_ = true;
    return true;
  }

  bool PollEvents(Input& input, Screen& screen) override {
    if (!open_) return false;
    width_ = JsScreenWidth();
    height_ = JsScreenHeight();
    // Must come before the events: ToDesign below turns page positions into design units with the
    // screen's current size.
    if (screen.Width() != width_ || screen.Height() != height_) screen.SetSize(width_, height_);
    if (const int hz = JsRefreshRate(); hz > 0) screen.SetRefreshRate(hz);
    float v[3];
    // Kind 0 means an empty queue and ends the loop, so kNone never reaches the switch.
    while (const int kind = JsNextEvent(v)) {
      const Vector2 at = screen.ToDesign({v[0], v[1]});
      switch (kind) {
        case kDown:
          // A second press before the release is dropped, so Input gets one Began for each Ended.
          if (!down_) {
            down_ = true;
            input.Push({0, TouchPhase::Began, at});
          }
          break;
        case kMove:
          // A move with nothing pressed is no touch, but still counts as activity.
          if (down_) input.Push({0, TouchPhase::Moved, at});
          input.NoteActivity();
          break;
        case kUp:
          if (down_) {
            down_ = false;
            // An end without a place (the page was hidden) ends where the finger was.
            input.Push({0, TouchPhase::Ended, v[0] < 0 ? input.Position() : at});
          }
          break;
        case kWheel:
          input.TurnWheel(at, v[2]);
          break;
        case kBack:
          input.PressBack();
          break;
        case kVisible:
          focused_ = v[0] != 0.0f;
          break;
        case kActivity:
          input.NoteActivity();
          break;
        case kKey:
          // The page sends the game's own key numbers (engine/keys.h), and Shift.
          if (v[0] >= 0.0f && v[0] <= static_cast<float>(Key::PadRightShoulder)) {
            input.PushKey({static_cast<Key>(static_cast<int>(v[0])), v[1] != 0.0f});
          }
          break;
        default:
          break;
      }
    }
    return true;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  Canvas* BeginFrame() override {
    if (!open_) return nullptr;
    // The old frame is released before its successor is made, so the two never exist together. A
    // pointer from an earlier BeginFrame is dead after a resize.
    if (!frame_ || frame_->Width() != width_ || frame_->Height() != height_) {
      // The frame is the page's own canvas: drawn in place, no copy.
      frame_.reset();
      JsClaimScreen();
      frame_ = Canvas::Create(width_, height_);
    }
    return frame_.get();
  }

  void EndFrame() override { JsFramePresented(); }

  void Close() override {
    frame_.reset();
    open_ = false;
    // Forgets a held press, so a later Open starts with no finger down.
    down_ = false;
  }

  bool HasFocus() const override { return focused_; }
  void SetTitle(const std::string& title) override { JsSetTitle(title.c_str()); }

 private:
  std::unique_ptr<Canvas> frame_;
  int width_ = 1;
  int height_ = 1;
  bool open_ = false;
  bool down_ = false;
  bool focused_ = true;
};

}  // namespace

std::unique_ptr<Backend> CreateWebBackend() {
  return std::make_unique<WebBackend>();
}

}  // namespace engine
