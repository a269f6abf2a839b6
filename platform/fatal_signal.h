#pragma once
// Writes a crash report to disk when the program ends in a way it did not choose, so that the
// next start can send it: a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL), another
// signal whose default ends the program (SIGPIPE, SIGALRM, SIGUSR1, ...; one ignored from the
// start stays ignored), an uncaught exception (its text is in the abort's report) or a call
// to exit() while the handlers are installed. The handler only calls
// async-signal-safe functions: everything it writes except the signal's name and the stack
// addresses is prepared when it is installed. The program then dies of the same signal.
#include <string>

namespace fatal_signal {

// Installs the handlers. The report goes to "<folder>/f-<pid>.txt" (written beside it and
// renamed when whole) and reads "device: <deviceDescription>\nException: fatal signal
// <name>\nstack trace: <frames>". Frames inside the program read "ninefold+0x<offset>";
// others are bare addresses (no file paths). False when the folder is empty or too long.
bool Install(const std::string& folder, const std::string& deviceDescription);
// Puts the previous handlers back.
void Uninstall();

}  // namespace fatal_signal
