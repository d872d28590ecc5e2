#include "ui/aboutpas/tform4.h"

#include "ui/main/tform1.h"

TForm4::TForm4(TForm1& table, QWidget* parent) : QDialog(parent), m_table(table) {}
