// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/playerfile.h"

#include "store/textfile.h"

void ReadPlayerLines(LineReader& reader, PlayerRecord& record) {
    // The marker lines are written for the reader's eyes only; their positions count.
    reader.SkipLine();
    record.name = NameFromBytes(reader.ReadLineBytes());
    reader.SkipLine();
    record.cash = reader.ReadNumber();
    reader.SkipLine();
    record.loans = reader.ReadNumber();
}

void ReadPlayerFile(const QString& path, PlayerRecord& record) {
    LineReader reader(path);
    ReadPlayerLines(reader, record);
}

QStringList PlayerLines(const PlayerRecord& record) {
    return {QStringLiteral("[Name]"),  record.name,
            QStringLiteral("[Money]"), QString::number(record.cash),
            QStringLiteral("[Loans]"), QString::number(record.loans)};
}

QByteArray PlayerBytes(const PlayerRecord& record) {
    QStringList lines = PlayerLines(record);
    lines[1].clear();
    QByteArray bytes = JoinLines(lines);
    // The name's bytes go between the first line's end and the second's.
    bytes.insert(qsizetype(sizeof("[Name]\r\n") - 1), NameBytes(record.name));
    return bytes;
}

void WritePlayerFile(const QString& path, const PlayerRecord& record) {
    ReplacingFile file(path);
    file.Write(PlayerBytes(record));
    file.Commit();
}

namespace {

// The first byte of a surrogate escape: U+DC80 + (byte - 0x80) carries a byte 0x80-0xFF
// that is part of no UTF-8 sequence.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the well-formed UTF-8 sequence at bytes[i], or 0 when there is none.
int SequenceLength(const QByteArray& bytes, qsizetype i) {
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong form
        if (lead == 0xED)
            high = 0x9F; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// True when name[i] stands for a byte kept as it was: a low surrogate of that range that
// is no half of a pair.
bool EscapedByte(const QString& name, qsizetype i) {
    const char16_t c = name[i].unicode();
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF && (i == 0 || !name[i - 1].isHighSurrogate());
}

} // namespace

QString NameFromBytes(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    qsizetype run = 0; // where the current run of well-formed UTF-8 began
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = SequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(run, i - run));
        name += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i])));
        run = ++i;
    }
    name += QString::fromUtf8(bytes.sliced(run));
    return name;
}

QString NameForDisplay(const QString& name) {
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (EscapedByte(name, i))
            shown[i] = QChar(char16_t(name[i].unicode() - kEscapeBase));
    return shown;
}

QByteArray NameBytes(const QString& name) {
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!EscapedByte(name, i))
            continue;
        const char16_t c = name[i].unicode();
        bytes += QStringView(name).sliced(run, i - run).toUtf8();
        bytes += char(c - kEscapeBase);
        run = i + 1;
    }
    bytes += QStringView(name).sliced(run).toUtf8();
    return bytes;
}
