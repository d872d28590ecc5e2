// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the game's built-in sound cues as mono PCM WAVE files.
//
//   quintrel_soundgen <output folder>
//
// Every cue is synthesised from fixed numbers and a seeded noise source, so each run
// writes the same bytes. The voices ("adios", "wooho", "histeric", "ouch") are built
// from harmonics whose loudness follows vowel formants; the chimes from inharmonic
// partials; the snaps, claps and hisses from filtered noise.

#include "../writefile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Signal = std::vector<double>;

// A linear congruential generator: the same noise on every machine and compiler.
class Noise {
  public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    // Uniform in [-1, 1).
    double Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    double Uniform(double lo, double hi) { return lo + (Next() + 1.0) * 0.5 * (hi - lo); }

  private:
    uint32_t m_state;
};

// Band-pass biquad with 0 dB gain at its centre, for shaping noise.
class BandPass {
  public:
    BandPass(int rate, double freq, double q) : m_rate(rate) { Set(freq, q); }
    void Set(double freq, double q) {
        const double w = kTwoPi * freq / m_rate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        m_b0 = alpha / a0;
        m_b2 = -alpha / a0;
        m_a1 = -2 * std::cos(w) / a0;
        m_a2 = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = m_b0 * x + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

  private:
    int m_rate;
    double m_b0 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

size_t Samples(double seconds, int rate) {
    return static_cast<size_t>(std::lround(seconds * rate));
}

double Clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}

// A smooth 0..1 step between a and b.
double Smooth(double x, double a, double b) {
    const double u = Clamp01((x - a) / (b - a));
    return u * u * (3 - 2 * u);
}

// Rises over `attack`, holds, and falls over `release` so that it reaches 0 at `length`.
double Envelope(double t, double attack, double release, double length) {
    if (t < 0 || t >= length) {
        return 0;
    }
    return Smooth(t, 0, attack) * (1 - Smooth(t, length - release, length));
}

void MixInto(Signal& into, const Signal& sound, double atSeconds, int rate, double gain = 1.0) {
    const size_t start = Samples(atSeconds, rate);
    for (size_t i = 0; i < sound.size() && start + i < into.size(); ++i) {
        into[start + i] += gain * sound[i];
    }
}

// A pitched sound made of harmonics. `pitch` and `level` give the fundamental (Hz) and the
// loudness at time t; `weight` the relative loudness of harmonic k (frequency f) at time t,
// which is where brightness and vowel formants come in. Harmonics above 0.45 of the sample
// rate are left out so nothing folds back.
Signal Harmonics(int rate, double seconds, const std::function<double(double)>& pitch,
                 const std::function<double(double)>& level,
                 const std::function<double(int, double, double)>& weight, int maxHarmonics = 48) {
    Signal out(Samples(seconds, rate), 0.0);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f0 = pitch(t);
        const double amp = level(t);
        if (amp > 0) {
            double sum = 0;
            for (int k = 1; k <= maxHarmonics && k * f0 < 0.45 * rate; ++k) {
                sum += weight(k, k * f0, t) * std::sin(k * phase);
            }
            out[i] = amp * sum;
        }
        phase = std::fmod(phase + kTwoPi * f0 / rate, kTwoPi);
    }
    return out;
}

struct Partial {
    double ratio; // frequency as a multiple of the struck note
    double amp;   // starting loudness
    double decay; // seconds to fall to 1/e
};

// A struck, ringing body: independent partials that start together and die away.
Signal Strike(int rate, double seconds, double freq, const std::vector<Partial>& partials,
              double attack = 0.002) {
    Signal out(Samples(seconds, rate), 0.0);
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        if (f >= 0.45 * rate) {
            continue;
        }
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            out[i] += p.amp * Smooth(t, 0, attack) * std::exp(-t / p.decay) * std::sin(kTwoPi * f * t);
        }
    }
    return out;
}

// Filtered noise under an envelope: `shape(t)` gives the loudness at time t.
Signal NoiseBurst(int rate, double seconds, Noise& noise, std::vector<BandPass> filters,
                  const std::function<double(double)>& shape) {
    Signal out(Samples(seconds, rate), 0.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double x = noise.Next();
        double y = 0;
        for (BandPass& f : filters) {
            y += f.Process(x);
        }
        out[i] = shape(t) * y;
    }
    return out;
}

// ---- Vowels ---------------------------------------------------------------------------

struct Vowel {
    double f1, f2, f3;
};

constexpr Vowel kA{760, 1180, 2600};  // "a" as in "ha"
constexpr Vowel kAe{680, 1650, 2500}; // a brighter "a"
constexpr Vowel kE{480, 1900, 2600};
constexpr Vowel kI{300, 2250, 3000};
constexpr Vowel kO{500, 860, 2500};
constexpr Vowel kU{320, 780, 2300};
constexpr Vowel kW{280, 620, 2200}; // the closed start of "w"

Vowel Mix(const Vowel& a, const Vowel& b, double u) {
    return {a.f1 + (b.f1 - a.f1) * u, a.f2 + (b.f2 - a.f2) * u, a.f3 + (b.f3 - a.f3) * u};
}

double Peak(double f, double centre, double width) {
    const double d = (f - centre) / width;
    return 1.0 / (1.0 + d * d);
}

// How loud a harmonic at f comes out of a mouth shaped for vowel v.
double Formants(double f, const Vowel& v) {
    return 0.05 + Peak(f, v.f1, 90) + 0.7 * Peak(f, v.f2, 120) + 0.35 * Peak(f, v.f3, 170);
}

// One key of a voice contour; the voice glides in straight lines between keys.
struct VoiceKey {
    double t;
    double pitch;
    double level;
    Vowel vowel;
};

VoiceKey At(const std::vector<VoiceKey>& keys, double t) {
    if (t <= keys.front().t) {
        return keys.front();
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const VoiceKey& a = keys[i - 1];
            const VoiceKey& b = keys[i];
            const double u = (t - a.t) / (b.t - a.t);
            return {t, a.pitch + (b.pitch - a.pitch) * u, a.level + (b.level - a.level) * u,
                    Mix(a.vowel, b.vowel, u)};
        }
    }
    return keys.back();
}

// A sung or spoken voice following the keys, with a little vibrato of depth `vibrato`
// (a fraction of the pitch) that sets in after `vibratoFrom` seconds.
Signal Voice(int rate, const std::vector<VoiceKey>& keys, double vibrato = 0.0, double vibratoFrom = 0.0) {
    const double seconds = keys.back().t;
    return Harmonics(
        rate, seconds,
        [&](double t) {
            const double depth = vibrato * Smooth(t, vibratoFrom, vibratoFrom + 0.15);
            return At(keys, t).pitch * (1 + depth * std::sin(kTwoPi * 5.8 * t));
        },
        [&](double t) { return At(keys, t).level; },
        [&](int k, double f, double t) { return Formants(f, At(keys, t).vowel) / k; });
}

// ---- The cues -------------------------------------------------------------------------

// A short crisp snap of a card laid on the cloth, with the soft flick of its edge after it.
Signal MakeCard(int rate) {
    Noise noise(11);
    Signal out(Samples(0.04, rate), 0.0);
    BandPass snap(rate, 1700, 1.3);
    BandPass flick(rate, 2500, 2.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double x = noise.Next();
        const double snapEnv = Smooth(t, 0, 0.0004) * std::exp(-t / 0.0045);
        const double flickEnv = t < 0.016 ? 0.0 : 0.4 * std::exp(-(t - 0.016) / 0.003);
        const double thump = 0.5 * std::exp(-t / 0.006) * std::sin(kTwoPi * 190 * t);
        out[i] = snapEnv * (snap.Process(x) + thump) + flickEnv * flick.Process(x);
    }
    return out;
}

// A brass note with a scooped attack; louder is brighter, as with a real horn.
Signal BrassNote(int rate, double freq, double seconds, double vibrato) {
    auto level = [=](double t) {
        const double blat = 1 + 0.25 * std::exp(-t / 0.03) * Smooth(t, 0, 0.015);
        return Envelope(t, 0.02, 0.05, seconds) * blat;
    };
    return Harmonics(
        rate, seconds,
        [=](double t) {
            const double scoop = 1 - 0.03 * (1 - Smooth(t, 0, 0.03));
            const double vib = 1 + vibrato * Smooth(t, 0.15, 0.35) * std::sin(kTwoPi * 5.5 * t);
            return freq * scoop * vib;
        },
        level,
        [=](int k, double f, double t) {
            const double bright = 0.65 - 0.35 * Clamp01(level(t));
            return std::exp(-(k - 1) * bright) / k * (1 + 1.5 * Peak(f, 1200, 500));
        });
}

// "Ta-ta-ta-taaa": a short two-voice fanfare in C.
Signal MakeTrumpet(int rate) {
    Signal out(Samples(1.25, rate), 0.0);
    const double c5 = 523.25, e4 = 329.63, g5 = 783.99;
    for (double at : {0.0, 0.16, 0.32}) {
        MixInto(out, BrassNote(rate, c5, 0.13, 0), at, rate);
        MixInto(out, BrassNote(rate, e4, 0.13, 0), at, rate, 0.6);
    }
    MixInto(out, BrassNote(rate, g5, 0.76, 0.006), 0.48, rate);
    MixInto(out, BrassNote(rate, c5, 0.76, 0.006), 0.48, rate, 0.6);
    return out;
}

// A voice saying "a-di-os", falling at the end, the "s" a soft hiss.
Signal MakeAdios(int rate) {
    const std::vector<VoiceKey> keys = {
        {0.00, 175, 0.0, kA},  {0.04, 178, 1.0, kA},
        {0.19, 186, 0.9, kA},  {0.21, 190, 0.15, Mix(kA, kE, 0.5)},
        {0.25, 198, 0.12, kI}, {0.28, 205, 0.85, kI},
        {0.36, 228, 1.0, kI},  {0.44, 235, 1.0, kO},
        {0.70, 190, 0.9, kO},  {0.84, 150, 0.45, kO},
        {0.88, 145, 0.0, kO},
    };
    Signal out(Samples(1.1, rate), 0.0);
    MixInto(out, Voice(rate, keys, 0.012, 0.5), 0, rate);
    // The stop of the "d": a short click of air.
    Noise noise(5);
    MixInto(out,
            NoiseBurst(rate, 0.02, noise, {BandPass(rate, 3500, 2)},
                       [](double t) { return 0.5 * std::exp(-t / 0.005); }),
            0.255, rate);
    // The "s": noise through two band-passes in a row, so little of it falls below 4 kHz.
    Signal hiss(Samples(0.26, rate), 0.0);
    BandPass first(rate, 6500, 1.2);
    BandPass second(rate, 7500, 1.0);
    for (size_t i = 0; i < hiss.size(); ++i) {
        hiss[i] = 0.8 * Envelope(static_cast<double>(i) / rate, 0.05, 0.1, 0.26) *
                  second.Process(first.Process(noise.Next()));
    }
    MixInto(out, hiss, 0.82, rate);
    return out;
}

// The "ka-ching" of a cash register: the drawer's clack, a coin, and the bell.
Signal MakeMoney(int rate) {
    Signal out(Samples(0.65, rate), 0.0);
    Noise noise(23);
    auto clack = [&](double freq, double decay) {
        return NoiseBurst(rate, 0.05, noise, {BandPass(rate, freq, 2)},
                          [=](double t) { return std::exp(-t / decay); });
    };
    MixInto(out, clack(900, 0.006), 0.0, rate, 0.6);
    MixInto(out, clack(1400, 0.005), 0.045, rate, 0.45);
    MixInto(out, Strike(rate, 0.05, 4300, {{1, 1, 0.012}}), 0.02, rate, 0.25);
    const std::vector<Partial> bell = {
        {1.0, 1.0, 0.33}, {2.005, 0.55, 0.22}, {2.76, 0.45, 0.16}, {3.9, 0.25, 0.1}, {5.4, 0.2, 0.06}};
    MixInto(out, Strike(rate, 0.58, 1850, bell), 0.07, rate, 0.8);
    MixInto(out, Strike(rate, 0.5, 2240, bell), 0.12, rate, 0.45);
    return out;
}

// "Woo-hoo!": two rising, happy syllables, the second higher and held.
Signal MakeWooho(int rate) {
    const std::vector<VoiceKey> woo = {
        {0.00, 230, 0.0, kW}, {0.05, 240, 0.9, kW}, {0.20, 285, 1.0, kU},
        {0.32, 325, 0.8, kO}, {0.38, 330, 0.0, kO},
    };
    const std::vector<VoiceKey> hoo = {
        {0.00, 300, 0.0, kU}, {0.04, 320, 1.0, kU}, {0.18, 430, 1.0, kU},
        {0.34, 540, 1.0, kO}, {0.48, 560, 0.7, kO}, {0.56, 555, 0.0, kO},
    };
    Signal out(Samples(1.02, rate), 0.0);
    MixInto(out, Voice(rate, woo), 0, rate);
    Noise noise(3);
    MixInto(out,
            NoiseBurst(rate, 0.07, noise, {BandPass(rate, 900, 1.2), BandPass(rate, 1700, 1.5)},
                       [](double t) { return 0.35 * Envelope(t, 0.02, 0.03, 0.07); }),
            0.39, rate);
    MixInto(out, Voice(rate, hoo, 0.025, 0.3), 0.44, rate);
    return out;
}

// An excited burst of laughter: "ha-ha-ha..." falling and fading, each syllable breathed in.
Signal MakeHisteric(int rate) {
    Signal out(Samples(1.3, rate), 0.0);
    Noise noise(17);
    for (int i = 0; i < 8; ++i) {
        const double at = 0.15 * i;
        const double pitch = 440 - 12.0 * i;
        const double loud = 1.0 - 0.07 * i;
        const Vowel v = (i % 2 == 0) ? kA : kAe;
        MixInto(out,
                NoiseBurst(rate, 0.04, noise, {BandPass(rate, v.f2, 1.5), BandPass(rate, v.f3, 2)},
                           [](double t) { return 0.5 * Envelope(t, 0.01, 0.02, 0.04); }),
                at, rate, loud);
        const std::vector<VoiceKey> ha = {
            {0.00, pitch, 0.0, v},
            {0.015, pitch, 1.0, v},
            {0.07, pitch * 0.95, 0.9, v},
            {0.10, pitch * 0.9, 0.0, v},
        };
        MixInto(out, Voice(rate, ha), at + 0.025, rate, loud);
    }
    return out;
}

// A bright glassy chime for the best hand: a rising arpeggio, the chord struck again,
// and a sparkle of small high pings.
Signal MakeGlass(int rate) {
    const double seconds = 2.6;
    Signal out(Samples(seconds, rate), 0.0);
    const std::vector<Partial> glass = {
        {1.0, 1.0, 1.2}, {1.003, 0.35, 1.2}, {2.32, 0.25, 0.45}, {4.25, 0.1, 0.2}};
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0, 2637.0};
    for (int i = 0; i < 5; ++i) {
        MixInto(out, Strike(rate, seconds, notes[i], glass), 0.07 * i, rate, 0.5);
    }
    for (int i = 0; i < 4; ++i) {
        MixInto(out, Strike(rate, seconds, notes[i], glass), 0.55, rate, 0.35);
    }
    Noise noise(29);
    for (int i = 0; i < 12; ++i) {
        const double at = noise.Uniform(0.3, 1.9);
        const double freq = noise.Uniform(3000, 4800);
        MixInto(out, Strike(rate, 0.4, freq, {{1, 1, 0.12}}), at, rate, 0.12);
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] *= 1 - Smooth(static_cast<double>(i) / rate, seconds - 0.7, seconds);
    }
    return out;
}

// A cheering crowd: many voices shouting on rising pitches, clapping, and a murmur under it.
Signal MakeCrowd(int rate) {
    const double seconds = 3.3;
    Signal out(Samples(seconds, rate), 0.0);
    auto swell = [=](double t) { return Smooth(t, 0, 0.35) * (1 - Smooth(t, 1.9, seconds)); };
    Noise noise(41);
    const Vowel vowels[] = {kA, kE, kO, kU, kAe};
    for (int i = 0; i < 36; ++i) {
        const double at = noise.Uniform(0.0, 2.3);
        const double length = noise.Uniform(0.35, 1.1);
        const double pitch = noise.Uniform(140, 420);
        const double rise = noise.Uniform(1.0, 1.5);
        const double loud = noise.Uniform(0.3, 1.0) * swell(at + length / 2);
        const Vowel from = vowels[static_cast<int>(noise.Uniform(0, 4.999))];
        const Vowel to = vowels[static_cast<int>(noise.Uniform(0, 4.999))];
        const std::vector<VoiceKey> shout = {
            {0.0, pitch, 0.0, from},
            {0.06, pitch, loud, from},
            {length * 0.7, pitch * rise, loud, to},
            {length, pitch * rise * 0.85, 0.0, to},
        };
        MixInto(out, Voice(rate, shout, 0.02, 0.1), at, rate, 0.8);
    }
    for (double t = 0.05; t < seconds - 0.05;) {
        const double loud = swell(t);
        BandPass clap(rate, noise.Uniform(1100, 2000), 1.2);
        MixInto(out, NoiseBurst(rate, 0.03, noise, {clap}, [](double u) { return std::exp(-u / 0.006); }), t,
                rate, 1.6 * loud * noise.Uniform(0.5, 1.0));
        t += noise.Uniform(0.02, 0.07) / std::max(loud, 0.3);
    }
    MixInto(out,
            NoiseBurst(rate, seconds, noise, {BandPass(rate, 700, 0.7), BandPass(rate, 1800, 1.0)},
                       [&](double t) { return 0.35 * swell(t); }),
            0, rate);
    return out;
}

// A short computer-game win jingle on a soft square wave.
Signal MakeData(int rate) {
    Signal out(Samples(0.8, rate), 0.0);
    struct Note {
        double at, freq, length;
    };
    const Note tune[] = {{0.00, 523.25, 0.07}, {0.07, 659.25, 0.07}, {0.14, 783.99, 0.07},
                         {0.21, 1046.5, 0.07}, {0.30, 783.99, 0.07}, {0.37, 1046.5, 0.42}};
    for (const Note& n : tune) {
        const double length = n.length;
        const double freq = n.freq;
        MixInto(
            out,
            Harmonics(
                rate, length,
                [=](double t) { return freq * (1 + 0.008 * Smooth(t, 0.1, 0.2) * std::sin(kTwoPi * 7 * t)); },
                [=](double t) {
                    return Envelope(t, 0.004, 0.03, length) * (0.6 + 0.4 * std::exp(-t / 0.05));
                },
                [](int k, double, double) { return k % 2 == 1 ? 1.0 / k : 0.0; }),
            n.at, rate);
    }
    return out;
}

// The sad "wah, wah, wah, waaah" of a muted horn stepping down by semitones.
Signal MakeOuch(int rate) {
    Signal out(Samples(1.95, rate), 0.0);
    const double notes[] = {196.0, 185.0, 174.6, 164.8};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double length = last ? 0.9 : 0.32;
        const double freq = notes[i];
        MixInto(out,
                Harmonics(
                    rate, length,
                    [=](double t) {
                        const double vib =
                            last ? 0.012 * Smooth(t, 0.2, 0.6) * std::sin(kTwoPi * 5 * t) : 0.0;
                        const double sag = last ? 1 - 0.03 * Smooth(t, 0.4, length) : 1.0;
                        return freq * sag * (1 + vib);
                    },
                    [=](double t) { return Envelope(t, 0.03, last ? 0.25 : 0.06, length); },
                    [=](int k, double f, double t) {
                        // The mute opens on each note ("u" to "a"); the long last one wobbles.
                        double open = Smooth(t, 0.0, 0.15);
                        if (last && t > 0.3) {
                            open = 0.5 + 0.5 * std::cos(kTwoPi * 3 * (t - 0.3));
                        }
                        return Formants(f, Mix(kU, kA, open)) / std::sqrt(static_cast<double>(k));
                    }),
                0.36 * i, rate);
    }
    return out;
}

// ---- Output ---------------------------------------------------------------------------

// Fades the first half millisecond and the last three so the sound starts and ends
// silent, then scales it so its loudest sample sits at `peak` of full scale, well clear
// of clipping.
Signal Finish(Signal s, int rate, double peak) {
    const size_t in = std::min(s.size() / 4, Samples(0.0005, rate));
    const size_t out = std::min(s.size() / 4, Samples(0.003, rate));
    for (size_t i = 0; i < in; ++i) {
        s[i] *= static_cast<double>(i) / in;
    }
    for (size_t i = 0; i < out; ++i) {
        s[s.size() - 1 - i] *= static_cast<double>(i) / out;
    }
    double most = 0;
    for (double x : s) {
        most = std::max(most, std::fabs(x));
    }
    const double gain = most > 0 ? peak / most : 0.0;
    for (double& x : s) {
        x *= gain;
    }
    return s;
}

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A RIFF WAVE file: PCM, one channel, 8-bit unsigned or 16-bit signed samples.
std::string Wave(const Signal& s, int rate, int bits) {
    std::string data;
    for (double x : s) {
        if (bits == 8) {
            data.push_back(static_cast<char>(std::lround(128 + 127 * std::clamp(x, -1.0, 1.0))));
        } else {
            PutLe(data,
                  static_cast<uint16_t>(static_cast<int16_t>(std::lround(32767 * std::clamp(x, -1.0, 1.0)))),
                  2);
        }
    }
    const uint32_t dataSize = static_cast<uint32_t>(data.size());
    if (data.size() % 2 == 1) {
        data.push_back(static_cast<char>(bits == 8 ? 128 : 0)); // chunks are padded to even length
    }
    const int block = bits / 8;
    std::string out = "RIFF";
    PutLe(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()), 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, 1, 2); // mono
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * block), 4);
    PutLe(out, static_cast<uint32_t>(block), 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    out += "data";
    PutLe(out, dataSize, 4);
    out += data;
    return out;
}

struct Cue {
    const char* name;
    int rate;
    int bits;
    double peak;
    Signal (*make)(int rate);
};

const Cue kCues[] = {
    {"trumpet", 11025, 8, 0.55, MakeTrumpet}, {"adios", 22050, 8, 0.6, MakeAdios},
    {"card", 6000, 16, 0.5, MakeCard},        {"money", 22050, 8, 0.5, MakeMoney},
    {"wooho", 11025, 8, 0.6, MakeWooho},      {"histeric", 11025, 8, 0.55, MakeHisteric},
    {"glass", 11025, 8, 0.5, MakeGlass},      {"crowd", 11025, 8, 0.5, MakeCrowd},
    {"data", 11025, 8, 0.5, MakeData},        {"ouch", 11025, 8, 0.55, MakeOuch},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    for (const Cue& cue : kCues) {
        const std::string path = std::string(argv[1]) + "/" + cue.name + ".wav";
        const std::string bytes = Wave(Finish(cue.make(cue.rate), cue.rate, cue.peak), cue.rate, cue.bits);
        if (!WriteWholeFile(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
