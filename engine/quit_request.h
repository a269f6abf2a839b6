#pragma once
// A request from outside to end the program: the signals SIGTERM, SIGHUP and SIGINT (a
// desktop logging out, a terminal closing, Ctrl-C). The loop checks it between frames and ends
// the run as closing the window does, so that the game stores what must survive.
namespace engine {

// Installs handlers for SIGTERM, SIGHUP and SIGINT that only set the request. The program's
// main calls it once; tests that run the loop in-process leave the signals alone.
void InstallQuitSignals();
// Whether the program was asked to end.
bool QuitRequested();
// Asks the program to end (what the handlers do), and forgets the request again (tests).
void RequestQuit();
void ClearQuitRequest();

}  // namespace engine
