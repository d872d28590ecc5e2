// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/options/tform2.h"

#include "store/settingsfile.h"
#include "store/textfile.h"
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TForm2::TForm2(TForm1& table, QWidget* parent) : QDialog(parent), m_table(table) {
    setObjectName("Form2");
    // A dialog frame: a title and a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle("Options");
    // Laid out in pixels, whatever the screen's font size.
    setFixedSize(349, 135);
    PaintBackground(this, Qt::black);
    setFont(PixelFont("Times New Roman", 17));

    const auto makeCheckBox = [this](const char* name, const char* caption, int left, int top) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        box->setGeometry(left, top, 97, 17);
        SetTextColour(box, Qt::white);
        return box;
    };
    const auto makeButton = [this](const char* name, const char* caption, QRect geometry,
                                   void (TForm2::*handler)()) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setGeometry(geometry);
        // No button is the dialog's default: Enter presses only the button that has the focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };

    CheckBox1 = makeCheckBox("CheckBox1", "Music", 8, 16);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(104, 8, 193, 27);
    Edit1->setReadOnly(true);
    Button2 = makeButton("Button2", "...", QRect(296, 8, 33, 33), &TForm2::Button2Click);
    CheckBox2 = makeCheckBox("CheckBox2", "Sound", 8, 64);
    CheckBox3 = makeCheckBox("CheckBox3", "Splash", 120, 64);
    CheckBox4 = makeCheckBox("CheckBox4", "Alt.Cards", 232, 64);
    Button3 = makeButton("Button3", "&OK", QRect(16, 96, 89, 25), &TForm2::Button3Click);
    Button1 = makeButton("Button1", "Reset &Player", QRect(112, 96, 129, 25), &TForm2::Button1Click);
    Button4 = makeButton("Button4", "&Cancel", QRect(248, 96, 89, 25), &TForm2::Button4Click);

    QWidget* const order[] = {CheckBox1, CheckBox2, CheckBox3, Edit1,  Button2,
                              CheckBox4, Button3,   Button4,   Button1};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CentreOnScreen(this);
    FormShow();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Escape is no shortcut to any button, and Enter presses only a focused button.
    if (!PressFocusedButtonOnly(this, event))
        QDialog::keyPressEvent(event);
}

void TForm2::ShowPath(const QString& path) {
    Edit1->setText(path);
    // A long path shows from its beginning, and whole when the pointer rests on it.
    Edit1->setCursorPosition(0);
    Edit1->setToolTip(path);
}

void TForm2::FormShow() {
    CheckBox1->setChecked(m_table.MusicOn);
    CheckBox2->setChecked(m_table.SoundOn);
    CheckBox3->setChecked(m_table.SplashOn);
    CheckBox4->setChecked(m_table.AltCards);
    ShowPath(m_table.MidiFile);
    CheckBox1->setFocus();
}

void TForm2::Button2Click() {
    // The file may lie in any folder and need not exist yet; OK checks it.
    const std::optional<QString> chosen =
        m_table.services().dialogs->OpenFile(this, m_table.ProgramDir, "MIDI files (*.mid)");
    if (chosen)
        ShowPath(*chosen);
}

void TForm2::Button3Click() {
    // An empty path or a folder is no music file either.
    if (CheckBox1->isChecked() && !QFileInfo(Edit1->text()).isFile()) {
        m_table.services().dialogs->Information("Bad MIDI file");
        return;
    }
    try {
        m_table.ApplySettings({CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked(),
                               CheckBox4->isChecked(), Edit1->text()});
    } catch (const IoError& error) {
        // The new values stay in force for this run; the music is left as it is.
        m_table.ShowIoError(error, m_table.DataDir + "Quintrel.ini");
        return;
    }
    accept();
}

void TForm2::Button4Click() {
    reject();
}

void TForm2::Button1Click() {
    // A hand-made profile's name may be of any length; the box shows a bounded part.
    if (!m_table.services().dialogs->Confirm("Do you want to clear " + BoundedText(m_table.PlayerName) +
                                             " ?"))
        return;
    m_table.ResetPlayer();
}
