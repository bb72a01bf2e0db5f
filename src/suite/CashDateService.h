#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for the cash report date.
class CashDateService : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("BILLING..tbCashAssessment"); }
};

}  // namespace tablora
