// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QDialog>

class ClickImage;
class QLabel;
class QTimer;

class TForm1;

// The oval About window. It doubles as the start-up splash: the first showing made
// while the splash switch is on closes itself after two seconds; every other showing
// stays until the picture is clicked.
class TForm4 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm4(TForm1& table, QWidget* parent = nullptr);

    // 1 from creation until the timer has fired once, then 0.
    int Tag = 0;

    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void Image1Click();
    void Label2Click();
    void Label3Click();

    ClickImage* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    ClickImage* Label2 = nullptr;
    ClickImage* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QTimer* Timer1 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TForm1& m_table;
};
