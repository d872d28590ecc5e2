// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "media/midilength.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Works out a tune's length in one pass over the file's bytes and a second over its tempo changes.
// The header gives the unit of a tick, then each track chunk is walked for its last event's tick
// while its tempo changes go into one list shared by all tracks. The latest of those ticks is
// turned into seconds, either directly for time-code files or span by span between tempo changes.
// Reads are bounds-checked by the reader, so cut-off data ends a walk instead of running past the
// buffer.
constexpr uint32_t kDefaultTempo = 500000; // microseconds per quarter note: 120 beats a minute

// The tick counts from the start of the tune, not from the previous event, so changes from
// different tracks can be sorted together.
struct TempoChange {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

// Reads big-endian numbers and variable-length quantities from a byte range, refusing
// to run past its end.
class Reader {
  public:
    Reader(const uint8_t* begin, const uint8_t* end) : m_pos(begin), m_end(end) {}
    bool AtEnd() const { return m_pos >= m_end; }
    size_t Left() const { return static_cast<size_t>(m_end - m_pos); }
    const uint8_t* Position() const { return m_pos; }

    bool Byte(uint8_t& out) {
        if (AtEnd()) {
            return false;
        }
        out = *m_pos++;
        return true;
    }
    bool Peek(uint8_t& out) const {
        if (AtEnd()) {
            return false;
        }
        out = *m_pos;
        return true;
    }
    // At most four bytes fit the result. A failed read has already consumed the bytes before the
    // end.
    bool Number(int bytes, uint32_t& out) {
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) {
                return false;
            }
            out = (out << 8) | b;
        }
        return true;
    }
    // A variable-length quantity: seven bits a byte, at most four bytes.
    bool Variable(uint32_t& out) {
        // The high bit marks that another byte follows: 0x81 0x48 gives (1 << 7) | 0x48 = 200.
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) {
                return false;
            }
            out = (out << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }
    // Compares before moving, so a refused skip leaves the position unchanged.
    bool Skip(size_t n) {
        if (n > Left()) {
            return false;
        }
        m_pos += n;
        return true;
    }

  private:
    const uint8_t* m_pos;
    const uint8_t* m_end;
};

// Walks one track, collecting its tempo changes; returns the tick of its last complete
// event. Stops at the end-of-track event, at the end of the data, or at anything malformed.
uint64_t ScanTrack(Reader track, std::vector<TempoChange>& tempos) {
    uint64_t tick = 0;
    uint64_t lastTick = 0;
    uint8_t running = 0;
    while (!track.AtEnd()) {
        uint32_t delta = 0;
        uint8_t status = 0;
        if (!track.Variable(delta) || !track.Peek(status)) {
            break;
        }
        // An event cut short after this point does not count, because only lastTick is returned.
        tick += delta;
        // The status was only peeked at: a byte below 0x80 is already the event's first data byte
        // under running status and must stay unread.
        if (status >= 0x80) {
            track.Skip(1);
        } else if (running != 0) {
            status = running;
        } else {
            break;
        }
        if (status == 0xFF) {
            uint8_t type = 0;
            uint32_t length = 0;
            if (!track.Byte(type) || !track.Variable(length)) {
                break;
            }
            // Taken before the skip, whose success proves that the data bytes read below exist.
            const uint8_t* data = track.Position();
            if (!track.Skip(length)) {
                break;
            }
            running = 0;
            lastTick = tick;
            if (type == 0x51 && length == 3) {
                const uint32_t tempo = (uint32_t{data[0]} << 16) | (uint32_t{data[1]} << 8) | data[2];
                // A tempo of zero would make the ticks after it take no time.
                if (tempo > 0) {
                    tempos.push_back({tick, tempo});
                }
            } else if (type == 0x2F) {
                break;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            if (!track.Variable(length) || !track.Skip(length)) {
                break;
            }
            running = 0;
            lastTick = tick;
        } else if (status >= 0xF0) {
            break; // real-time and common messages have no place in a file
        } else {
            const uint8_t kind = status & 0xF0;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            if (!track.Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2)) {
                break;
            }
            running = status;
            lastTick = tick;
        }
    }
    return lastTick;
}

} // namespace

std::optional<double> MidiPlayingTime(const QByteArray& file) {
    const auto* begin = reinterpret_cast<const uint8_t*>(file.constData());
    Reader reader(begin, begin + file.size());
    uint32_t id = 0;
    uint32_t headerLength = 0;
    uint32_t format = 0;
    uint32_t trackCount = 0;
    uint32_t division = 0;
    // The order matters: the length is known to be at least 6 before 6 is subtracted, which would
    // otherwise wrap around. The format and track count are read only to step over them.
    if (!reader.Number(4, id) || id != 0x4D546864 /* "MThd" */ || !reader.Number(4, headerLength) ||
        headerLength < 6 || !reader.Number(2, format) || !reader.Number(2, trackCount) ||
        !reader.Number(2, division) || !reader.Skip(headerLength - 6) || division == 0) {
        return std::nullopt;
    }

    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    int tracks = 0;
    while (reader.Left() >= 8) {
        uint32_t length = 0;
        reader.Number(4, id);
        reader.Number(4, length);
        // A chunk claiming more than is left is cut to what is there, so a truncated last track
        // still counts.
        const size_t available = std::min<size_t>(length, reader.Left());
        if (id == 0x4D54726B /* "MTrk" */) {
            ++tracks;
            endTick = std::max(endTick,
                               ScanTrack(Reader(reader.Position(), reader.Position() + available), tempos));
        }
        reader.Skip(available);
    }
    if (tracks == 0) {
        return std::nullopt;
    }

    if (division & 0x8000) {
        // Time code: frames a second (29 stands for 29.97) and ticks a frame; tempo is moot.
        const int frames = -static_cast<int8_t>(division >> 8);
        // For example, division 0xE728 means 25 frames of 40 ticks, so 3000 ticks last 3 seconds.
        const uint32_t ticksPerFrame = division & 0xFF;
        if (frames <= 0 || ticksPerFrame == 0) {
            return std::nullopt;
        }
        const double framesPerSecond = frames == 29 ? 29.97 : frames;
        return static_cast<double>(endTick) / (framesPerSecond * ticksPerFrame);
    }

    // Changes on the same tick keep their file order, so the last one found sets the tempo from
    // there on.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double seconds = 0;
    uint64_t tick = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& change : tempos) {
        if (change.tick >= endTick) {
            break;
        }
        seconds += static_cast<double>(change.tick - tick) * tempo / division / 1e6;
        tick = change.tick;
        tempo = change.microsPerQuarter;
    }
    // The rest runs at the last tempo. With division 480, a change to 250000 at tick 960 and the
    // end at 1920, this adds 0.5 to the 1.0 seconds before it.
    seconds += static_cast<double>(endTick - tick) * tempo / division / 1e6;
    return seconds;
}
