#pragma once
// A window the interface keeps open by itself (the shop, the wheel, a tip, the game-over
// screen, ...). Each game context holds its own: a context starts with none, and the windows
// opened in it are closed by DropHeldWindows when it ends, while the root they live in and the
// delayed calls, pointers and store their destructors use are still the context's own.
#include <utility>

#include "engine/context.h"

namespace held_detail {
class Registered {
 public:
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;

 protected:
  Registered();
  ~Registered() = default;

 private:
  friend void DropAll();
  virtual void Drop() = 0;
  Registered* next_ = nullptr;
};
void DropAll();
}  // namespace held_detail

// `Holder` is what keeps the windows: a std::unique_ptr to one, or a list of them. Defined at
// namespace scope next to the window's code.
template <class Holder>
class HeldWindow final : held_detail::Registered {
 public:
  HeldWindow() = default;
  Holder& Get() { return slot_.Get(); }

 private:
  void Drop() override {
    // Taken out first: a window's destructor may look for the held one.
    Holder old = std::move(slot_.Get());
    slot_.Get() = Holder{};
  }

  engine::OwnedSlot<Holder> slot_;
};

// Closes every held window of the current context, the last kind registered first.
inline void DropHeldWindows() {
  held_detail::DropAll();
}
