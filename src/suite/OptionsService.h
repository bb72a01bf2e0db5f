#pragma once
#include "suite/SuiteComponent.h"

#include <QVariant>

namespace tablora {

// The suite's program options for the pharmacy: the ward-request list's
// refresh rate in minutes and the senior-citizen discount in percent.
class OptionsService : public SuiteComponent {
public:
    void GetOptions();
    void UpdateOptions(qint16& communicationTimer, qint16& seniorCitizenDiscount);
    QVariant CommunicationTimer() const { return m_timer; }
    QVariant SeniorCitizenDiscount() const { return m_discount; }

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbPharmaOptions"); }

private:
    QVariant m_timer = 0;
    QVariant m_discount = 0;
};

}  // namespace tablora
