// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/sessionbus.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sessionbus {
namespace {

constexpr char kAddress[] = "DBUS_SESSION_BUS_ADDRESS";
bool g_skipped = false;

} // namespace

Search HowFound() {
    if (qEnvironmentVariableIsSet(kAddress))
        return Search::Named;
    // Anything of that name counts, so that a bus the library would find is never missed.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus"))))
        return Search::RuntimeFolder;
    // With the launcher installed, a bus started earlier for this display may still be found.
    return QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty() ? Search::None
                                                                                   : Search::Launcher;
}

bool SkipSearchIfNone() {
    if (g_skipped || HowFound() != Search::None)
        return false;
    qputenv(kAddress, "disabled:");
    g_skipped = true;
    return true;
}

void RestoreEnvironment() {
    if (!g_skipped)
        return;
    qunsetenv(kAddress);
    g_skipped = false;
}

} // namespace sessionbus
