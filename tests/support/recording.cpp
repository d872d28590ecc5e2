// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recording.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {

// Times become byte offsets here, and both searches below step from them through the samples of
// either channel. A time is clamped to the recording and cut to a whole frame: 0.5 s gives frame
// 22050, byte 88200.
qsizetype ByteAt(const QByteArray& raw, double seconds) {
    const double clamped =
        std::clamp(seconds, 0.0, static_cast<double>(raw.size()) / kRecordedFrameBytes / kRecordedRate);
    return static_cast<qsizetype>(clamped * kRecordedRate) * kRecordedFrameBytes;
}

int SampleAt(const QByteArray& raw, qsizetype byte) {
    return std::abs(int{qFromLittleEndian<qint16>(raw.constData() + byte)});
}

} // namespace

int RecordedPeak(const QByteArray& raw, double from, double to) {
    const qsizetype end = ByteAt(raw, to);
    int most = 0;
    for (qsizetype i = ByteAt(raw, from); i + 1 < end; i += 2) {
        most = std::max(most, SampleAt(raw, i));
    }
    return most;
}

double FirstSoundAfter(const QByteArray& raw, double from, int threshold) {
    for (qsizetype i = ByteAt(raw, from); i + 1 < raw.size(); i += 2) {
        if (SampleAt(raw, i) > threshold) {
            // Integer division gives both channels of a frame one time: bytes 4 and 6 are both
            // frame 1.
            return static_cast<double>(i / kRecordedFrameBytes) / kRecordedRate;
        }
    }
    return -1;
}
