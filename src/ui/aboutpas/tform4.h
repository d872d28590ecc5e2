#pragma once
#include <QDialog>

class TForm1;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(TForm1& table, QWidget* parent = nullptr);

private:
    TForm1& m_table;
};
