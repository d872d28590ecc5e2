// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/aboutpas/tform4.h"

#include "ui/helpwindow.h"
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QRegion>
#include <QShowEvent>
#include <QTimer>

namespace {

const QString kCredit = QStringLiteral("Made by the Quintrel team");
const QString kEmail = QStringLiteral("quintrel@example.org");
const QString kWeb = QStringLiteral("www.example.org/quintrel");

// The label texts are white on their own black background, in the window's serif.
void StyleLabel(QLabel* label, bool bold, bool underline) {
    QFont font = PixelFont("Times New Roman", 13, bold);
    font.setUnderline(underline);
    label->setFont(font);
    PaintBackground(label, Qt::black);
    SetTextColour(label, Qt::white);
}

template <typename Label>
Label* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* label = new Label(text, parent);
    label->setObjectName(name);
    label->move(at);
    return label;
}

} // namespace

TForm4::TForm4(TForm1& table, QWidget* parent) : QDialog(parent), m_table(table) {
    setObjectName("Form4");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle("About Quintrel");
    setFixedSize(450, 270);
    PaintBackground(this, Qt::black);

    Image1 = new ClickImage(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(64, 40, 180, 194);
    // The picture is read at the first showing (see showEvent).
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &ClickImage::clicked, this, &TForm4::Image1Click);

    Label1 = MakeLabel<QLabel>(this, "Label1", kCredit, {232, 96});
    StyleLabel(Label1, true, false);
    Label2 = MakeLabel<ClickImage>(this, "Label2", kEmail, {240, 120});
    StyleLabel(Label2, false, true);
    Label2->setCursor(Qt::PointingHandCursor);
    connect(Label2, &ClickImage::clicked, this, &TForm4::Label2Click);
    Label3 = MakeLabel<ClickImage>(this, "Label3", kWeb, {224, 144});
    StyleLabel(Label3, false, true);
    Label3->setCursor(Qt::PointingHandCursor);
    connect(Label3, &ClickImage::clicked, this, &TForm4::Label3Click);
    Label4 = MakeLabel<QLabel>(this, "Label4", QStringLiteral("Ver 1.0"), {280, 168});
    StyleLabel(Label4, true, false);
    // The labels reach over the picture's right edge and are drawn above it. Never resized,
    // each takes the size of its text as the window is first shown, not as the program
    // starts, where only a splash needs them measured.
    for (QLabel* label : {Label1, static_cast<QLabel*>(Label2), static_cast<QLabel*>(Label3), Label4})
        label->raise();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &TForm4::Timer1Timer);

    FormCreate();
}

void TForm4::FormCreate() {
    // The oval reaches one pixel past each edge, so the ellipse touches the sides.
    setMask(QRegion(-1, -1, width() + 2, height() + 2, QRegion::Ellipse));
    update();
    Tag = 1;
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The picture is decoded when the window is first shown, not as the program starts,
    // where only a splash needs it. The icon engine picks about@2x.png on a screen with
    // a pixel ratio of 2.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(QIcon(":/images/about.png").pixmap(QSize(180, 194), devicePixelRatioF()));
    CentreOnScreen(this);
    FormShow();
}

void TForm4::FormShow() {
    // Only showings before the timer has fired once can be the self-closing splash.
    if (Tag == 1 && m_table.SplashOn && !Timer1->isActive())
        Timer1->start();
}

void TForm4::Timer1Timer() {
    // Fires once even when the picture was clicked first, unseen then.
    close();
    Tag = 0;
    Timer1->stop();
}

void TForm4::Image1Click() {
    close();
}

void TForm4::Label2Click() {
    OpenLink(*m_table.services().shell, *m_table.services().dialogs, "mailto:" + kEmail, kEmail);
}

void TForm4::Label3Click() {
    // The address is shown without a scheme; the shell needs one to treat it as a web link.
    const QString target = kWeb.contains("://") ? kWeb : "https://" + kWeb;
    OpenLink(*m_table.services().shell, *m_table.services().dialogs, target, kWeb);
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    // The picture is the window's only way out: Escape does not close it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
