// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QByteArray>
#include <QString>

// Writes a file whole, or stops the test program.
void PutFile(const QString& path, const QByteArray& bytes);

// A file's bytes, or "<missing>".
QByteArray FileBytes(const QString& path);
