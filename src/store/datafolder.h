// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QString>

#include <chrono>

class QDateTime;

// Where the game keeps what it writes: the settings, the players' profiles and their
// lock files, and everything else it keeps per player. The card library, the help page
// and the default tune always stay in the program's folder.

// True when a file can really be made in folder: a probe file is created there and
// removed again. Permission bits alone would say yes to root on a read-only mount.
bool CanWriteIn(const QString& folder);
// Why no file can be made in folder: the system's errno for the probe, 0 when one can.
int WriteProblemIn(const QString& folder);

// The desktop's per-user application data location for the game, ending in a
// separator: ~/.local/share/quintrel/, or $XDG_DATA_HOME/quintrel/ when that is set.
// Not created here.
QString UserDataDir();

// The data folder for a program folder, ending in a separator: programDir itself (as
// given) when the game can write there, otherwise UserDataDir(), created when missing.
// A user folder that cannot be created is still returned; the first file written there
// then reports the system's reason.
QString ChooseDataDir(const QString& programDir);

// Removes the temporary files a crashed or killed copy of the game left in folder while
// it was replacing a file (".quintrel-" and six letters or digits): only regular files of
// that name, unchanged for at least `stale` before now and open in no process, so that
// a copy writing one right now keeps it. Nothing else is touched. Returns how many went.
int RemoveLeftTemporaries(const QString& folder, const QDateTime& now,
                          std::chrono::seconds stale = std::chrono::minutes(1));
