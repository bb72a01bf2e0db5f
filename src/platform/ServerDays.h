#pragma once
#include <QDate>

namespace tablora {

// The days the hospital's server keeps in a DATETIME column: 01/01/1753 to
// 12/31/9999. A date box takes no other, and the program sends no other.
QDate firstServerDay();
QDate lastServerDay();
bool serverKeeps(const QDate& day);

}  // namespace tablora
