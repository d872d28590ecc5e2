// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform.h"

#include "ui/widgets.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <random>

namespace {

// Runs a box modally in the middle of the screen. Boxes settle their size only as they
// are shown, so the centring is done again once they are up.
int ExecCentred(QDialog& box) {
    const QPointer<QWidget> previous = QApplication::activeWindow();
    box.adjustSize();
    CentreOnScreen(&box);
    QTimer::singleShot(0, &box, [&box] { CentreOnScreen(&box); });
    const int result = box.exec();
    // The keyboard goes back to the window that had it, also where no window manager
    // hands it back.
    if (previous && previous->isVisible())
        previous->activateWindow();
    return result;
}

class QtDialogs : public Dialogs {
  public:
    void Information(const QString& text) override { Show(QMessageBox::NoIcon, "Quintrel", text, false); }
    bool Confirm(const QString& text) override { return Show(QMessageBox::Question, "Confirm", text, true); }
    void Error(const QString& text) override { Show(QMessageBox::Critical, "Quintrel", text, false); }

    std::optional<QString> Input(const QString& caption, const QString& prompt, int maxLength) override {
        QInputDialog dialog;
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(QString());
        if (auto* edit = dialog.findChild<QLineEdit*>())
            edit->setMaxLength(maxLength);
        if (ExecCentred(dialog) != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    std::optional<QString> OpenFile(QWidget* parent, const QString& folder, const QString& filter) override {
        QFileDialog dialog(parent, "Open", folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // A name typed there is taken as typed; whether it exists is checked later.
        dialog.setFileMode(QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(dialog.selectedFiles().first());
    }

    std::optional<QString> SaveFile(QWidget* parent, const QString& path, const QString& filter) override {
        QFileDialog dialog(parent, "Save", path, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(dialog.selectedFiles().first());
    }

  private:
    // Parentless boxes are modal for the whole program and centred on the screen.
    static bool Show(QMessageBox::Icon icon, const QString& title, const QString& text, bool question) {
        QMessageBox box(icon, title, text, question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
        // The text can be selected and copied (an address shown in place of a link).
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (question) {
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
        }
        return ExecCentred(box) == QMessageBox::Yes;
    }
};

// Waits in a nested event loop ended by a timer, so the interface stays live without
// keeping the processor busy.
class EventLoopPacer : public Pacer {
  public:
    void Pause(double seconds) override {
        if (seconds <= 0)
            return;
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(seconds * 1000 + 0.5), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
};

class ClockSeededRandom : public RandomSource {
  public:
    ClockSeededRandom()
        : m_engine(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}
    int Next() override { return std::uniform_int_distribution<int>(0, 51)(m_engine); }

  private:
    std::mt19937 m_engine;
};

// The desktop's launcher, xdg-open, is run and watched: it reports by its exit status
// whether a handler took the target, which Qt's own launch (started and forgotten)
// never learns. Without xdg-open, Qt's search for another launcher or browser is used.
class DesktopShell : public Shell {
  public:
    ~DesktopShell() override {
        // A launcher still running at exit waits on a handler in the foreground; the
        // handler stays, the launcher goes, and nobody is told any more.
        for (QProcess* process : m_launchers.findChildren<QProcess*>()) {
            process->disconnect();
            process->kill();
            process->waitForFinished();
        }
    }

    void Open(const QString& target, const std::function<void(bool)>& done) override {
        const bool local = QDir::isAbsolutePath(target);
        const QString launcher = QStandardPaths::findExecutable("xdg-open");
        if (launcher.isEmpty()) {
            const bool opened = QDesktopServices::openUrl(local ? QUrl::fromLocalFile(target) : QUrl(target));
            if (done)
                done(opened);
            return;
        }
        auto* process = new QProcess(&m_launchers);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        const auto finish = [process, done](bool opened) {
            process->deleteLater();
            if (done)
                done(opened);
        };
        QObject::connect(process, &QProcess::finished, process,
                         [finish](int code, QProcess::ExitStatus status) {
                             finish(status == QProcess::NormalExit && code == 0);
                         });
        QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                finish(false);
        });
        process->start(launcher, {target});
    }

  private:
    QObject m_launchers;
};

} // namespace

std::unique_ptr<Dialogs> MakeQtDialogs() {
    return std::make_unique<QtDialogs>();
}
std::unique_ptr<Pacer> MakeEventLoopPacer() {
    return std::make_unique<EventLoopPacer>();
}
std::unique_ptr<RandomSource> MakeClockSeededRandom() {
    return std::make_unique<ClockSeededRandom>();
}
std::unique_ptr<Shell> MakeDesktopShell() {
    return std::make_unique<DesktopShell>();
}
