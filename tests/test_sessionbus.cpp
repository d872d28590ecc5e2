// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// When the game skips the search for the desktop's message bus: only when none can be found
// or started, and the environment is put back afterwards.
#include "ui/sessionbus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Sets or clears one variable for the length of a scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<QString>& value)
        : m_name(name), m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        Set(value ? std::optional(value->toLocal8Bit()) : std::nullopt);
    }
    ~ScopedVariable() { Set(m_old); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void Set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    const char* m_name;
    std::optional<QByteArray> m_old;
};

void Touch(const QString& path, bool executable) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class TestSessionBus : public QObject {
    Q_OBJECT

  private slots:
    void looksAtAddressRuntimeFolderAndLauncher_data() {
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<bool>("runtimeBus");
        QTest::addColumn<bool>("launcher");
        QTest::addColumn<sessionbus::Search>("found");
        using enum sessionbus::Search;
        const std::optional<QString> unset;
        QTest::newRow("nothing anywhere") << unset << false << false << None;
        QTest::newRow("address named")
            << std::optional<QString>("unix:path=/run/bus") << true << true << Named;
        QTest::newRow("empty address is still an address")
            << std::optional<QString>("") << false << false << Named;
        QTest::newRow("bus in the runtime folder") << unset << true << true << RuntimeFolder;
        QTest::newRow("launcher installed") << unset << false << true << Launcher;
    }
    void looksAtAddressRuntimeFolderAndLauncher() {
        QFETCH(std::optional<QString>, address);
        QFETCH(bool, runtimeBus);
        QFETCH(bool, launcher);
        QFETCH(sessionbus::Search, found);
        const bool noneToFind = found == sessionbus::Search::None;
        QTemporaryDir runtime, bin;
        if (runtimeBus)
            Touch(runtime.filePath("bus"), false);
        // A launcher that is there but may not be run does not count, as for the shell.
        Touch(bin.filePath("dbus-launch"), launcher);
        const ScopedVariable setAddress("DBUS_SESSION_BUS_ADDRESS", address);
        const ScopedVariable setRuntime("XDG_RUNTIME_DIR", runtime.path());
        const ScopedVariable setPath("PATH", bin.path());
        QCOMPARE(sessionbus::HowFound(), found);

        // The search is skipped exactly then, and the environment comes back as it was.
        QCOMPARE(sessionbus::SkipSearchIfNone(), noneToFind);
        if (noneToFind)
            QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
        sessionbus::RestoreEnvironment();
        QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), address.has_value());
        if (address)
            QCOMPARE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), *address);
    }

    void noRuntimeFolderAndNoLauncherIsNone() {
        QTemporaryDir bin;
        const ScopedVariable setAddress("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        const ScopedVariable setRuntime("XDG_RUNTIME_DIR", std::nullopt);
        const ScopedVariable setPath("PATH", bin.path());
        QCOMPARE(sessionbus::HowFound(), sessionbus::Search::None);
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "test_sessionbus.moc"
