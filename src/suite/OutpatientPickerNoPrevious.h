#pragma once
#include "database/Database.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for out-patients, to pick one: a registered visit,
// or a patient of the hospital records who has no visit yet.
class OutpatientPickerNoPrevious : public SuiteComponent {
public:
    // Visits and record patients whose id or last name starts with the text;
    // the chosen visit number or hospital number, or "" when cancelled.
    QString ShowList(const QString& text) {
        MasterOrRegistered = false;
        const std::optional<QString> like = searchPrefixPattern(text.trimmed());
        if (!like) return {};
        const QString chosen = pickFromList(
            QStringLiteral("frmOutpatientList"), QStringLiteral("Out-Patients"),
            db().open(QStringLiteral("SELECT TOP 200 v.IDNum AS ID, 'VISIT' AS Kind, m.LastName, m.FirstName "
                                     "FROM PATIENT_DATA..tbOutPatient v JOIN PATIENT_DATA..tbMaster m ON m.HospNum = v.HospNum "
                                     "WHERE v.IDNum LIKE ? OR m.LastName LIKE ? "
                                     "UNION ALL SELECT m.HospNum, 'RECORDS', m.LastName, m.FirstName "
                                     "FROM PATIENT_DATA..tbMaster m WHERE m.HospNum LIKE ? OR m.LastName LIKE ? "
                                     "ORDER BY 3, 4, 2 DESC"),
                      {*like, *like, *like, *like}),
            QStringLiteral("ID"),
            {QStringLiteral("ID"), QStringLiteral("Kind"), QStringLiteral("LastName"), QStringLiteral("FirstName")});
        MasterOrRegistered =
            !chosen.isEmpty() &&
            db().open(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?"), {chosen}).eof();
        return chosen;
    }
    // The last pick was a patient of the hospital records, not a registered visit.
    bool MasterOrRegistered = false;

protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbOutPatient"); }
};

}  // namespace tablora
