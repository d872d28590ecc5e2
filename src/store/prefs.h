// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// The game's own choices beyond "Quintrel.ini" (which keeps its nine lines), in
// "Quintrel.prefs" in the data folder: one "key=value" line each, ended by CR LF. A key
// is made of the letters A-Z and a-z, the digits and ".", "_" and "-"; the value is
// everything after the first "=", with "\\", "\r" and "\n" written as two-character
// escapes. Reading forgives damage: a line that is not of that form is skipped, and
// a key that appears twice takes its last value. Keys this version does not know are
// kept and written back. Reading and writing take time in proportion to the file.
//
// Two copies of the game may share the file: Save writes only the keys this object
// changed, over the file as it stands at the time of the save.
class Prefs {
  public:
    static inline const QString kFileName = QStringLiteral("Quintrel.prefs");
    // Far more than the game writes (a few hundred bytes); a larger file is no file of
    // the game's.
    static constexpr qint64 kMaxFileBytes = 4 << 20;

    // Reads dir + "Quintrel.prefs"; dir ends in a separator. A missing file gives an
    // empty set, so every value() is its default. Throws IoError when the file exists
    // but cannot be read, or is larger than kMaxFileBytes (IoError::TooLarge).
    static Prefs Load(const QString& dir);
    // Load, but a file larger than kMaxFileBytes is set aside as "Quintrel.<time>.prefs"
    // (the newest five kept) and the set starts empty; setAside receives the copy's path.
    static Prefs LoadOrSetAside(const QString& dir, const QDateTime& now, QString& setAside);
    // The set held by the bytes of such a file, read as Load reads it.
    static Prefs Parse(const QByteArray& bytes);

    // The value of key, or fallback when it has none.
    QString value(const QString& key, const QString& fallback = QString()) const;
    // The value as a decimal integer, or fallback when it has none or it does not convert.
    int intValue(const QString& key, int fallback) const;
    // The value "true" or "false", or fallback for anything else.
    bool boolValue(const QString& key, bool fallback) const;

    // Sets key, keeping its place in the file, or adds it at the end; a value that
    // differs from the one held marks the key as changed. A key outside the allowed
    // letters is a programming error and is ignored.
    void setValue(const QString& key, const QString& value);
    void setValue(const QString& key, int value) { setValue(key, QString::number(value)); }
    void setValue(const QString& key, bool value) {
        setValue(key, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // A key name this file can carry.
    static bool ValidKey(const QString& key);

    // The file's bytes as Save writes them.
    QByteArray Bytes() const;
    // Reads the file where Load read it again and writes it, atomically, with the keys
    // this object changed set to their values here; every other key keeps the value
    // the file has now. Once written, the keys count as unchanged again. Throws IoError.
    void Save();

  private:
    QStringList Lines() const;
    void Set(const QString& key, const QString& value);

    QString m_path;
    QList<QPair<QString, QString>> m_entries; // in file order, each key once
    QHash<QString, qsizetype> m_index;        // each key's place in m_entries
    QSet<QString> m_changed;                  // the keys setValue changed
};
