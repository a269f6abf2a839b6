/*
 * Turns termination signals into a flag that the program polls, so the handler does no more than
 * one store.
 */
#include "engine/quit_request.h"

#include <csignal>
#include <initializer_list>

namespace engine {
namespace {

// The standard lets a signal handler write this type.
volatile std::sig_atomic_t g_quit = 0;

extern "C" void OnQuitSignal(int) {
  g_quit = 1;
}

}  // namespace

void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

bool QuitRequested() {
  return g_quit != 0;
}

void RequestQuit() {
  g_quit = 1;
}

void ClearQuitRequest() {
  g_quit = 0;
}

}  // namespace engine
