// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QDialog>

class Dialogs;
class QPushButton;
class QTextBrowser;
class Shell;

// The help page in a window of the game's own, for a desktop that has no program to
// show it: the page rendered as it is, and a Close button. One window per table; it
// stays open beside the game until closed.
class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent);
    // Shows the page over the parent window. False, and nothing shown, when the page
    // cannot be read.
    bool ShowPage(const QString& path);

    QTextBrowser* Browser = nullptr;
    QPushButton* CloseButton = nullptr;
};

// Opens the help page through the desktop; where the desktop cannot, shows it in the
// parent's help window. A page that cannot be read is not shown at all.
void OpenHelpPage(Shell& shell, const QString& path, QWidget* parent);

// Opens a link through the desktop; where the desktop cannot, shows `address` in an
// information box, from which the player can copy it.
void OpenLink(Shell& shell, Dialogs& dialogs, const QString& target, const QString& address);
