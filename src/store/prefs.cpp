// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/prefs.h"

#include "store/setaside.h"
#include "store/textfile.h"

#include <cerrno>

namespace {

// Holds settings as key=value lines, kept in memory as a list in file order with an index from key
// to position. Parse fills the list through Set, while setValue also marks the key as changed.
// Save reads the file afresh and lays only the marked keys over it, so settings that another copy
// has written meanwhile survive. Load and LoadOrSetAside supply the path that Save relies on.
QString Escaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

// A backslash before any other character is taken as itself.
QString Unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // At the end of the text next is a null character, so a final backslash is kept as itself.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == QLatin1Char('\\') && (next == QLatin1Char('\\') || next == 'r' || next == 'n')) {
            out += next == QLatin1Char('\\') ? QChar('\\') : next == 'r' ? QChar('\r') : QChar('\n');
            // Skipping the second character of the pair keeps it from starting another escape: two
            // backslashes and an n become one backslash and an n, not a line feed.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// Keys are written without escaping, so an equals sign or a line break in one would change how its
// line is read back.
bool Prefs::ValidKey(const QString& key) {
    if (key.isEmpty())
        return false;
    for (const QChar c : key) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

Prefs Prefs::Parse(const QByteArray& bytes) {
    Prefs prefs;
    // Any of CR LF, CR or LF ends a line here; the file is no part of the old formats.
    const QString text = QString::fromUtf8(bytes);
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = QStringView(text).sliced(start, end - start);
        // Only one character is skipped: after CR LF the LF ends an empty line, which has no
        // equals sign and is passed over.
        start = end + 1;
        // The first equals sign divides the line, so "a=b=c" gives the key "a" and the value
        // "b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).toString();
        if (ValidKey(key))
            prefs.Set(key, Unescaped(line.sliced(equals + 1).toString()));
    }
    return prefs;
}

Prefs Prefs::Load(const QString& dir) {
    // The name is simply appended, so dir must end in a separator.
    const QString path = dir + kFileName;
    QByteArray bytes;
    try {
        bytes = ReadBytes(path, kMaxFileBytes);
    } catch (const IoError& error) {
        // A missing file reads as no settings. Other errors must go on to the caller, as Save also
        // loads through here and would otherwise replace a file it could not read.
        if (error.Errno() != ENOENT)
            throw;
    }
    Prefs prefs = Parse(bytes);
    prefs.m_path = path;
    return prefs;
}

Prefs Prefs::LoadOrSetAside(const QString& dir, const QDateTime& now, QString& setAside) {
    setAside.clear();
    try {
        return Load(dir);
    } catch (const IoError& error) {
        // Only a file refused for its size is set aside; after any other error it stays where it
        // is.
        if (error.Refused() != IoError::Refusal::TooLarge)
            throw;
    }
    setAside = setaside::SetAside(dir + kFileName, dir + QStringLiteral("Quintrel"), QStringLiteral(".prefs"),
                                  {QStringLiteral(".prefs")}, now);
    Prefs prefs;
    prefs.m_path = dir + kFileName;
    return prefs;
}

QString Prefs::value(const QString& key, const QString& fallback) const {
    const auto found = m_index.constFind(key);
    return found == m_index.cend() ? fallback : m_entries[*found].second;
}

int Prefs::intValue(const QString& key, int fallback) const {
    bool ok = false;
    const int number = value(key).toInt(&ok, 10);
    // Text such as "12x", or a number too large for an int, gives the fallback.
    return ok ? number : fallback;
}

bool Prefs::boolValue(const QString& key, bool fallback) const {
    const QString text = value(key);
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}

void Prefs::Set(const QString& key, const QString& value) {
    const auto found = m_index.constFind(key);
    if (found != m_index.cend()) {
        m_entries[*found].second = value;
        return;
    }
    // The size before the append is the new entry's position. Entries must not be removed or
    // reordered without rebuilding the index.
    m_index.insert(key, m_entries.size());
    m_entries.append({key, value});
}

void Prefs::setValue(const QString& key, const QString& value) {
    if (!ValidKey(key))
        return;
    const auto found = m_index.constFind(key);
    // An equal value is not marked as changed, so Save does not write it over a newer one in the
    // file.
    if (found != m_index.cend() && m_entries[*found].second == value)
        return;
    m_changed.insert(key);
    Set(key, value);
}

QStringList Prefs::Lines() const {
    QStringList lines;
    lines.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        lines << entry.first + QLatin1Char('=') + Escaped(entry.second);
    return lines;
}

QByteArray Prefs::Bytes() const {
    return JoinLines(Lines());
}

void Prefs::Save() {
    // The separator stays with the folder, as Load needs it; without any slash, -1 + 1 leaves an
    // empty folder.
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('/'));
    Prefs current = Load(m_path.left(slash + 1));
    for (const auto& [key, value] : m_entries)
        if (m_changed.contains(key))
            current.Set(key, value);
    WriteLines(m_path, current.Lines());
    // Cleared only after the write, so that an exception from loading or writing leaves the keys
    // marked for the next Save.
    m_changed.clear();
}
