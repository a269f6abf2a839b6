#include "ui/held_window.h"

namespace held_detail {
namespace {

// Constant-initialised, so windows may register from any file's static initialisation.
constinit Registered* first = nullptr;

}  // namespace

Registered::Registered() {
  next_ = first;
  first = this;
}

void DropAll() {
  for (Registered* held = first; held != nullptr; held = held->next_) held->Drop();
}

}  // namespace held_detail
