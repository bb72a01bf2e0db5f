#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for drugs: search, stock and prices, counters, pending requests, stock-card lines.
class DrugService : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvMaster"); }
};

}  // namespace tablora
