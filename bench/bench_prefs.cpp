// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Measures "Quintrel.prefs" as a hand-edited or hostile file can make it: loading and
// saving files of 5,000 and 50,000 keys. Both take time in proportion to the file, so
// ten times the keys should cost about ten times as much (it took 40 s at 50,000 keys
// when each key was looked up by walking the list).
#include "store/prefs.h"

#include "measure.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Figures {
    double load = 0;
    double save = 0;
    qint64 bytes = 0;
};

Figures Measure(const QString& folder, int keys) {
    QByteArray text;
    for (int i = 0; i < keys; ++i)
        text += "key." + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\r\n";
    QFile file(folder + Prefs::kFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    file.close();
    Figures figures;
    figures.bytes = text.size();
    double start = CpuSeconds();
    Prefs prefs = Prefs::Load(folder);
    figures.load = CpuSeconds() - start;
    start = CpuSeconds();
    prefs.setValue("zoom", 150);
    prefs.Save();
    figures.save = CpuSeconds() - start;
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder to write in\n");
        return 1;
    }
    const QString folder = dir.path() + "/";
    std::printf("Quintrel.prefs, processor time:\n");
    for (const int keys : {5000, 50000}) {
        const Figures f = Measure(folder, keys);
        std::printf("  %6d keys (%5.2f MB): load %7.1f ms, one key saved %7.1f ms\n", keys,
                    double(f.bytes) / 1e6, f.load * 1e3, f.save * 1e3);
    }
    return 0;
}
