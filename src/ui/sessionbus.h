#pragma once

// The desktop session's message bus, which the accessibility bridge asks for while the first
// window is made (to learn whether a screen reader listens). Where the environment names no
// bus and the user's runtime folder holds none, the bus library falls back on starting one
// through the "dbus-launch" program. Where that program is not installed the attempt can
// only fail, yet it forks the whole game first: several milliseconds before the first window,
// for nothing, since no bus can be found or started.
namespace sessionbus {

// True when no session bus can be found or started: DBUS_SESSION_BUS_ADDRESS is unset, there
// is no "bus" in XDG_RUNTIME_DIR, and no "dbus-launch" on the PATH.
bool NoneToFind();

// Called before the application object is made. When NoneToFind, tells the bus library of
// this process that there is no bus (the address "disabled:"), so that it gives up at once.
// Returns whether it did.
bool SkipSearchIfNone();

// Puts the environment back as it was before SkipSearchIfNone, for the programs the game
// starts later (a browser for the help page).
void RestoreEnvironment();

} // namespace sessionbus
