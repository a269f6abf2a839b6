/*
 * Replaces a window with stored state: injected input waits until PollEvents, and a new size
 * reaches the screen there but the canvas only in BeginFrame. Polling before drawing keeps the two
 * sizes equal.
 */
#include "engine/headless_backend.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/log.h"
#include "engine/screen.h"

namespace engine {

bool HeadlessBackend::Open(const WindowOptions& window) {
  width_ = window.width > 0 ? window.width : Screen::kDesignWidth;
  height_ = window.height > 0 ? window.height : Screen::kDesignHeight;
  open_ = true;
  closeRequested_ = false;
  return true;
}

bool HeadlessBackend::PollEvents(Input& input, Screen& screen) {
  if (screen.Width() != width_ || screen.Height() != height_) screen.SetSize(width_, height_);
  for (const Touch& t : injected_) input.Push(t);
  injected_.clear();
  // Keys follow all touches, so the order in which a touch and a key were injected is lost.
  for (const KeyPress& k : injectedKeys_) input.PushKey(k);
  injectedKeys_.clear();
  return open_ && !closeRequested_;
}

Canvas* HeadlessBackend::BeginFrame() {
  if (!open_) return nullptr;
  // An unchanged size reuses the canvas, with the previous frame's pixels still in it.
  if (!frame_ || frame_->Width() != width_ || frame_->Height() != height_) {
    frame_ = Canvas::Create(width_, height_);
  }
  return frame_.get();
}

void HeadlessBackend::Close() {
  open_ = false;
}

void HeadlessBackend::InjectTouch(const Touch& touch) {
  injected_.push_back(touch);
}

void HeadlessBackend::Resize(int width, int height) {
  // Clamps to one pixel: Resize(0, -5) gives 1 by 1.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

bool HeadlessBackend::SaveLastFrame(const std::string& path) {
  // Close keeps the frame, so it can still be saved afterwards.
  if (!frame_) {
    Log::Error("screenshot: no frame has been drawn");
    return false;
  }
  return frame_->SavePng(path);
}

}  // namespace engine
