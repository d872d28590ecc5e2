// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The audio module's root object: the plugin the game loads from the program folder.
#include "media/audioentry.h"

#include "media/musicdevice.h"
#include "media/soundcues.h"

#include <QObject>

class SdlAudio final : public QObject, public AudioEntry {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUINTREL_AUDIO_IID)
    Q_INTERFACES(AudioEntry)
  public:
    std::unique_ptr<SoundCues> MakeCues() override { return MakeSdlSoundCues(); }
    std::unique_ptr<MusicDevice> MakeMusic() override { return MakeSdlMusicDevice(); }
};

#include "audioentry.moc"
