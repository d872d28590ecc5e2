// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/playerfile.h"

#include "store/textfile.h"

void ReadPlayerLines(LineReader& reader, PlayerRecord& record) {
    // The marker lines are written for the reader's eyes only; their positions count.
    reader.SkipLine();
    record.name = reader.ReadLine();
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

void WritePlayerFile(const QString& path, const PlayerRecord& record) {
    WriteLines(path, PlayerLines(record));
}
