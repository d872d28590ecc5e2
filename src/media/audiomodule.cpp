// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "media/audiomodule.h"

#include "media/audioentry.h"

#include <QJsonObject>
#include <QPluginLoader>
#include <QtGlobal>

#include <utility>

namespace {

// How long a cue or a music start waits for the module still loading. The load takes a
// few tens of milliseconds; this only bounds a load that hangs.
constexpr std::chrono::milliseconds kLoadWait{5000};

// The module, made ready on first use; after one wait that ran out, later uses take it
// only once it is there and no longer wait.
class ModuleUser {
  public:
    explicit ModuleUser(AudioModule& module) : m_module(module) {}

  protected:
    AudioEntry* Entry() {
        AudioEntry* entry = m_module.Entry(m_waited ? std::chrono::milliseconds(0) : kLoadWait);
        m_waited = true;
        return entry;
    }

  private:
    AudioModule& m_module;
    bool m_waited = false;
};

class ModuleSoundCues final : public SoundCues, ModuleUser {
  public:
    using ModuleUser::ModuleUser;

    bool Play(const QString& name) override {
        if (!m_real) {
            if (AudioEntry* entry = Entry())
                m_real = entry->MakeCues();
        }
        return m_real ? m_real->Play(name) : true; // no module: a silent cue
    }

  private:
    std::unique_ptr<SoundCues> m_real;
};

class ModuleMusicDevice final : public MusicDevice, ModuleUser {
  public:
    using ModuleUser::ModuleUser;

    void SetFileName(const QString& path) override {
        m_fileName = path;
        if (m_real)
            m_real->SetFileName(path);
    }

    bool Open() override {
        if (!m_real) {
            AudioEntry* entry = Entry();
            if (!entry)
                return false; // no module: no device
            m_real = entry->MakeMusic();
            m_real->SetFileName(m_fileName);
            m_real->SetNotify([this] {
                if (m_notify)
                    m_notify();
            });
        }
        return m_real->Open();
    }

    // Until a file was opened through the module there is nothing to play or stop.
    bool Play() override { return m_real && m_real->Play(); }
    void Stop() override {
        if (m_real)
            m_real->Stop();
    }
    Mode GetMode() override { return m_real ? m_real->GetMode() : Mode::NotOpen; }

  private:
    QString m_fileName;
    std::unique_ptr<MusicDevice> m_real;
};

} // namespace

AudioModule::AudioModule(QString path) : m_path(std::move(path)) {}

AudioModule::~AudioModule() {
    if (m_loader.joinable())
        m_loader.join();
}

void AudioModule::Start() {
    const std::lock_guard lock(m_mutex);
    if (m_started)
        return;
    m_started = true;
    m_loader = std::thread([this] { Load(); });
}

AudioEntry* AudioModule::Entry(std::chrono::milliseconds limit) {
    Start();
    std::unique_lock lock(m_mutex);
    m_loaded.wait_for(lock, limit, [this] { return m_finished; });
    return m_finished ? m_entry : nullptr;
}

void AudioModule::Load() {
    // The module is linked whole (it takes nothing from the program) and stays loaded for
    // the whole run. Its interface id is read from the file before any of its code runs.
    QPluginLoader loader(m_path);
    const QString iid = loader.metaData().value(QLatin1String("IID")).toString();
    AudioEntry* entry = nullptr;
    QString why;
    if (iid.isEmpty())
        why = loader.errorString();
    else if (iid != QLatin1String(QUINTREL_AUDIO_IID))
        why =
            QStringLiteral("%1 is the module %2, not %3").arg(m_path, iid, QLatin1String(QUINTREL_AUDIO_IID));
    else if (QObject* root = loader.instance())
        entry = qobject_cast<AudioEntry*>(root);
    else
        why = loader.errorString();
    if (entry == nullptr)
        qWarning("No sound: %s",
                 qPrintable(why.isEmpty() ? QStringLiteral("%1 has no audio entry").arg(m_path) : why));
    const std::lock_guard lock(m_mutex);
    m_entry = entry;
    m_finished = true;
    m_loaded.notify_all();
}

std::unique_ptr<SoundCues> MakeModuleSoundCues(AudioModule& module) {
    return std::make_unique<ModuleSoundCues>(module);
}

std::unique_ptr<MusicDevice> MakeModuleMusicDevice(AudioModule& module) {
    return std::make_unique<ModuleMusicDevice>(module);
}
