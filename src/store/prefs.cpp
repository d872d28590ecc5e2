#include "store/prefs.h"

#include "store/textfile.h"

#include <QRegularExpression>

#include <cerrno>

namespace {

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
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == QLatin1Char('\\') && (next == QLatin1Char('\\') || next == 'r' || next == 'n')) {
            out += next == QLatin1Char('\\') ? QChar('\\') : next == 'r' ? QChar('\r') : QChar('\n');
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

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
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(kLineEnd, Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        if (ValidKey(key))
            prefs.setValue(key, Unescaped(line.mid(equals + 1)));
    }
    return prefs;
}

Prefs Prefs::Load(const QString& dir) {
    const QString path = dir + kFileName;
    QByteArray bytes;
    try {
        bytes = ReadBytes(path);
    } catch (const IoError& error) {
        if (error.Errno() != ENOENT)
            throw;
    }
    Prefs prefs = Parse(bytes);
    prefs.m_path = path;
    return prefs;
}

QString Prefs::value(const QString& key, const QString& fallback) const {
    for (const auto& entry : m_entries)
        if (entry.first == key)
            return entry.second;
    return fallback;
}

int Prefs::intValue(const QString& key, int fallback) const {
    bool ok = false;
    const int number = value(key).toInt(&ok, 10);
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

void Prefs::setValue(const QString& key, const QString& value) {
    if (!ValidKey(key))
        return;
    for (auto& entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({key, value});
}

QStringList Prefs::Lines() const {
    QStringList lines;
    for (const auto& entry : m_entries)
        lines << entry.first + QLatin1Char('=') + Escaped(entry.second);
    return lines;
}

QByteArray Prefs::Bytes() const {
    return JoinLines(Lines());
}

void Prefs::Save() const {
    WriteLines(m_path, Lines());
}
