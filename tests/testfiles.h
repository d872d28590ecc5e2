#pragma once
// Whole-file helpers the tests share.
#include <QByteArray>
#include <QFile>
#include <QString>

// Writes a file whole, or stops the test program.
inline void PutFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file's bytes, or "<missing>".
inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
