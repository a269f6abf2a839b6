#include "gui/focus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/canvas.h"
#include "engine/context.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/widgets.h"

namespace gui::focus {

namespace {

struct State {
  GComponent* window = nullptr;
  GObject* target = nullptr;
};

// Each context starts with no focus.
engine::OwnedSlot<State> stateSlot;

State& S() {
  return stateSlot.Get();
}

engine::Vector2 Centre(const GObject& o) {
  return o.LocalToGlobal({o.width() / 2.0f, o.height() / 2.0f});
}

// Whether a click on `o` does anything: a listener on it or above it (a list's own listener
// counts only when the list answers its items' clicks), or a check or radio button.
bool Clickable(GObject& o) {
  if (GButton* button = o.AsButton(); button != nullptr && button->mode() != GButton::Mode::Common)
    return true;
  for (GObject* p = &o; p != nullptr; p = p->parent()) {
    if (GList* list = p->AsList()) {
      if (!list->onClickItem.IsEmpty()) return true;
    } else if (!p->onClick.IsEmpty()) {
      return true;
    }
  }
  return false;
}

// An object other than a button that takes clicks of its own (not a list).
bool TakesClicks(GObject& o) {
  return o.AsList() == nullptr && !o.onClick.IsEmpty();
}

bool HasButtons(GObject& o) {
  GComponent* c = o.AsCom();
  if (c == nullptr) return false;
  for (int i = 0; i < c->numChildren(); ++i) {
    GObject* child = c->GetChildAt(i);
    if (child->IsShown() && child->touchable() &&
        (child->AsButton() != nullptr || HasButtons(*child)))
      return true;
  }
  return false;
}

// The dimmed area that closes a dialog is no stop: Escape does what it does.
void Collect(GObject& o, bool listItem, std::vector<GObject*>& out) {
  if (!o.IsShown() || !o.touchable() || o.alpha() <= 0.0f || o.name() == "close_panel") return;
  // A list item is one target unless it holds buttons of its own (a shop row's buy button).
  if (TakesClicks(o) || o.AsButton() != nullptr || (listItem && !HasButtons(o))) {
    // A button that only shows something (a star of the result) is not a stop.
    if (Clickable(o)) out.push_back(&o);
    return;
  }
  if (GComponent* c = o.AsCom()) {
    const bool list = c->AsList() != nullptr;
    for (int i = 0; i < c->numChildren(); ++i) Collect(*c->GetChildAt(i), list, out);
  }
}

// Whether `target` is still a shown target inside `window` (it may have gone since).
bool Inside(GComponent& window, const GObject* target) {
  if (target == nullptr) return false;
  for (GObject* o : Targets(window)) {
    if (o == target) return true;
  }
  return false;
}

}  // namespace

std::vector<GObject*> Targets(GComponent& window) {
  std::vector<GObject*> out;
  if (!window.IsShown()) return out;
  for (int i = 0; i < window.numChildren(); ++i) Collect(*window.GetChildAt(i), false, out);
  // Rows of about a button's height, each read from the left.
  constexpr float kRow = 40.0f;
  std::stable_sort(out.begin(), out.end(), [](const GObject* a, const GObject* b) {
    const engine::Vector2 ca = Centre(*a);
    const engine::Vector2 cb = Centre(*b);
    const float ra = std::floor(ca.y / kRow);
    const float rb = std::floor(cb.y / kRow);
    return ra != rb ? ra < rb : ca.x < cb.x;
  });
  return out;
}

bool Step(GComponent& window, Move move) {
  const std::vector<GObject*> targets = Targets(window);
  State& s = S();
  if (targets.empty()) {
    s = {};
    return false;
  }
  auto at = std::find(targets.begin(), targets.end(), s.window == &window ? s.target : nullptr);
  if (at == targets.end()) {
    Set(window, move == Move::Previous || move == Move::Up || move == Move::Left ? targets.back()
                                                                                 : targets.front());
    return true;
  }
  const auto index = static_cast<std::size_t>(at - targets.begin());
  const std::size_t n = targets.size();
  GObject* next = *at;
  if (move == Move::Next) {
    next = targets[(index + 1) % n];
  } else if (move == Move::Previous) {
    next = targets[(index + n - 1) % n];
  } else {
    // Up and down go to the nearest row that way, to its target nearest sideways; left and
    // right to the nearest target of the same row. None there: the reading order's neighbour,
    // so that every target can be reached.
    const engine::Vector2 from = Centre(**at);
    const bool vertical = move == Move::Up || move == Move::Down;
    const float sign = move == Move::Up || move == Move::Left ? -1.0f : 1.0f;
    constexpr float kSameRow = 40.0f;
    auto along = [&](const GObject& o) {
      const engine::Vector2 d = Centre(o) - from;
      return sign * (vertical ? d.y : d.x);
    };
    auto side = [&](const GObject& o) {
      const engine::Vector2 d = Centre(o) - from;
      return std::fabs(vertical ? d.x : d.y);
    };
    // A target counts as that way once it lies half a row or more past this one.
    const float past = vertical ? kSameRow / 2 : 1.0f;
    float nearestRow = 1e30f;
    for (GObject* o : targets) {
      if (along(*o) > past && (vertical || side(*o) < kSameRow))
        nearestRow = std::min(nearestRow, along(*o));
    }
    GObject* found = nullptr;
    float best = 1e30f;
    for (GObject* o : targets) {
      const float a = along(*o);
      if (a <= past) continue;
      const float score = vertical ? (a <= nearestRow + kSameRow ? side(*o) : 1e30f)
                                   : (side(*o) < kSameRow ? a : 1e30f);
      if (score < best) {
        best = score;
        found = o;
      }
    }
    if (found != nullptr) {
      next = found;
    } else {
      const bool back = move == Move::Left || move == Move::Up;
      next = targets[back ? (index + n - 1) % n : (index + 1) % n];
    }
  }
  Set(window, next);
  return true;
}

void Set(GComponent& window, GObject* target) {
  S() = {&window, target};
}

GObject* Current(GComponent& window) {
  State& s = S();
  if (s.window != &window || !Inside(window, s.target)) return nullptr;
  return s.target;
}

bool Press(GComponent& window) {
  GObject* target = Current(window);
  if (target == nullptr) return false;
  GRoot::inst().Press(target);
  return true;
}

void Clear() {
  S() = {};
}

void Forget(const GObject* object) {
  State& s = S();
  if (s.target == object || s.window == object) s = {};
}

void Draw(engine::Canvas& canvas, GComponent& window, float contentScale) {
  const GObject* target = Current(window);
  if (target == nullptr) return;
  const engine::Vector2 a = target->LocalToGlobal({0, 0});
  const engine::Vector2 b = target->LocalToGlobal({target->width(), target->height()});
  const float pad = 6.0f;
  const float x = (std::min(a.x, b.x) - pad) * contentScale;
  const float y = (std::min(a.y, b.y) - pad) * contentScale;
  const float w = (std::fabs(b.x - a.x) + 2 * pad) * contentScale;
  const float h = (std::fabs(b.y - a.y) + 2 * pad) * contentScale;
  const float r = 14.0f * contentScale;
  // A dark edge under a bright one: the ring shows on light and dark buttons alike.
  canvas.StrokeRoundedRect(x, y, w, h, r, 8.0f * contentScale, engine::Color::Hex(0x12152b));
  canvas.StrokeRoundedRect(x, y, w, h, r, 4.0f * contentScale, engine::Color::Hex(0xfff3a0));
}

}  // namespace gui::focus
