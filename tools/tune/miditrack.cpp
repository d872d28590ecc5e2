// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "miditrack.h"

#include <algorithm>

namespace {

// Builds a Standard MIDI File in memory. The event methods encode each message at once and store
// it through Add with its tick and a rank, so calls may come in any time order. Bytes sorts a copy
// and turns absolute ticks into delta times, and MidiFile puts the header before the tracks.
void PutBig(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A variable-length quantity: seven bits a byte, high groups first, continuation bit set.
void PutVariable(std::string& out, uint32_t value) {
    // Five groups of seven bits hold any 32-bit value. They are filled low group first and emitted
    // in reverse: 480 gives 0x60 then 3, written as 0x83 0x60.
    char groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) {
        out.push_back(static_cast<char>(groups[--n] | 0x80));
    }
    out.push_back(groups[0]);
}

std::string Raw(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

// Ranks for events at one tick: a repeated key is released before it is struck again, and a
// program change takes effect before the notes that need it.
enum Order { kNoteOff = 0, kSetUp = 1, kNoteOn = 2 };

} // namespace

void MidiTrack::Add(uint32_t tick, int order, std::string data) {
    m_events.push_back({tick, order, m_events.size(), std::move(data)});
}

void MidiTrack::Name(const std::string& text) {
    std::string data = Raw({0xFF, 0x03});
    PutVariable(data, static_cast<uint32_t>(text.size()));
    Add(0, kSetUp, data + text);
}

void MidiTrack::Tempo(uint32_t tick, uint32_t microsPerQuarter) {
    std::string data = Raw({0xFF, 0x51, 0x03});
    PutBig(data, microsPerQuarter, 3);
    Add(tick, kSetUp, data);
}

void MidiTrack::TimeSignature(uint32_t tick, int beats, int beatUnitLog2) {
    Add(tick, kSetUp, Raw({0xFF, 0x58, 0x04, beats, beatUnitLog2, 24, 8}));
}

void MidiTrack::Program(uint32_t tick, int channel, int program) {
    Add(tick, kSetUp, Raw({0xC0 | channel, program}));
}

void MidiTrack::Control(uint32_t tick, int channel, int controller, int value) {
    Add(tick, kSetUp, Raw({0xB0 | channel, controller, value}));
}

void MidiTrack::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    // A note-on with velocity 0 means note-off in MIDI, hence the lower bound of 1.
    Add(tick, kNoteOn, Raw({0x90 | channel, key, std::clamp(velocity, 1, 127)}));
    Add(tick + length, kNoteOff, Raw({0x80 | channel, key, 64}));
}

std::string MidiTrack::Bytes(uint32_t endTick) const {
    std::vector<Event> events = m_events;
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick) {
            return a.tick < b.tick;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        // std::sort is not stable, so insertion order settles the remaining ties.
        return a.sequence < b.sequence;
    });
    std::string body;
    uint32_t now = 0;
    for (const Event& e : events) {
        // Sorting guarantees e.tick >= now, so this unsigned subtraction cannot wrap.
        PutVariable(body, e.tick - now);
        body += e.data;
        now = e.tick;
    }
    // The max makes the delta 0 when the last event lies past endTick.
    PutVariable(body, std::max(endTick, now) - now);
    body += Raw({0xFF, 0x2F, 0x00});

    std::string out = "MTrk";
    // The chunk length counts the end-of-track event but not these eight header bytes.
    PutBig(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

std::string MidiFile(uint16_t ticksPerQuarter, const std::vector<MidiTrack>& tracks, uint32_t endTick) {
    std::string out = "MThd";
    PutBig(out, 6, 4);
    PutBig(out, 1, 2); // format 1: tracks played together
    PutBig(out, static_cast<uint32_t>(tracks.size()), 2);
    PutBig(out, ticksPerQuarter, 2);
    for (const MidiTrack& track : tracks) {
        out += track.Bytes(endTick);
    }
    return out;
}
