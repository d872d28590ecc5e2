// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/double/tform3.h"

#include "rules/cards.h"
#include "ui/main/tform1.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Runs one double-up gamble per showing of the dialog. Each fresh show resets the state, so Start
// is open and Close is shut. Start turns the cards, hands the last one to the table's model and
// writes the outcome. Closing goes through done(), which refuses before Start and postpones during
// the flip. Tag and m_flipping carry that state between the handlers, which can run inside one
// another because the flip loop processes events.
constexpr int kFlips = 5;

} // namespace

TForm3::TForm3(TForm1& table, QWidget* parent) : QDialog(parent), m_table(table) {
    setObjectName("Form3");
    // A title bar without any buttons: the only ways out are the window's own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle("Get 9 or bigger!!!!!");
    setFixedSize(283, 258);
    PaintBackground(this, Qt::black);
    SetTextColour(this, Qt::white);

    Panel1 = new BevelPanel(Qt::black, BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Lowered, 8, this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, 283, 258);

    const QFont font = PixelFont("Times New Roman", 17);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName("Label1");
    Label1->setFont(font);
    Label1->move(32, 24);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setGeometry(104, 56, 71, 96);

    Label2 = new QLabel(Panel1);
    Label2->setObjectName("Label2");
    Label2->setFont(font);
    Label2->move(32, 160);

    Button1 = new QPushButton("&Start", Panel1);
    Button1->setObjectName("Button1");
    Button1->setGeometry(64, 192, 75, 41);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

    Button3 = new QPushButton("&Close", Panel1);
    Button3->setObjectName("Button3");
    Button3->setGeometry(144, 192, 75, 41);
    connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising.
    // Resetting there would reopen a gamble already played.
    if (event->spontaneous())
        return;
    CentreOnScreen(this);
    FormShow();
}

void TForm3::FormShow() {
    Button1->setEnabled(true);
    // Tag at 0 makes FormCloseQuery() refuse, so done() ignores every close until Start is
    // pressed.
    Tag = 0;
    Button3->setEnabled(false);
    m_flipping = false;
    m_closePending = false;
    SetLabelText(Label1, QString("Double up: %1 $").arg(m_table.Win()));
    SetLabelText(Label2, "You get...");
    ShowCard(m_table.AltCards ? kAltBackCard : kBackCard);
    Button1->setFocus();
}

void TForm3::ShowCard(int code) {
    Image1->setPixmap(m_table.CardPicture(code));
    // The label follows the picture's logical size: 142x192 pixels at a ratio of 2 gives 71x96. A
    // null picture leaves the size as it was.
    if (!Image1->pixmap().isNull())
        Image1->resize(Image1->pixmap().deviceIndependentSize().toSize());
}

void TForm3::Button1Click() {
    // Tag stays 1 after the outcome, so a second call does nothing until the next showing resets
    // it.
    if (Tag != 0 || m_flipping)
        return;
    Button1->setEnabled(false);
    Button3->setEnabled(true);
    Tag = 1;

    // Five independent cards; the first four are only the flip, the fifth decides.
    m_flipping = true;
    int code = 0;
    for (int flip = 0; flip < kFlips; ++flip) {
        code = m_table.RandomCard();
        ShowCard(code);
        m_table.PlaySoundEffect("card");
        // Paints the card just set, and may also deliver a click on Close, which done() then only
        // notes.
        QCoreApplication::processEvents();
        m_table.Pause(0.1);
    }
    // The model settles the gamble before Win() is read, so the label shows the amount after it.
    if (m_table.Model().PlayDoubleUp(code)) {
        m_table.PlaySoundEffect("data");
        SetLabelText(Label2, QString("You get...%1 $").arg(m_table.Win()));
    } else {
        m_table.PlaySoundEffect("ouch");
        SetLabelText(Label2, "You get...0$");
    }
    m_flipping = false;

    // A close asked while the cards were flipping takes effect now that the outcome stands.
    if (m_closePending) {
        m_closePending = false;
        QDialog::done(QDialog::Rejected);
    }
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    // Escape closes no window of the game: here Close is the way out once Start was pressed.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm3::Button3Click() {
    close();
}

void TForm3::done(int result) {
    if (!FormCloseQuery())
        return;
    // Ending here would close the dialog with the outcome unsettled. The result passed in is
    // dropped: a postponed close ends as Rejected.
    if (m_flipping) {
        m_closePending = true;
        return;
    }
    QDialog::done(result);
}
