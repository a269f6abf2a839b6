#pragma once
// The state the game keeps process-wide (the clock, the process's random stream, the toolkit's
// delayed calls, the single game screen, profile, task manager, ...) lives in context slots.
// A Context gives every slot a fresh value while it lives and puts back the values it found
// when it ends; contexts nest. A run of the game, each test and the bot's thinking each live in
// a context of their own, so none of them can see or change another's state.
//
// A slot is a namespace-scope object next to the code that owns the state, so that it is
// registered before main and no context misses it:
//   OwnedSlot<Clock>: the slot owns the value; a context makes a new default one.
//   PointerSlot<GameWnd>: a plain `inst` pointer to an object someone else owns; a context
//   starts it at null (the object built in the context sets it).
//   ValueSlot<int>: a plain static variable (a count, a flag, the game mode); a context starts
//   it at the value it had when the program started.
//   KeptSlot<ScreenLinks>: a plain static that a context keeps as it found it (the links the
//   program wired at its start) and puts back as it found it when it ends, so that what a test
//   or the bot's thinking sets there stays in that context.
//   LazySlot<GRoot>: owned like OwnedSlot, but made on first use, so that a context that never
//   reaches it pays nothing, and outside every context never destroyed, so that objects freed
//   at exit still find it.
#include <utility>
#include <vector>

namespace engine {

class ContextSlot {
 public:
  ContextSlot(const ContextSlot&) = delete;
  ContextSlot& operator=(const ContextSlot&) = delete;

 protected:
  ContextSlot();
  ~ContextSlot() = default;

 private:
  friend class Context;
  // Puts a fresh value in and answers the one it replaced, which Leave gets back.
  virtual void* Enter() = 0;
  virtual void Leave(void* outer) = 0;

  ContextSlot* next_ = nullptr;
};

// A value owned by its slot. Outside every context it is the slot's own value, made before
// main and destroyed at exit after everything made later. Reaching it is one load: the clock
// and the random stream are read many times a tick.
template <class T>
class OwnedSlot final : public ContextSlot {
 public:
  OwnedSlot() = default;

  T& Get() { return *current_; }

 private:
  void* Enter() override {
    T* outer = current_;
    current_ = new T();
    return outer;
  }
  void Leave(void* outer) override {
    delete current_;
    current_ = static_cast<T*>(outer);
  }

  T outside_{};  // the value outside every context
  T* current_ = &outside_;
};

// A value owned by its slot and made on first use. A context's own value is destroyed when the
// context ends; the value outside every context lives until the process ends and is never
// destroyed (objects freed late at exit, held in statics, may still reach it). `T` may keep its
// constructor private and befriend the slot.
template <class T>
class LazySlot final : public ContextSlot {
 public:
  LazySlot() = default;

  T& Get() {
    if (current_ == nullptr) current_ = new T();
    return *current_;
  }
  // Whether the current context has made its value yet.
  bool Made() const { return current_ != nullptr; }
  // Calls fn on every value made so far by the current context and the contexts around it,
  // innermost first: for letting go of an object that is freed in another context than the
  // one it was made in.
  template <class Fn>
  void ForEachMade(Fn&& fn) {
    if (current_ != nullptr) fn(*current_);
    if (outer_ == nullptr) return;
    for (auto it = outer_->rbegin(); it != outer_->rend(); ++it) {
      if (*it != nullptr) fn(**it);
    }
  }

 private:
  void* Enter() override {
    // Never freed, like the value outside: ForEachMade may run from destructors at exit.
    if (outer_ == nullptr) outer_ = new std::vector<T*>();
    outer_->push_back(current_);
    current_ = nullptr;
    return nullptr;
  }
  void Leave(void*) override {
    // While the value is destroyed it is still the current one: what its destructor frees may
    // reach it through Get.
    delete current_;
    current_ = outer_->back();
    outer_->pop_back();
  }

  T* current_ = nullptr;
  std::vector<T*>* outer_ = nullptr;  // the values of the contexts around the current one
};

// A class's `inst` pointer: the object is owned elsewhere and sets the pointer itself.
template <class T>
class PointerSlot final : public ContextSlot {
 public:
  explicit PointerSlot(T*& where) : where_(where) {}

 private:
  void* Enter() override {
    T* outer = where_;
    where_ = nullptr;
    return outer;
  }
  void Leave(void* outer) override { where_ = static_cast<T*>(outer); }

  T*& where_;
};

// A static variable of a plain type that is constant-initialised (so its first value is set
// before any slot is made, whichever file defines it).
template <class T>
class ValueSlot final : public ContextSlot {
 public:
  explicit ValueSlot(T& where) : where_(where), first_(where) {}

 private:
  void* Enter() override {
    auto* outer = new T(where_);
    where_ = first_;
    return outer;
  }
  void Leave(void* outer) override {
    auto* value = static_cast<T*>(outer);
    where_ = *value;
    delete value;
  }

  T& where_;
  const T first_;
};

// A static variable that a context starts as it found it and puts back when it ends.
template <class T>
class KeptSlot final : public ContextSlot {
 public:
  explicit KeptSlot(T& where) : where_(where) {}

 private:
  void* Enter() override { return new T(where_); }
  void Leave(void* outer) override {
    auto* value = static_cast<T*>(outer);
    where_ = std::move(*value);
    delete value;
  }

  T& where_;
};

class Context {
 public:
  // Enters every slot, in the order they were registered.
  Context();
  // Leaves them in reverse order, putting back what was there before.
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

 private:
  struct Entered {
    ContextSlot* slot;
    void* outer;
  };
  std::vector<Entered> entered_;
};

}  // namespace engine
