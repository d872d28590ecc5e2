// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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

} // namespace sessionbus
