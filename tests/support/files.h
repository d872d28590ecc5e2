#pragma once
#include <QByteArray>
#include <QString>

// Writes a file whole, or stops the test program.
void PutFile(const QString& path, const QByteArray& bytes);

// A file's bytes, or "<missing>".
QByteArray FileBytes(const QString& path);
