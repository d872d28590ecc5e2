// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// An audio module built for an earlier version of the game's audio interface, for the
// test of the module's loading: the game must refuse it by its interface id, before any
// of its code runs, so making its root object ends the program.
#include <QObject>
#include <QtPlugin>

#include <cstdlib>

class OldAudioEntry {
  public:
    virtual ~OldAudioEntry() = default;
    virtual void Prepare() = 0;
};
#define OLD_AUDIO_IID "org.example.quintrel.AudioEntry/1"
Q_DECLARE_INTERFACE(OldAudioEntry, OLD_AUDIO_IID)

class OldAudio final : public QObject, public OldAudioEntry {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OLD_AUDIO_IID)
    Q_INTERFACES(OldAudioEntry)
  public:
    OldAudio() { std::abort(); }
    void Prepare() override {}
};

#include "oldaudiomodule.moc"
