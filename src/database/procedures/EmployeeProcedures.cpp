#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/SearchText.h"

namespace tablora {

void registerEmployeeProcedures(ProcedureRegistry& registry) {
    // Patients whose own account is an employee account (advances, employee or
    // fringe benefit), by the start of the last name or of the hospital number:
    // one more than the list shows, so that it can tell it was cut.
    registry.add(
        {QStringLiteral("Pharma_CompanySearchEmp"),
         {{QStringLiteral("@Search"), ParamType::Text, 50}},
         [](Database& db, const ProcArgs& a) {
             const QString like = searchPrefixPattern(a.text(QStringLiteral("Search"))).value_or(QString());
             return db.open(
                 QStringLiteral("SELECT TOP 201 m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.AccountNum "
                                "FROM PATIENT_DATA..tbMaster m "
                                "JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = m.AccountNum "
                                "WHERE c.Class IN ('S', 'Y', 'FB') AND (m.LastName LIKE ? OR m.HospNum LIKE ?) "
                                "ORDER BY m.LastName, m.FirstName"),
                 {like, like});
         }});
}

}  // namespace tablora
