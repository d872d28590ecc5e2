// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform.h"

#include "ui/widgets.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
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

// The file dialog for saving, which writes where the player typed or says why not. Qt's
// own reads a name with double quotes in it as a list of quoted names and keeps one of
// them; here the name typed is the name. It greys Save for a name longer than a file
// name can be without a word; here a line under the name says so.
class SaveDialog : public QFileDialog {
  public:
    SaveDialog(QWidget* parent, const QString& path, const QString& filter)
        : QFileDialog(parent, "Save", path, filter) {
        // Qt's own dialog, whatever the desktop, so that the name is read as above.
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(QFileDialog::AcceptSave);
        m_name = findChild<QLineEdit*>("fileNameEdit");
        m_note = new QLabel(this);
        m_note->setObjectName("nameNote");
        m_note->hide();
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(m_note, grid->rowCount(), 0, 1, grid->columnCount());
        if (m_name) {
            connect(m_name, &QLineEdit::textChanged, this, &SaveDialog::NameChanged);
            NameChanged(m_name->text());
        }
    }

    // The path chosen, once accepted.
    QString Chosen() const { return m_chosen; }

    void accept() override {
        const QString typed = m_name ? m_name->text() : QString();
        if (TooLong(QFileInfo(typed).fileName()))
            return;
        if (!typed.contains('"')) {
            QFileDialog::accept();
            if (result() == QDialog::Accepted && !selectedFiles().isEmpty())
                m_chosen = selectedFiles().first();
            return;
        }
        const QString path = directory().absoluteFilePath(typed);
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            m_name->clear();
            return;
        }
        if (info.exists() &&
            QMessageBox::warning(this, windowTitle(),
                                 "\"" + info.fileName() + "\" already exists.\nDo you want to replace it?",
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        m_chosen = path;
        QDialog::accept();
    }

  private:
    // The most bytes the system takes in a file name.
    static constexpr qsizetype kLongestName = 255;

    static bool TooLong(const QString& name) { return QFile::encodeName(name).size() > kLongestName; }

    void NameChanged(const QString& typed) {
        const QString name = QFileInfo(typed).fileName();
        const qsizetype bytes = QFile::encodeName(name).size();
        if (bytes > kLongestName)
            m_note->setText(QString("The name is %1 bytes long; a file name can have at most %2. "
                                    "Shorten it to save.")
                                .arg(bytes)
                                .arg(kLongestName));
        else if (typed.contains('"'))
            m_note->setText("The name is taken as typed, double quotes and all.");
        m_note->setVisible(bytes > kLongestName || typed.contains('"'));
        // Qt's own check counts characters, not bytes, and reads quotes its own way.
        if (auto* box = findChild<QDialogButtonBox*>("buttonBox"))
            if (QPushButton* save = box->button(QDialogButtonBox::Save))
                if (bytes > kLongestName || (typed.contains('"') && !name.isEmpty()))
                    save->setEnabled(bytes <= kLongestName);
    }

    QLineEdit* m_name = nullptr;
    QLabel* m_note = nullptr;
    QString m_chosen;
};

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
        SaveDialog dialog(parent, path, filter);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return QDir::toNativeSeparators(dialog.Chosen());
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
