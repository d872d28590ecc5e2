#pragma once

#include <thread>

// The desktop session's message bus, which the accessibility bridge asks for while the first
// window is made (to learn whether a screen reader listens).
namespace sessionbus {

// Where the bus library looks for the session bus.
enum class Search {
    Named,         // DBUS_SESSION_BUS_ADDRESS names it (even empty or wrong: used as it stands)
    RuntimeFolder, // the user's bus in XDG_RUNTIME_DIR
    Launcher,      // none of those: "dbus-launch" is asked to find or start one
    None,          // none of those, and no "dbus-launch" on the PATH: there is no bus to find
};
Search HowFound();

// Called first thing in the program, before any other thread starts. Where there is no bus
// to find, the bus library would still try the launcher and fail, forking the whole game
// first: the address "disabled:" tells it at once. Returns whether it did.
bool SkipSearchIfNone();

// Puts the environment back as it was before SkipSearchIfNone, for the programs the game
// starts later (a browser for the help page).
void RestoreEnvironment();

// Connects to the bus (or learns that there is none) on a thread of its own while the
// application object is made, so that the first window does not wait for it. Not where the
// launcher would be asked: its fork would slow the making of the application object more
// than it saves. Makes the calling thread the application's main thread, so it must be
// called before the application object is made, from main.
std::jthread ConnectEarly();

} // namespace sessionbus
