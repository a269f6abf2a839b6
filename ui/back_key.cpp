#include "ui/back_key.h"

#include "gui/event.h"
#include "session/game_wnd.h"
#include "ui_framework/ui_base.h"

bool OnBackKey() {
  if (UIBase* dialog = UIBase::TopDialog()) {
    // As a click on the dialog's own closing control: a question answers no.
    gui::EventContext context;
    dialog->close(&context);
    return true;
  }
  GameWnd* game = GameWnd::inst;
  if (game == nullptr || !GameWnd::isOpen() || !game->IsOpen()) return false;
  return game->OpenPause();
}
