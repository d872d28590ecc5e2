// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "media/musicdevice.h"
#include "media/soundcues.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class AudioEntry;

// The audio module, "libquintrel_audio.so" in the program folder: the sound cues and the
// music through SDL2_mixer and FluidSynth, kept out of the program so that their many
// libraries are not loaded before the first window. It is a Qt plugin whose interface id
// (QUINTREL_AUDIO_IID) is checked before it is loaded: a module missing, damaged or made
// for another version leaves the game without sound and says why in one line of the log.
// It is loaded once, on a thread of its own, and never unloaded.
class AudioModule {
  public:
    // The module's file name in the program folder.
    static constexpr const char* kFileName = "libquintrel_audio.so";

    explicit AudioModule(QString path);
    ~AudioModule(); // waits for a load in progress
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // Starts loading on a thread of its own, unless that was done already.
    void Start();
    // The module's entry, once loaded; starts the load if need be and waits for it at
    // most `limit`. Null when the module is missing or unusable, or still loading.
    AudioEntry* Entry(std::chrono::milliseconds limit);

  private:
    void Load();

    const QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_loaded;
    bool m_started = false;
    bool m_finished = false;
    AudioEntry* m_entry = nullptr;
    std::thread m_loader;
};

// The sound cues and the music device of the module, made the first time they are
// used. A use before the module has loaded waits for the load; without the module (or
// when the load takes far too long) the cues are silent and the music has no device,
// as on a machine without sound.
std::unique_ptr<SoundCues> MakeModuleSoundCues(AudioModule& module);
std::unique_ptr<MusicDevice> MakeModuleMusicDevice(AudioModule& module);
