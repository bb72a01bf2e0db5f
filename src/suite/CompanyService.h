#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for companies and charge accounts.
class CompanyService : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoCompany"); }
};

}  // namespace tablora
