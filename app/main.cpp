// ninefold: the game. See --help for the flags.
#include <cstdio>
#include <string>

#include "app/flags.h"
#include "app/game_context.h"
#include "app/run.h"
#include "engine/quit_request.h"
#include "ui/key_input.h"

int main(int argc, char** argv) {
  FlagResult flags = ParseFlags(argc, argv);
  if (!flags.ok()) {
    std::fprintf(stderr, "%s\n", flags.error.c_str());
    return 2;
  }
  if (flags.options.help) {
    std::fputs(UsageText().c_str(), stdout);
    // The keys of the window, as its settings list them.
    std::string keys = "\nKeys in the window:\n  ";
    for (const char* c = key_input::KeyList(); *c != '\0'; ++c) {
      keys += *c;
      if (*c == '\n') keys += "  ";
    }
    std::fputs((keys + "\n").c_str(), stdout);
    return 0;
  }
#ifdef __EMSCRIPTEN__
  // In the page: the game runs on after main returns, in a context that is never torn down.
  if (!flags.options.headless) {
    static GameContext* page = new GameContext();
    (void)page;
    return RunInPage(flags.options) ? 0 : 1;
  }
#endif
  // A signal ends the run as closing the window does: a running endless game is stored.
  engine::InstallQuitSignals();
  // The game's process-wide state, torn down in reverse order when the run has ended.
  GameContext context;
  return RunApp(flags.options);
}
