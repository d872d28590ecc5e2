// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class LineReader;

// A player profile: six lines "[Name]", name, "[Money]", cash, "[Loans]", loans.
struct PlayerRecord {
    QString name;
    std::int32_t cash = 0;
    std::int32_t loans = 0;
};

constexpr std::int32_t kFreshCash = 5000;

// Reads the profile at path into record, field by field in file order. Throws IoError;
// the fields read before the failing line keep their new values, and the field whose
// number does not convert keeps its old one. A file that ends early is no error: a
// missing name reads empty and a missing number 0.
void ReadPlayerFile(const QString& path, PlayerRecord& record);
// The same over a reader already open (a file or bytes in memory).
void ReadPlayerLines(LineReader& reader, PlayerRecord& record);
// Writes the profile at path (atomically), the bytes of PlayerBytes. Throws IoError.
void WritePlayerFile(const QString& path, const PlayerRecord& record);
// The six lines of a profile, the name as text.
QStringList PlayerLines(const PlayerRecord& record);
// The bytes of a profile: the six lines, each ended by CR LF, the name in NameBytes.
QByteArray PlayerBytes(const PlayerRecord& record);

// A name's line is read as UTF-8, but a byte that is part of no UTF-8 sequence (a name
// written in Latin-1 or a Windows code page) is kept as the lone surrogate U+DC80-U+DCFF,
// so that NameBytes gives back the very bytes read: a name is written back as it was.
QString NameFromBytes(const QByteArray& bytes);
QByteArray NameBytes(const QString& name);
// The name as shown: each byte kept that way is shown as the Latin-1 character it is in
// the older profiles ("Zo\xEB" as "Zoë").
QString NameForDisplay(const QString& name);
