#pragma once
#include "app/PrintBuffers.h"

namespace tablora {

struct EntryLine;

// The charge-slip line of a posted entry line: its item, description,
// quantity and amount, the unit price the amount works out to, its dosage
// and nurse. The caller may word the description its own way.
ChargeLine postedChargeLine(const QString& owner, const QString& refNum, const QString& idNum, const EntryLine& posted);

}  // namespace tablora
