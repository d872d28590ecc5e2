#include "ui/double/tform3.h"

#include "ui/main/tform1.h"

TForm3::TForm3(TForm1& table, QWidget* parent) : QDialog(parent), m_table(table) {}
