#pragma once
#include <QString>

namespace tablora {

// A person as the hospital lists one: "LAST, FIRST MIDDLE". Without first and
// middle names the last name stands alone, with no comma after it.
QString personName(const QString& last, const QString& first, const QString& middle = {});

}  // namespace tablora
