#pragma once
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for admitted patients, to pick one.
class InpatientPicker : public SuiteComponent {
public:
    // Lists the admitted patients whose last name or id starts with the text;
    // list option 2 keeps those not yet discharged; the chosen id, or "" when
    // the user cancels.
    QString ShowList(const QString& text, qint16 listOption) {
        const std::optional<QString> like = searchPrefixPattern(text);
        if (!like) return {};
        return pickFromList(QStringLiteral("frmInpatientList"), QStringLiteral("Admitted Patients"),
                            Patients(*like, listOption), QStringLiteral("IDNum"),
                            {QStringLiteral("IDNum"), QStringLiteral("LastName"), QStringLiteral("FirstName")});
    }

    // The rows the list shows: the admissions whose last name or id is like the pattern, by name. Those not
    // yet discharged are read by the discharge date's index, not picked out of every admission.
    Recordset Patients(const QString& like, qint16 listOption) const {
        const QString notDischarged = listOption == 2 ? emptyDate(QStringLiteral("DCRDate")) + QStringLiteral(" AND ")
                                                      : QString();
        return db().open(QStringLiteral("SELECT IDNum, LastName, FirstName FROM PATIENT_DATA..tbPatient WHERE %1"
                                        "(LastName LIKE %2 OR IDNum LIKE %2) ORDER BY LastName, FirstName")
                             .arg(notDischarged, textKey()),
                         {like, like});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbPatient"); }
};

}  // namespace tablora
