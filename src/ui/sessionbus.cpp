#include "ui/sessionbus.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sessionbus {
namespace {

constexpr char kAddress[] = "DBUS_SESSION_BUS_ADDRESS";
bool g_skipped = false;

} // namespace

bool NoneToFind() {
    // An address set, even an empty or a wrong one, is used as it stands: nothing is searched.
    if (qEnvironmentVariableIsSet(kAddress))
        return false;
    // The per-user bus of the session manager; anything of that name counts, so that a bus
    // the library would find is never missed.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus"))))
        return false;
    // With the launcher installed, a bus started earlier for this display may still be found.
    return QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty();
}

bool SkipSearchIfNone() {
    if (g_skipped || !NoneToFind())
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
