#pragma once
// What the browser page does for the program beyond the backend (the web build only).
#include <string>

namespace engine::page {

// Asks the page to write a report to `path` (a file of the data folder) on the next visit
// when the program dies of a trap or an uncaught error: `head`, then "Exception: <what>" and
// "stack trace: <frames>". An empty path stops the watch.
void WatchForCrash(const std::string& path, const std::string& head);

}  // namespace engine::page
