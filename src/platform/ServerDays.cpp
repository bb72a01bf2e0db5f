#include "platform/ServerDays.h"

namespace tablora {

QDate firstServerDay() { return {1753, 1, 1}; }

QDate lastServerDay() { return {9999, 12, 31}; }

bool serverKeeps(const QDate& day) { return day >= firstServerDay() && day <= lastServerDay(); }

}  // namespace tablora
