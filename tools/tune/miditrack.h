// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One track of a Standard MIDI File, collected event by event in any order and written
// sorted by time. Times are in ticks from the start of the piece.
class MidiTrack {
  public:
    void Name(const std::string& text);
    void Tempo(uint32_t tick, uint32_t microsPerQuarter);
    void TimeSignature(uint32_t tick, int beats, int beatUnitLog2);
    void Program(uint32_t tick, int channel, int program);
    void Control(uint32_t tick, int channel, int controller, int value);
    // A note from `tick` for `length` ticks (note on, then note off).
    void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
    // The track's bytes, ended by an end-of-track event at `endTick` (or at its last
    // event, if that comes later).
    std::string Bytes(uint32_t endTick) const;

  private:
    struct Event {
        uint32_t tick;
        int order; // at the same tick: note offs first, then set-up, then note ons
        size_t sequence;
        std::string data;
    };
    void Add(uint32_t tick, int order, std::string data);

    std::vector<Event> m_events;
};

// A complete format 1 file: the header, then the tracks, all ending at `endTick`.
std::string MidiFile(uint16_t ticksPerQuarter, const std::vector<MidiTrack>& tracks, uint32_t endTick);
