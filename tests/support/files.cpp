// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"

#include <QFile>

void PutFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncating drops the tail of a longer older file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // The marker also stands for a file that exists but cannot be opened; an empty one gives empty
    // bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
