#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for a patient's charge slips, to pick one.
class ChargeSlipPicker : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvStockCard"); }
};

}  // namespace tablora
