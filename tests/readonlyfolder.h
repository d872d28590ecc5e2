// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A folder in which no file can be made, for the user we run as. Root ignores
// permission bits, so as root the folder is a small tmpfs mounted read-only; as
// anyone else it is a folder without write permission.
#include "skip.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class ReadOnlyFolder {
  public:
    // The folder holds one file, name with bytes, put there before it is made read-only.
    ReadOnlyFolder(const QString& name, const QByteArray& bytes) {
        m_path = m_scratch.path() + "/ro";
        QDir().mkpath(m_path);
        const QByteArray native = QFile::encodeName(m_path);
        if (::geteuid() == 0) {
            if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k") != 0)
                return;
            m_mounted = true;
        }
        QFile file(m_path + "/" + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return;
        file.close();
        if (m_mounted)
            m_ready = ::mount("tmpfs", native.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
        else
            m_ready = ::chmod(native.constData(), 0555) == 0;
    }
    ~ReadOnlyFolder() {
        const QByteArray native = QFile::encodeName(m_path);
        if (m_mounted)
            ::umount(native.constData());
        else
            ::chmod(native.constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when the folder could not be made (no mount allowed here): skip the test
    // (SKIP_UNLESS_CI).
    bool Ready() const { return m_ready; }
    // The folder, ending in a separator.
    QString Path() const { return m_path + "/"; }
    // Every entry in it, hidden ones included.
    QStringList Entries() const {
        return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

  private:
    QTemporaryDir m_scratch;
    QString m_path;
    bool m_mounted = false;
    bool m_ready = false;
};
