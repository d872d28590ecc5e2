// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The zoom at start. Qt applies its scale factor only as the application object is
// made, before the screen can be measured; so the game starts at the zoom that fitted
// the screen last time, measures the screen once the application object exists, and,
// where that zoom is not the one this screen allows, starts itself again at once at the
// right one (which it remembers, so that the next start on this screen is straight).
namespace zoomstart {

// Before the application object: the zoom to start at, in percent, applied through
// QT_SCALE_FACTOR. A start made by Restart takes the zoom it was given.
int Apply(const QString& dataDir);

// Once the application object exists: the zoom this screen allows ("fit" worked out
// for it, with room for the advisor beside the table when it is shown; any other zoom
// no larger than fits the table). When it differs from the zoom applied, the program is started again in
// its place (same process, same arguments) and this call does not return; a start that
// is itself such a restart never restarts.
void CheckScreen(const QString& dataDir, int applied, char** argv);

} // namespace zoomstart
