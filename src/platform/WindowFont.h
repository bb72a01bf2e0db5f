#pragma once
#include <QFont>

namespace tablora {

// The windows' font: Segoe UI at 9 points, a sans-serif where it is missing.
QFont windowFont();

}  // namespace tablora
