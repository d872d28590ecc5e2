#pragma once
#include <QDialog>

class TForm1;

class TPlayers : public QDialog {
    Q_OBJECT
public:
    explicit TPlayers(TForm1& table, QWidget* parent = nullptr);

private:
    TForm1& m_table;
};
