// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QString>
#include <QStringList>

class LineReader;

// The four switches and the music file of "Quintrel.ini": nine lines "[Music]", music
// switch, music path, "[Sound]", sound switch, "[Splash]", splash switch,
// "[AltCards]", alternative-back switch.
struct SettingsRecord {
    bool MusicOn = true;
    bool SoundOn = true;
    bool SplashOn = true;
    bool AltCards = true;
    QString MidiFile;
};

// Writes the file at path (atomically). With defaults the switches are spelled "True"
// and the music path is programDir + "mivel.mid"; otherwise the record's values are
// written, the switches as "TRUE" or "FALSE". Throws IoError.
void WriteSettingsFile(const QString& path, const SettingsRecord& record, bool defaults,
                       const QString& programDir);
// The nine lines WriteSettingsFile writes.
QStringList SettingsLines(const SettingsRecord& record, bool defaults, const QString& programDir);
// Reads the file at path into record by line position. A switch is off only when its
// line, with a..z upper-cased and nothing trimmed, is "FALSE". Throws IoError; the
// values read before the failure keep their new values.
void ReadSettingsFile(const QString& path, SettingsRecord& record);
// The same over a reader already open (a file or bytes in memory).
void ReadSettingsLines(LineReader& reader, SettingsRecord& record);
