#pragma once
// The headless backend: no window. The caller drives ticks and frames, injects touches, and
// reads or saves the last frame, which the same canvas code draws offscreen.
#include <memory>
#include <vector>

#include "engine/backend.h"
#include "engine/input.h"

namespace engine {

// Tests and tools that watch or script the loop extend it and call its PollEvents.
class HeadlessBackend : public Backend {
 public:
  bool Open(const WindowOptions& window) override;
  // Hands the injected touches to `input` (already in design units) and sets the screen size.
  bool PollEvents(Input& input, Screen& screen) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Canvas* BeginFrame() override;
  void EndFrame() override {}
  void Close() override;

  // Queues a touch for the next PollEvents.
  void InjectTouch(const Touch& touch);
  // Queues a key press for the next PollEvents.
  void InjectKey(const KeyPress& press) { injectedKeys_.push_back(press); }
  // Makes the next PollEvents report that the window was asked to close.
  void RequestClose() { closeRequested_ = true; }
  // Changes the offscreen frame size in pixels (a resized window).
  void Resize(int width, int height);
  // The last frame drawn; nullptr before the first.
  Canvas* LastFrame() { return frame_.get(); }
  // Writes the last frame as PNG; false when there is none or the file cannot be written.
  bool SaveLastFrame(const std::string& path);

 private:
  int width_ = 0;
  int height_ = 0;
  bool open_ = false;
  bool closeRequested_ = false;
  std::vector<Touch> injected_;
  std::vector<KeyPress> injectedKeys_;
  std::unique_ptr<Canvas> frame_;
};

}  // namespace engine
