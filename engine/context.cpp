#include "engine/context.h"

namespace engine {
namespace {

// Constant-initialised, so slots may register from any file's static initialisation.
constinit ContextSlot* first = nullptr;
constinit ContextSlot** tail = &first;

}  // namespace

ContextSlot::ContextSlot() {
  *tail = this;
  tail = &next_;
}

Context::Context() {
  for (ContextSlot* slot = first; slot != nullptr; slot = slot->next_) {
    entered_.push_back({slot, slot->Enter()});
  }
}

Context::~Context() {
  for (auto it = entered_.rbegin(); it != entered_.rend(); ++it) it->slot->Leave(it->outer);
}

}  // namespace engine
