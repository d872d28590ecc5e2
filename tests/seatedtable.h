// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The real table on the offscreen platform, in a scratch game folder, with the fakes of
// every platform service and Ann seated at it: what the window tests start from. A test's
// own fixture derives from it and adds its windows between the steps, in the order the
// game takes them: Start, Seat, form->FormShow(), WaitActive.
#include "deadline.h"
#include "fakes.h"

#include "ui/main/tform1.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <memory>

struct SeatedTable {
    QTemporaryDir dir;
    FakeServices fakes;
    std::unique_ptr<TForm1> form;

    SeatedTable() = default;
    SeatedTable(const SeatedTable&) = delete;
    SeatedTable& operator=(const SeatedTable&) = delete;
    // The windows a test adds go first (the members of the derived fixture), the table last.
    ~SeatedTable() { form.reset(); }

    // The table made and started from what the folder holds by then.
    void Start() {
        form = std::make_unique<TForm1>(fakes.services(), dir.path() + "/");
        if (!form->FormCreate())
            qFatal("the table did not start");
    }
    // Ann at the table with that cash and those loans; her profile is file, by default
    // Ann.qnt in the folder (left as it is: the table writes it when it saves).
    void Seat(std::int32_t cash, std::int32_t loans = 0, const QString& file = QString()) {
        form->PlayerName = "Ann";
        form->PlayerFile = file.isEmpty() ? dir.path() + "/Ann.qnt" : file;
        form->Model().LoadPlayer(cash, loans);
    }
    // Once the table is shown: it has the keyboard (its keys reach its actions), and the
    // boxes asked while it started are forgotten.
    void WaitActive() {
        if (!QTest::qWaitForWindowActive(form.get(), kDeadlineMs))
            qFatal("the table is not active");
        fakes.dialogs.boxes.clear();
    }

    // A deal of those cards (the generator's next draw) at that bet.
    void Deal(const QString& cards, int bet = 250) {
        form->Edit1->setText(QString::number(bet));
        fakes.random.Queue(cards);
        form->SpeedButton1Click();
    }
    // A right click on a part of the table: the menu it opened, if any.
    QMenu* RightClick(QWidget* on) const {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), on->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(on, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // A menu's entries, each with its key ("Strategy chart F7").
    static QStringList Entries(const QMenu* menu) {
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << action->text() + " " + action->shortcut().toString();
        return entries;
    }
};
