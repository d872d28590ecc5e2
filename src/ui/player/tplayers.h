// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "store/playerlock.h"

#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;

class TForm1;

// The player chooser, shown once as the program starts: lists the profiles ("*.qnt")
// in the data folder and lets the player choose, create or delete one. Only a
// profile read successfully ends it with Accepted; there is no Cancel button, but
// Escape, Alt+F4 and a close request from the system end it with Rejected (and the
// program with it), so that a folder where nothing works never traps the player.
class TPlayers : public QDialog {
    Q_OBJECT
  public:
    explicit TPlayers(TForm1& table, QWidget* parent = nullptr);

    void FormShow();
    void FileListBox1Click();
    // OK, also run by a double-click on the list: reads the selected profile.
    void Button1Click();
    // New: asks for a name and creates a fresh profile of that name.
    void Button2Click();
    // Delete: removes the selected profile after a confirmation.
    void Button3Click();

    QListWidget* FileListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Lists the profiles afresh; nothing is selected afterwards.
    void ReadList();
    void SetChoiceEnabled(bool enabled);
    QString SelectedEntry() const;
    // Takes the lock of a profile in the data folder, telling the player when another
    // copy of the game plays it (InUse); nothing, with the reason shown, when the lock
    // file is no file the game can use. Unmarked where the folder takes no lock file.
    std::optional<PlayerLock::Taking> LockPlayer(const QString& profile);

    TForm1& m_table;
    // The chosen player's lock; the chooser lives as long as the program, and so the
    // lock holds until the profile has been written at closing.
    PlayerLock m_lock;
    // The player was told that a read-only folder leaves the player unmarked.
    bool m_toldUnmarked = false;
};
