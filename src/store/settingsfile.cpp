// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/settingsfile.h"

#include "store/textfile.h"

namespace {

// Only the letters a..z are raised and nothing is trimmed, so " FALSE" or a "FALSE"
// spelled with look-alike letters (the long s, full-width letters) leaves the switch on.
bool SwitchOn(const QString& line) {
    QString upper = line;
    for (QChar& c : upper) {
        // Subtracting 32 maps "f" (102) to "F" (70), so "False" compares equal to "FALSE".
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    // Anything else counts as on: "True", "0" and an empty line alike.
    return upper != QLatin1String("FALSE");
}

QString SwitchText(bool on) {
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

// The order here must match the reads in ReadSettingsLines, which go by position. With defaults,
// record is not used, and programDir must end in a separator because the file name is appended
// directly.
QStringList SettingsLines(const SettingsRecord& record, bool defaults, const QString& programDir) {
    if (defaults) {
        const QString on = QStringLiteral("True");
        return {QStringLiteral("[Music]"),
                on,
                programDir + QStringLiteral("mivel.mid"),
                QStringLiteral("[Sound]"),
                on,
                QStringLiteral("[Splash]"),
                on,
                QStringLiteral("[AltCards]"),
                on};
    }
    // MidiFile goes out unescaped, so it must hold no carriage return: one would end its line
    // early and shift every later value.
    return {QStringLiteral("[Music]"),   SwitchText(record.MusicOn),   record.MidiFile,
            QStringLiteral("[Sound]"),   SwitchText(record.SoundOn),   QStringLiteral("[Splash]"),
            SwitchText(record.SplashOn), QStringLiteral("[AltCards]"), SwitchText(record.AltCards)};
}

void WriteSettingsFile(const QString& path, const SettingsRecord& record, bool defaults,
                       const QString& programDir) {
    WriteLines(path, SettingsLines(record, defaults, programDir));
}

void ReadSettingsLines(LineReader& reader, SettingsRecord& record) {
    // Headings are skipped unchecked. If the text ends early, the remaining reads come back empty,
    // leaving those switches on and an unread MidiFile empty.
    reader.SkipLine();
    record.MusicOn = SwitchOn(reader.ReadLine());
    record.MidiFile = reader.ReadLine();
    reader.SkipLine();
    record.SoundOn = SwitchOn(reader.ReadLine());
    reader.SkipLine();
    record.SplashOn = SwitchOn(reader.ReadLine());
    reader.SkipLine();
    record.AltCards = SwitchOn(reader.ReadLine());
}

void ReadSettingsFile(const QString& path, SettingsRecord& record) {
    // The constructor reads the whole file, so a failed open or read throws before record changes.
    LineReader reader(path);
    ReadSettingsLines(reader, record);
}
