#pragma once
// Writes a crash report to disk when the program dies of a fatal signal (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL), so that the next start can send it. The handler only calls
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
