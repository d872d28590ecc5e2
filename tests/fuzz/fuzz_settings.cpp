// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a settings file: the reader never fails on them (only a file that
// cannot be read does), and whatever it reads comes back unchanged through the
// writer's bytes, spelled "TRUE"/"FALSE".
#include "store/settingsfile.h"
#include "store/textfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool Same(const SettingsRecord& a, const SettingsRecord& b) {
    return a.MusicOn == b.MusicOn && a.SoundOn == b.SoundOn && a.SplashOn == b.SplashOn &&
           a.AltCards == b.AltCards && a.MidiFile == b.MidiFile;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    SettingsRecord record{false, false, false, false, QStringLiteral("old")};
    try {
        LineReader reader = LineReader::FromBytes(bytes);
        ReadSettingsLines(reader, record);
    } catch (const IoError&) {
        Require(false, "settings bytes raised an error");
    }

    SettingsRecord back{!record.MusicOn, !record.SoundOn, !record.SplashOn, !record.AltCards,
                        QStringLiteral("other")};
    LineReader again = LineReader::FromBytes(JoinLines(SettingsLines(record, false, QString())));
    ReadSettingsLines(again, back);
    Require(Same(back, record), "settings changed in a round trip");
    return 0;
}
