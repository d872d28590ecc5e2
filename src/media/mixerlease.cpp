// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "media/mixerlease.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

int g_holders = 0;
int g_busy = 0;
SDL_AudioDeviceID g_device = 0;

// SDL_mixer does not tell which device it opened. It opens exactly one, and the program
// opens no other, so it is the one open output device; SDL numbers those from 2.
SDL_AudioDeviceID FindMixerDevice() {
    for (SDL_AudioDeviceID id = 2; id < 2 + 16; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
            return id;
        }
    }
    return 0;
}

bool OpenDevice() {
    // Without this SDL takes over SIGINT and SIGTERM and swallows them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_device = FindMixerDevice();
    if (g_device != 0) {
        SDL_PauseAudioDevice(g_device, 1); // nothing plays yet
    }
    return true;
}

void CloseDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device = 0;
}

} // namespace

MixerLease::MixerLease() {
    if (g_holders == 0 && !OpenDevice()) {
        return;
    }
    ++g_holders;
    m_open = true;
}

MixerLease::~MixerLease() {
    SetBusy(false);
    if (m_open && --g_holders == 0) {
        CloseDevice();
    }
}

void MixerLease::SetBusy(bool busy) {
    if (!m_open || busy == m_busy) {
        return;
    }
    m_busy = busy;
    g_busy += busy ? 1 : -1;
    if (g_device != 0) {
        SDL_PauseAudioDevice(g_device, g_busy == 0 ? 1 : 0);
    }
}

bool MixerLease::Mixing() {
    return g_device != 0 && SDL_GetAudioDeviceStatus(g_device) == SDL_AUDIO_PLAYING;
}

bool MixerLease::DeviceOpen() {
    return g_holders > 0;
}
