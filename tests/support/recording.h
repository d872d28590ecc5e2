// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QByteArray>

// What SDL's disk driver wrote: s16 little-endian stereo at 44.1 kHz.
constexpr int kRecordedRate = 44100;
constexpr int kRecordedFrameBytes = 4;

// The loudest sample between `from` and `to` seconds of a recording, 0 to 32767.
int RecordedPeak(const QByteArray& raw, double from = 0, double to = 1e9);

// The time in seconds of the first sample louder than `threshold` at or after `from`
// seconds; negative when there is none.
double FirstSoundAfter(const QByteArray& raw, double from, int threshold);
