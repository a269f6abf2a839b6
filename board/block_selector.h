#pragma once
// A borrowed predicate over blocks: which blocks a firing special block hits. It refers to a
// callable that outlives the call it is passed to, and never allocates.
#include <type_traits>
#include <utility>

class BlockBase;

class BlockSelector {
 public:
  template <class F,
            class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, BlockSelector>>>
  BlockSelector(F&& f)  // NOLINT: converts from any predicate on purpose
      : callable_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* c, BlockBase* block) {
          return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(c))(block));
        }) {}

  bool operator()(BlockBase* block) const { return call_(callable_, block); }

 private:
  void* callable_;
  bool (*call_)(void*, BlockBase*);
};
