#include "ui/player/tplayers.h"

#include "ui/main/tform1.h"

TPlayers::TPlayers(TForm1& table, QWidget* parent) : QDialog(parent), m_table(table) {}
