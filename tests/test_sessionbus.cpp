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
    void decidesFromAddressRuntimeFolderAndLauncher_data() {
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<bool>("runtimeBus");
        QTest::addColumn<bool>("launcher");
        QTest::addColumn<bool>("noneToFind");
        QTest::newRow("nothing anywhere") << std::optional<QString>() << false << false << true;
        QTest::newRow("address named")
            << std::optional<QString>("unix:path=/run/bus") << false << false << false;
        QTest::newRow("empty address is still an address")
            << std::optional<QString>("") << false << false << false;
        QTest::newRow("bus in the runtime folder") << std::optional<QString>() << true << false << false;
        QTest::newRow("launcher installed") << std::optional<QString>() << false << true << false;
    }
    void decidesFromAddressRuntimeFolderAndLauncher() {
        QFETCH(std::optional<QString>, address);
        QFETCH(bool, runtimeBus);
        QFETCH(bool, launcher);
        QFETCH(bool, noneToFind);
        QTemporaryDir runtime, bin;
        if (runtimeBus)
            Touch(runtime.filePath("bus"), false);
        // A launcher that is there but may not be run does not count, as for the shell.
        Touch(bin.filePath("dbus-launch"), launcher);
        const ScopedVariable setAddress("DBUS_SESSION_BUS_ADDRESS", address);
        const ScopedVariable setRuntime("XDG_RUNTIME_DIR", runtime.path());
        const ScopedVariable setPath("PATH", bin.path());
        QCOMPARE(sessionbus::NoneToFind(), noneToFind);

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
        QVERIFY(sessionbus::NoneToFind());
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "test_sessionbus.moc"
