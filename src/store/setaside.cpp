// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/setaside.h"

#include "store/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#include <stdio.h>

namespace {

// The longest file name the system takes, in bytes, less the room the stamp, a
// counter and the longest extension need.
constexpr qsizetype kNameMax = 255;
constexpr qsizetype kStemRoom = kNameMax - 32;

// The stem's file name, cut on a character boundary so that a copy's name fits.
QString StemName(const QString& stem) {
    QString name = QFileInfo(stem).fileName();
    while (QFile::encodeName(name).size() > kStemRoom)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return name;
}

QString Folder(const QString& stem) {
    return QFileInfo(stem).path();
}

struct Copy {
    QString name;
    QString stamp;
    int counter = 1;
};

std::vector<Copy> Find(const QString& stem, const QStringList& family) {
    QStringList extensions;
    for (const QString& extension : family)
        extensions << QRegularExpression::escape(extension);
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(StemName(stem)) +
        "\\.(\\d{8}-\\d{6})(?:-(\\d+))?(?:" + extensions.join('|') + ")"));
    std::vector<Copy> copies;
    const QDir folder(Folder(stem));
    for (const QString& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            copies.push_back(
                {name, match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.counter < b.counter;
    });
    return copies;
}

} // namespace

namespace setaside {

QString SetAside(const QString& path, const QString& stem, const QString& extension,
                 const QStringList& family, const QDateTime& now) {
    // The copies' names sort in the order they were set aside: a clock moved back since
    // the newest copy was made gives the new one that copy's time and a higher counter,
    // so that it never counts as older than a copy made before it.
    const std::vector<Copy> before = Find(stem, family);
    QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    int counter = 1;
    if (!before.empty() && before.back().stamp >= stamp) {
        stamp = before.back().stamp;
        counter = before.back().counter + 1;
    }
    const QString base = QDir(Folder(stem)).filePath(StemName(stem)) + '.' + stamp;
    const auto named = [&](int n) {
        return n == 1 ? base + extension : base + '-' + QString::number(n) + extension;
    };
    // renameat2's RENAME_NOREPLACE would be atomic; a copy made in the same second by
    // another copy of the game is what the counter is for, and the player's lock keeps
    // that from happening to a player's own files.
    QString target = named(counter);
    while (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        target = named(++counter);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        throw IoError::FromErrno(errno);
    // The oldest go; the copy just made is never one of them.
    const QString made = QFileInfo(target).fileName();
    std::vector<Copy> copies = Find(stem, family);
    copies.erase(std::remove_if(copies.begin(), copies.end(), [&](const Copy& c) { return c.name == made; }),
                 copies.end());
    const QDir folder(Folder(stem));
    for (std::size_t i = 0; i + kKept < copies.size() + 1; ++i)
        QFile::remove(folder.filePath(copies[i].name));
    return target;
}

QStringList Copies(const QString& stem, const QStringList& family) {
    QStringList paths;
    const QDir folder(Folder(stem));
    for (const Copy& copy : Find(stem, family))
        paths << folder.filePath(copy.name);
    return paths;
}

} // namespace setaside
