#include "suite/OptionsService.h"
#include "database/Database.h"

namespace tablora {

// The options are read on the session's connection even when the series of
// connections stopped before this component.
void OptionsService::GetOptions() {
    Recordset rs = sessionDb().open(
        QStringLiteral("SELECT TOP 1 isnull(CommunicationTimer, 0) AS CommunicationTimer, "
                       "isnull(SeniorCitizenDiscount, 0) AS SeniorCitizenDiscount FROM tbPharmaOptions"));
    m_timer = rs.eof() ? QVariant(0) : rs.value(QStringLiteral("CommunicationTimer"));
    m_discount = rs.eof() ? QVariant(0) : rs.value(QStringLiteral("SeniorCitizenDiscount"));
}

void OptionsService::UpdateOptions(qint16& communicationTimer, qint16& seniorCitizenDiscount) {
    UnitOfWork work(sessionDb());
    if (sessionDb().execute(
            QStringLiteral("UPDATE tbPharmaOptions SET CommunicationTimer = ?, SeniorCitizenDiscount = ?"),
            {int(communicationTimer), int(seniorCitizenDiscount)}) == 0)
        sessionDb().execute(
            QStringLiteral("INSERT INTO tbPharmaOptions (CommunicationTimer, SeniorCitizenDiscount) VALUES (?, ?)"),
            {int(communicationTimer), int(seniorCitizenDiscount)});
    work.commit();
    m_timer = int(communicationTimer);
    m_discount = int(seniorCitizenDiscount);
}

}  // namespace tablora
