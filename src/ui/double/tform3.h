// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QDialog>

class BevelPanel;
class QLabel;
class QPushButton;

class TForm1;

// The double-up: five random cards flip in quick succession and the last one decides.
// A value of 9 or more (the ace counts 14) doubles the table's Win, anything lower
// loses it. Each showing allows exactly one gamble, and the window cannot be closed
// before it has been played.
class TForm3 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm3(TForm1& table, QWidget* parent = nullptr);

    // 0 while this showing's gamble has not been started, 1 once Start was pressed.
    int Tag = 0;

    void FormShow();
    void Button1Click();
    void Button3Click();
    // True when the window may close: only once the gamble has been started.
    bool FormCloseQuery() const { return Tag != 0; }

    // Every way of ending the dialog (Close, the system's close) passes here.
    void done(int result) override;

    BevelPanel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowCard(int code);

    TForm1& m_table;
    // True while the cards are flipping; a close asked meanwhile waits for the outcome.
    bool m_flipping = false;
    bool m_closePending = false;
};
