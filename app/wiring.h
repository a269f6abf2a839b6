#pragma once
// Every seam between the game's subsystems, and between the game and the services of a run,
// is wired here and nowhere else.
//
// The rule: a subsystem calls one below it directly (the libraries only see downwards). It
// reaches one above it, or a service of the run, only through the links it declares: a struct
// of std::function named after it (PlatformLinks, AdsLinks, ProfileLinks, TaskMgr::Links,
// ScreenLinks, ...), whose defaults are the least that keeps play going and which tests may
// replace one by one. Only this file sets them to the real calls.
class GameServiceSDK;

// The game's own subsystems to each other: the platform's texts, the start of the interface
// and the version banner, the adverts' launch count, the profile's coin overlay, the screens
// when a main screen is made. Once per
// process before the game starts (again does no harm); the game's suites do it in their main.
void WireGame();

// The interface's screens into the game screen (the continue offer, the result screen, the
// shop, a replay's window choices), the overlay's coin button, the way back to the main
// screen and the profile's refreshes of it: each time a main screen is made (WireGame has
// the main screen ask for it).
void WireScreens();

// The task manager's calls into the interface and the screens (texts, tips, events) and the
// minutes of play it counts: a run of the program.
void WireTasks();

// The offers over the game that only a player at the window gets (the extra-ball bonus, the
// golden aim, the ball gift, the rating prompt).
void WirePlayerOffers();

// The advert, analytics and clipboard links of the screens and the profile, to the services
// of this run; Unwire puts them back to "no advert, nothing reported".
void WireDesktopServices();
void UnwireDesktopServices();

// The sign-in, leaderboard, rival panel and achievement links, to the games service of this
// run; Unwire puts them back as they were before.
void WireGamesService(GameServiceSDK& sdk);
void UnwireGamesService();
