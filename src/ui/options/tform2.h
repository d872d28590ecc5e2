// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TForm1;

// The Options dialog: the four switches and the music file, saved to the settings file
// and applied to the music by OK; Reset Player gives the current player a fresh
// profile. Neither Enter nor Escape is a shortcut to OK or Cancel; the close box acts
// as Cancel.
class TForm2 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm2(TForm1& table, QWidget* parent = nullptr);

    // Fills the controls from the table's switches and music file.
    void FormShow();
    // "...": picks the music file.
    void Button2Click();
    // OK: checks the music file, takes the values over, saves them, applies the music.
    void Button3Click();
    // Cancel: closes, changing nothing.
    void Button4Click();
    // Reset Player: a fresh profile for the current player; the dialog stays open.
    void Button1Click();

    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowPath(const QString& path);

    TForm1& m_table;
};
