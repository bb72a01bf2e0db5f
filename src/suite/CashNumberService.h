#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for cash-sale numbering.
class CashNumberService : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("BILLING..tbCashAssessment"); }
};

}  // namespace tablora
