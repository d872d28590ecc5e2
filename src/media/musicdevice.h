// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QString>

#include <functional>
#include <memory>

// The background music player: one file at a time, opened, played, stopped.
class MusicDevice {
  public:
    enum class Mode { NotOpen, Stopped, Playing };
    virtual ~MusicDevice() = default;
    // The file to open; takes effect at the next Open.
    virtual void SetFileName(const QString& path) = 0;
    // Closes any open file, then opens the file set last. False when there is no
    // device or the file cannot be played.
    virtual bool Open() = 0;
    // Starts playing from the current position (the beginning right after Open) and
    // asks for an end-of-play notice. False only when nothing is open.
    virtual bool Play() = 0;
    // Stops playing; no notice of its own, though one about the interrupted play may
    // still arrive afterwards.
    virtual void Stop() = 0;
    // The state right now.
    virtual Mode GetMode() = 0;
    // The end-of-play notice. The end is noticed on SDL's audio thread, which posts it to
    // the thread that made the device (the user-interface thread); it runs there.
    void SetNotify(std::function<void()> notify) { m_notify = std::move(notify); }

  protected:
    std::function<void()> m_notify;
};

// The real device through SDL2_mixer.
std::unique_ptr<MusicDevice> MakeSdlMusicDevice();
