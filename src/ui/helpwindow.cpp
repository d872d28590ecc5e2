// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/helpwindow.h"

#include "ui/platform.h"
#include "ui/widgets.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Shows a help page or a link through the desktop and falls back on the game's own windows when
// the shell reports failure. The fallback runs in the callback given to Shell::Open, so what it
// uses must still be there then. The help window is made on first need, found again by its object
// name and reused.
HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("HelpWindow");
    setWindowTitle("Quintrel help");
    setModal(false);
    Browser = new QTextBrowser(this);
    Browser->setObjectName("Browser");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    CloseButton = buttons->button(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Browser);
    layout->addWidget(buttons);
    resize(640, 480);
    // The keyboard goes back to the table, also where no window manager hands it back.
    connect(this, &QDialog::finished, this, [this] {
        if (parentWidget() && parentWidget()->isVisible())
            parentWidget()->activateWindow();
    });
}

bool HelpWindow::ShowPage(const QString& path) {
    const QFileInfo page(path);
    // Checked before anything changes, so a failed call leaves an open window and its page as they
    // were.
    if (!page.isFile() || !page.isReadable())
        return false;
    Browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    if (!Browser->documentTitle().isEmpty())
        setWindowTitle(Browser->documentTitle());
    // A window already open keeps the place the player gave it; only a hidden one is centred.
    if (!isVisible()) {
        show();
        CentreOnScreen(this);
    }
    raise();
    activateWindow();
    return true;
}

void OpenHelpPage(Shell& shell, const QString& path, QWidget* parent) {
    // Becomes null if the parent is destroyed before the shell answers, and the callback then does
    // nothing.
    const QPointer<QWidget> owner(parent);
    shell.Open(path, [owner, path](bool opened) {
        if (opened || !owner)
            return;
        // The name must match the one set in the constructor, or each failure would add another
        // window.
        auto* window = owner->findChild<HelpWindow*>("HelpWindow", Qt::FindDirectChildrenOnly);
        if (!window)
            window = new HelpWindow(owner);
        window->ShowPage(path);
    });
}

void OpenLink(Shell& shell, Dialogs& dialogs, const QString& target, const QString& address) {
    // The callback keeps only this pointer, so the dialogs object must outlive it.
    Dialogs* boxes = &dialogs;
    shell.Open(target, [boxes, address](bool opened) {
        if (!opened)
            boxes->Information(address);
    });
}
