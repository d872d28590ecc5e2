#include "media/mixerlease.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

int g_holders = 0;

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
    // MIDI support is loaded now rather than on the first tune; without it a tune
    // simply fails to open.
    Mix_Init(MIX_INIT_MID);
    return true;
}

void CloseDevice() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    if (m_open && --g_holders == 0) {
        CloseDevice();
    }
}
