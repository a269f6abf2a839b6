/*
 * Keeps one note window and reuses it while it is open, restarting its transition for each new
 * text.
 */
#include "ui/screen_note.h"

#include <memory>
#include <string>

#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "ui/held_window.h"

namespace {

HeldWindow<std::unique_ptr<ScreenNote>> heldWindow;

std::unique_ptr<ScreenNote>& Kept() {
  return heldWindow.Get();
}

}  // namespace

ScreenNote::ScreenNote() {
  Init("NoteTip");
}

void ScreenNote::Tell(std::string_view text) {
  std::unique_ptr<ScreenNote>& note = Kept();
  // A closed note is replaced by a new one, and the open test is repeated because the new window
  // may not have opened.
  if (!note || !note->IsOpen()) note = std::make_unique<ScreenNote>();
  if (!note->IsOpen()) return;
  note->UIBase::Show();
  if (gui::GTextField* field = note->Wnd->GetTextField("text")) field->SetText(text);
  if (gui::Transition* show = note->Act("show")) {
    // Stopped first, so a transition still running from the last text begins again.
    show->Stop();
    show->Play();
  }
}

std::string_view ScreenNote::Text() {
  const std::unique_ptr<ScreenNote>& note = Kept();
  if (!note || !note->IsOpen()) return {};
  gui::GTextField* field = note->Wnd->GetTextField("text");
  return field != nullptr ? std::string_view(field->text()) : std::string_view();
}

void ScreenNote::Drop() {
  Kept().reset();
}
