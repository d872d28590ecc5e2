// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/player/tplayers.h"

#include "store/fileerror.h"
#include "store/playerfile.h"
#include "store/playerfiles.h"
#include "store/textfile.h"
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include <cerrno>
#include <optional>
#include <system_error>

namespace {

const QString& kExtension = PlayerFiles::kProfileExtension;
// The input box takes at most this many characters.
constexpr int kNameLength = 255;
// The longest file name the system takes, in bytes. The profile's name is the only
// limit: its lock file's name is exactly as long, and a save's temporary file has a
// short name of fixed length.
constexpr int kFileNameBytes = 255;

const QString kInUse = QStringLiteral("That player is already playing in another copy of Quintrel.");

// Why a typed name cannot become a profile's file name in the data folder, as
// the system would word it; empty when it can. A name that could reach another folder
// ("a/b", "..") is refused like one the system cannot store, and so is a name with a
// leading dot, whose file would be hidden and never listed.
QString NameProblem(const QString& name) {
    const auto message = [](int error) {
        return QString::fromStdString(std::generic_category().message(error));
    };
    if (name.startsWith('.') || name.contains('/') || name.contains('\\'))
        return message(EINVAL);
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return message(EINVAL);
    // Text that does not survive the trip to UTF-8 (a lone surrogate) has no file name.
    const QByteArray bytes = (name + kExtension).toUtf8();
    if (QString::fromUtf8(bytes) != name + kExtension)
        return message(EINVAL);
    if (bytes.size() > kFileNameBytes)
        return message(ENAMETOOLONG);
    return QString();
}

// Plain text rows, 16 pixels high.
class RowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
    }
};

} // namespace

TPlayers::TPlayers(TForm1& table, QWidget* parent) : QDialog(parent), m_table(table) {
    setObjectName("Players");
    // A tool window whose title bar carries no buttons: no close box, no way out but OK.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle("Players");
    setFixedSize(249, 282);
    PaintBackground(this, Qt::black);

    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName("FileListBox1");
    FileListBox1->setGeometry(8, 8, 233, 233);
    FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    FileListBox1->setUniformItemSizes(true);
    FileListBox1->setItemDelegate(new RowDelegate(FileListBox1));
    FileListBox1->viewport()->installEventFilter(this);
    connect(FileListBox1, &QListWidget::itemSelectionChanged, this, &TPlayers::FileListBox1Click);

    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left;
        void (TPlayers::*handler)();
    } buttons[] = {{&Button1, "Button1", "&OK", 8, &TPlayers::Button1Click},
                   {&Button2, "Button2", "&New", 88, &TPlayers::Button2Click},
                   {&Button3, "Button3", "&Delete", 168, &TPlayers::Button3Click}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        button->setGeometry(b.left, 248, 75, 25);
        // Enter is no shortcut to any button; it presses only the button that has the focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.handler);
        *b.button = button;
    }
    SetChoiceEnabled(false);
}

void TPlayers::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CentreOnScreen(this);
    FormShow();
}

void TPlayers::FormShow() {
    ReadList();
    SetChoiceEnabled(false);
    FileListBox1->setFocus();
}

void TPlayers::keyPressEvent(QKeyEvent* event) {
    // The chooser can always be left: Escape, and Alt+F4 where no window manager takes
    // it, close it, which ends the program without a player. Enter presses only a
    // focused button.
    if (event->matches(QKeySequence::Cancel) ||
        (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier)) {
        event->accept();
        reject();
        return;
    }
    if (!PressFocusedButtonOnly(this, event))
        QDialog::keyPressEvent(event);
}

bool TPlayers::eventFilter(QObject* watched, QEvent* event) {
    // A double-click anywhere on the list confirms the selected entry, if there is one.
    if (watched == FileListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Button1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPlayers::ReadList() {
    FileListBox1->clear();
    // Regular files only, hidden ones left out, in alphabetical order regardless of case.
    const QStringList names = QDir(m_table.DataDir)
                                  .entryList(QStringList{"*" + kExtension}, QDir::Files | QDir::CaseSensitive,
                                             QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(names);
}

void TPlayers::SetChoiceEnabled(bool enabled) {
    Button1->setEnabled(enabled);
    Button3->setEnabled(enabled);
}

QString TPlayers::SelectedEntry() const {
    const QList<QListWidgetItem*> selected = FileListBox1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TPlayers::FileListBox1Click() {
    // OK and Delete act on the selected entry: enabled exactly while there is one.
    SetChoiceEnabled(!SelectedEntry().isEmpty());
}

void TPlayers::Button1Click() {
    const QString entry = SelectedEntry();
    if (entry.isEmpty())
        return;
    // The player is locked for the rest of the run, so that a second copy of the game
    // cannot play it at the same time and overwrite this one's result.
    const QString profile = m_table.DataDir + entry;
    const std::optional<PlayerLock::Taking> taken = LockPlayer(profile);
    if (!taken || *taken == PlayerLock::Taking::InUse)
        return;
    try {
        m_table.ChoosePlayer(profile);
    } catch (const IoError& error) {
        // The chooser stays open so that another profile can be chosen or created, and
        // a lock file made for this choice goes again.
        m_lock.Abandon();
        m_table.ShowIoError(error, m_table.PlayerFile);
        return;
    }
    if (*taken == PlayerLock::Taking::Unmarked && !m_toldUnmarked) {
        // Where the folder takes no lock file the player is played all the same.
        m_toldUnmarked = true;
        m_table.services().dialogs->Information(
            FileErrorText(IoError::FromErrno(m_lock.UnmarkedError()), PlayerLock::LockPath(profile),
                          "Quintrel marks a player as playing with this lock file, and it cannot be made in "
                          "this folder. " +
                              NameForDisplay(m_table.PlayerName) +
                              " is played without it: a second copy of Quintrel could play the same "
                              "player at the same time, and the copy that closes last keeps its result."));
    }
    accept();
}

void TPlayers::Button2Click() {
    Dialogs& dialogs = *m_table.services().dialogs;
    const std::optional<QString> typed = dialogs.Input("Your name is...", "Your names is:", kNameLength);
    if (!typed)
        return;
    // The name is taken exactly as typed, blanks at either end included.
    const QString name = *typed;
    if (name.isEmpty()) {
        dialogs.Information("Baaaaddd name . :-(");
        return;
    }
    if (const QString problem = NameProblem(name); !problem.isEmpty()) {
        m_table.ShowIoError(IoError(problem.toStdString()), PlayerFiles(m_table.DataDir, name).Profile(),
                            "Choose a name without slashes, control characters or a leading dot, short "
                            "enough for a file name.");
        return;
    }
    const QString profile = PlayerFiles(m_table.DataDir, name).Profile();
    // Any entry of that name counts, a folder or a symbolic link (even a dangling one) too.
    if (const QFileInfo entry(profile); entry.exists() || entry.isSymLink()) {
        dialogs.Information("Sorry,that player already exists");
        return;
    }
    try {
        m_table.CreatePlayer(profile, name);
    } catch (const IoError& error) {
        m_table.ShowIoError(error, profile);
        return;
    }
    // The new player is not chosen yet: it is selected and confirmed like any other.
    ReadList();
    SetChoiceEnabled(false);
}

void TPlayers::Button3Click() {
    const QString entry = SelectedEntry();
    if (entry.isEmpty())
        return;
    const QString path = m_table.DataDir + entry;
    if (!m_table.services().dialogs->Confirm("Do you want to delete player " + path + " ?"))
        return;
    // A player another copy is playing stays: that copy would write it back at its end.
    // Otherwise every file of the player goes, the lock held throughout (in a folder
    // that takes no lock file, nothing can be deleted and the attempt is unlocked). A
    // file that cannot be deleted is not reported: its entry simply stays.
    if (const std::optional<PlayerLock::Taking> taken = LockPlayer(path);
        taken && *taken != PlayerLock::Taking::InUse)
        PlayerFiles::OfProfile(path).Delete(m_lock);
    // Whatever came of it, the list shows the folder as it is now (another copy, or a
    // folder turned read-only, may have changed it) and the buttons follow.
    ReadList();
    FileListBox1Click();
}

std::optional<PlayerLock::Taking> TPlayers::LockPlayer(const QString& profile) {
    try {
        const PlayerLock::Taking taken = m_lock.Take(profile);
        if (taken == PlayerLock::Taking::InUse)
            m_table.services().dialogs->Information(kInUse);
        return taken;
    } catch (const IoError& error) {
        // The lock file marks the player as playing; one the player may not open keeps
        // the profile out of reach until it is put right. Where no lock file is there
        // (its folder gone), the remedy fits what is wrong instead.
        const QString lock = PlayerLock::LockPath(profile);
        m_table.ShowIoError(
            error, lock,
            QFileInfo(lock).exists() || QFileInfo(lock).isSymLink()
                ? QStringLiteral("Quintrel marks a player as playing with this lock file. Give "
                                 "yourself the right to read and write it (or remove it while "
                                 "Quintrel is not running), or choose another player.")
                : QString());
    }
    return std::nullopt;
}
