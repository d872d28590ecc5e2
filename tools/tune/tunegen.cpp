// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the background tune: a relaxed swing piece for the card table, 32 bars in
// AABA form at 128 beats a minute, so exactly one minute long. Electric piano comping,
// vibraphone melody, walking acoustic bass and a ride-cymbal groove, all on General
// MIDI programs. The last bar is a turnaround that leads back into the first, and every
// note ends by the last bar line, so the tune loops without a hole.
//
//   quintrel_tunegen <output file>

#include "../writefile.h"
#include "miditrack.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kTicksPerQuarter = 480;
constexpr uint32_t kBeat = kTicksPerQuarter;
constexpr uint32_t kBar = 4 * kBeat;
constexpr uint32_t kSwing = 320; // the second eighth of a beat comes two thirds of the way in
constexpr int kBars = 32;
constexpr uint32_t kTempo = 468750; // microseconds a beat: 128 beats a minute

enum Channel { kPiano = 0, kVibes = 1, kBass = 2, kDrums = 9 };

// The tick of eighth `slot` (0..8, 8 being the next bar line) of bar `bar`, swung.
uint32_t At(int bar, int slot) {
    return static_cast<uint32_t>(bar) * kBar + static_cast<uint32_t>(slot / 2) * kBeat +
           (slot % 2 ? kSwing : 0);
}

// A small fixed wobble in loudness, so repeated notes do not sound machine-made.
int Human(int bar, int slot, int salt) {
    return (bar * 37 + slot * 11 + salt * 5) % 9 - 4;
}

// ---- Harmony --------------------------------------------------------------------------

enum class Quality { Major7, Dominant7, Minor7 };

struct Chord {
    int root; // pitch class, 0 = C
    Quality quality;
};

constexpr Chord kF{5, Quality::Major7}, kD7{2, Quality::Dominant7}, kGm7{7, Quality::Minor7},
    kC7{0, Quality::Dominant7}, kAm7{9, Quality::Minor7}, kCm7{0, Quality::Minor7},
    kF7{5, Quality::Dominant7}, kBb{10, Quality::Major7}, kBbm7{10, Quality::Minor7},
    kEb7{3, Quality::Dominant7}, kG7{7, Quality::Dominant7};

// One chord for the bar, or two of two beats each.
struct Bar {
    Chord first;
    Chord second;
    bool split;
};

Bar Whole(Chord c) {
    return {c, c, false};
}
Bar Split(Chord a, Chord b) {
    return {a, b, true};
}

std::vector<Bar> Changes() {
    const std::vector<Bar> a1 = {Whole(kF),        Whole(kD7),       Whole(kGm7),    Whole(kC7),
                                 Split(kAm7, kD7), Split(kGm7, kC7), Split(kF, kD7), Split(kGm7, kC7)};
    std::vector<Bar> a2 = a1; // the second A turns toward the bridge
    a2[6] = Whole(kF);
    a2[7] = Split(kCm7, kF7);
    const std::vector<Bar> b = {Whole(kBb),  Split(kBbm7, kEb7), Whole(kAm7), Whole(kD7),
                                Whole(kGm7), Whole(kG7),         Whole(kGm7), Whole(kC7)};
    std::vector<Bar> all;
    for (const std::vector<Bar>* part : {&a1, &std::as_const(a2), &b, &a1}) {
        all.insert(all.end(), part->begin(), part->end());
    }
    return all;
}

Chord ChordAt(const Bar& bar, int slot) {
    return bar.split && slot >= 4 ? bar.second : bar.first;
}

// Rootless four-note voicings as intervals above the root: the bass plays the root.
std::array<int, 4> Voicing(Quality q) {
    switch (q) {
    case Quality::Major7:
        return {4, 7, 11, 14}; // 3 5 7 9
    case Quality::Dominant7:
        return {4, 9, 10, 14}; // 3 13 b7 9
    case Quality::Minor7:
        return {3, 7, 10, 14}; // b3 5 b7 9
    }
    return {0, 4, 7, 11};
}

// Of the inversions of the chord's voicing around middle C, the one that moves least
// from the previous chord, so the comping moves smoothly.
std::array<int, 4> Voice(const Chord& chord, const std::array<int, 4>& previous) {
    const std::array<int, 4> intervals = Voicing(chord.quality);
    std::array<int, 4> best{};
    int bestMove = 1 << 30;
    for (int rotation = 0; rotation < 4; ++rotation) {
        std::array<int, 4> notes{};
        int low = (chord.root + intervals[rotation]) % 12;
        while (low < 52) {
            low += 12;
        }
        notes[0] = low;
        for (int i = 1; i < 4; ++i) {
            int n = (chord.root + intervals[(rotation + i) % 4]) % 12;
            while (n <= notes[i - 1]) {
                n += 12;
            }
            notes[i] = n;
        }
        if (notes[3] > 76) {
            continue;
        }
        int move = 0;
        for (int i = 0; i < 4; ++i) {
            move += std::abs(notes[i] - previous[i]);
        }
        if (move < bestMove) {
            bestMove = move;
            best = notes;
        }
    }
    return best;
}

// ---- Parts ----------------------------------------------------------------------------

struct Hit {
    int slot;
    int length; // in eighths
};

void Piano(MidiTrack& track, const std::vector<Bar>& bars) {
    // Comping rhythms: the Charleston, pushes on the off-beats, twos and fours.
    const std::vector<std::vector<Hit>> whole = {
        {{0, 3}, {3, 2}}, {{1, 2}, {4, 2}}, {{2, 1}, {6, 1}}, {{0, 2}, {5, 2}}};
    const std::vector<std::vector<Hit>> split = {{{0, 2}, {3, 1}, {5, 2}}, {{1, 2}, {4, 3}}};
    std::array<int, 4> last = {57, 60, 64, 67};
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& b = bars[bar];
        const auto& hits = b.split ? split[bar % 2] : whole[(bar * 5 + bar / 8) % 4];
        for (const Hit& hit : hits) {
            const int end =
                b.split && hit.slot < 4 ? std::min(hit.slot + hit.length, 4) : hit.slot + hit.length;
            last = Voice(ChordAt(b, hit.slot), last);
            const uint32_t length = At(bar, end) - At(bar, hit.slot) - 30;
            for (int note : last) {
                track.Note(At(bar, hit.slot), length, kPiano, note, 62 + Human(bar, hit.slot, note));
            }
        }
    }
}

// Walking bass: a root on the chord's first beat, chord tones between, and a half-step
// approach into the next bar's root on the fourth beat.
void Bass(MidiTrack& track, const std::vector<Bar>& bars) {
    auto place = [](int pitchClass, int near) {
        int n = 28 + ((pitchClass - 28) % 12 + 12) % 12; // lowest E1 .. D#2
        while (n + 12 <= 43 && std::abs(n + 12 - near) < std::abs(n - near)) {
            n += 12;
        }
        return n;
    };
    auto third = [](const Chord& c) { return c.quality == Quality::Minor7 ? 3 : 4; };
    int previous = 41;
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& b = bars[bar];
        const Chord& next = bars[(bar + 1) % kBars].first;
        std::array<int, 4> notes{};
        const int root = place(b.first.root, previous);
        if (b.split) {
            notes[0] = root;
            notes[1] = root + 7 <= 50 ? root + 7 : root - 5;
            notes[2] = place(b.second.root, notes[1]);
        } else {
            switch (bar % 3) {
            case 0:
                notes = {root, root + third(b.first), root + 7, 0};
                break;
            case 1:
                notes = {root, root + 7, root + 12 <= 50 ? root + 12 : root + 9, 0};
                break;
            default:
                notes = {root, root - 2, root - 5 >= 28 ? root - 5 : root + 7, 0};
                break;
            }
        }
        const int target = place(next.root, notes[2]);
        notes[3] = target > notes[2] ? target - 1 : target + 1;
        previous = notes[2];
        const int accent[4] = {96, 86, 92, 84};
        for (int beat = 0; beat < 4; ++beat) {
            track.Note(At(bar, 2 * beat), kBeat - 50, kBass, notes[beat], accent[beat] + Human(bar, beat, 3));
        }
    }
}

struct MelodyNote {
    int slot;
    int length; // in eighths
    int key;
};

using Phrase = std::vector<std::vector<MelodyNote>>; // one list of notes per bar

void Vibes(MidiTrack& track) {
    const Phrase a = {
        {{1, 1, 69}, {2, 1, 72}, {3, 3, 76}, {6, 1, 74}, {7, 1, 72}}, // F
        {{0, 4, 69}, {4, 1, 66}, {5, 1, 69}, {6, 2, 72}},             // D7
        {{0, 3, 70}, {3, 1, 69}, {4, 2, 67}, {6, 2, 74}},             // Gm7
        {{0, 4, 72}, {4, 1, 70}, {5, 1, 67}, {6, 2, 64}},             // C7
        {{0, 2, 72}, {2, 2, 76}, {4, 2, 78}, {6, 1, 76}, {7, 1, 74}}, // Am7 D7
        {{0, 2, 74}, {2, 2, 70}, {4, 1, 72}, {5, 1, 76}, {6, 2, 79}}, // Gm7 C7
        {{0, 4, 77}, {4, 2, 69}, {6, 2, 72}},                         // F D7
        {{0, 2, 70}, {2, 1, 69}, {3, 1, 67}, {4, 3, 64}},             // Gm7 C7, a rest into the top
    };
    Phrase a2 = a;
    a2[6] = {{0, 6, 77}, {7, 1, 72}};                         // F
    a2[7] = {{0, 2, 70}, {2, 2, 67}, {4, 2, 69}, {6, 2, 72}}; // Cm7 F7
    const Phrase b = {
        {{0, 3, 74}, {3, 1, 77}, {4, 4, 81}},             // Bb
        {{0, 2, 77}, {2, 2, 73}, {4, 2, 70}, {6, 2, 67}}, // Bbm7 Eb7
        {{0, 6, 72}, {6, 1, 76}, {7, 1, 79}},             // Am7
        {{0, 3, 78}, {3, 1, 76}, {4, 2, 74}, {6, 2, 72}}, // D7
        {{0, 3, 70}, {3, 1, 74}, {4, 4, 77}},             // Gm7
        {{0, 2, 77}, {2, 2, 74}, {4, 2, 71}, {6, 2, 67}}, // G7
        {{0, 4, 70}, {4, 1, 69}, {5, 1, 70}, {6, 2, 74}}, // Gm7
        {{0, 4, 76}, {4, 3, 79}},                         // C7
    };
    int bar = 0;
    for (const Phrase* part : {&a, &std::as_const(a2), &b, &a}) {
        for (const auto& notes : *part) {
            for (const MelodyNote& n : notes) {
                const uint32_t length = At(bar, n.slot + n.length) - At(bar, n.slot) - 40;
                const int accent = n.slot % 2 == 0 ? 88 : 80;
                track.Note(At(bar, n.slot), length, kVibes, n.key, accent + Human(bar, n.slot, n.key));
            }
            ++bar;
        }
    }
}

void Drums(MidiTrack& track) {
    enum { kKick = 36, kSnare = 38, kLowTom = 45, kPedalHat = 44, kCrash = 49, kRide = 51 };
    const uint32_t hit = 60;
    for (int bar = 0; bar < kBars; ++bar) {
        // "Ding, ding-a ding, ding-a": the swing ride pattern.
        for (int slot : {0, 2, 3, 4, 6, 7}) {
            track.Note(At(bar, slot), hit, kDrums, kRide, (slot % 2 == 0 ? 60 : 46) + Human(bar, slot, 1));
        }
        track.Note(At(bar, 2), hit, kDrums, kPedalHat, 58);
        track.Note(At(bar, 6), hit, kDrums, kPedalHat, 58);
        track.Note(At(bar, 0), hit, kDrums, kKick, 42);
        track.Note(At(bar, 4), hit, kDrums, kKick, 30);
        if (bar % 4 == 3 && bar != kBars - 1) {
            track.Note(At(bar, 7), hit, kDrums, kSnare, 34);
        }
    }
    track.Note(At(0, 0), 2 * kBeat, kDrums, kCrash, 52);  // the top of the tune, also on every loop
    track.Note(At(16, 0), 2 * kBeat, kDrums, kCrash, 58); // the bridge
    // A short fill on the last beat leads back to the top.
    track.Note(At(kBars - 1, 5), hit, kDrums, kLowTom, 48);
    track.Note(At(kBars - 1, 6), hit, kDrums, kSnare, 50);
    track.Note(At(kBars - 1, 7), hit, kDrums, kSnare, 62);
}

void SetUp(MidiTrack& track, int channel, int program, int volume, int pan, int reverb) {
    if (channel != kDrums) {
        track.Program(0, channel, program);
    }
    track.Control(0, channel, 7, volume);
    track.Control(0, channel, 10, pan);
    track.Control(0, channel, 91, reverb);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    const std::vector<Bar> bars = Changes();
    std::vector<MidiTrack> tracks(5);
    tracks[0].Name("mivel");
    tracks[0].Tempo(0, kTempo);
    tracks[0].TimeSignature(0, 4, 2);

    tracks[1].Name("Electric piano");
    SetUp(tracks[1], kPiano, 4, 84, 48, 50);
    Piano(tracks[1], bars);

    tracks[2].Name("Vibraphone");
    SetUp(tracks[2], kVibes, 11, 100, 80, 60);
    Vibes(tracks[2]);

    tracks[3].Name("Acoustic bass");
    SetUp(tracks[3], kBass, 32, 110, 64, 30);
    Bass(tracks[3], bars);

    tracks[4].Name("Drums");
    SetUp(tracks[4], kDrums, 0, 72, 64, 40);
    Drums(tracks[4]);

    const std::string bytes = MidiFile(kTicksPerQuarter, tracks, kBars * kBar);
    if (!WriteWholeFile(argv[1], bytes)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
