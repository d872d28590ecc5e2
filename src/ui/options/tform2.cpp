#include "ui/options/tform2.h"

#include "ui/main/tform1.h"

TForm2::TForm2(TForm1& table, QWidget* parent) : QDialog(parent), m_table(table) {}
