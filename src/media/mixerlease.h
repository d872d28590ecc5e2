// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A share of the one SDL audio device that the sound cues and the music play through.
// The first lease opens the device (44.1 kHz stereo) and the last one to go closes it, so
// the device is only held while something may play. Leases are taken and dropped on the
// user-interface thread.
//
// The device is paused while no lease is busy, so that its thread does not mix silence
// while nothing plays; it resumes as soon as one is.
class MixerLease {
  public:
    MixerLease();
    ~MixerLease();
    MixerLease(const MixerLease&) = delete;
    MixerLease& operator=(const MixerLease&) = delete;

    // False when there is no sound device; such a lease holds nothing.
    bool IsOpen() const { return m_open; }
    // Whether this holder has something playing now.
    void SetBusy(bool busy);
    // Whether the device is mixing now (any lease busy); for tests and benchmarks.
    static bool Mixing();
    // Whether the device is open at all (any lease held); for tests and benchmarks.
    static bool DeviceOpen();

  private:
    bool m_open = false;
    bool m_busy = false;
};
