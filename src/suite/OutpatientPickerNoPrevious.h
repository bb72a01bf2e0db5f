#pragma once
#include "database/Database.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for today's out-patient visits, to pick one; it also
// offers the patients of the master file who have no visit.
class OutpatientPickerNoPrevious : public SuiteComponent {
public:
    // The chosen visit number or hospital number; "" when the user cancels.
    QString ShowList(const QString& text) {
        const std::optional<QString> like = searchPrefixPattern(text);
        if (!like) return {};
        const QString today = db().serverNow().date().toString(Qt::ISODate);
        QString id = pickFromList(
            QStringLiteral("frmOutpatientListNoPrevious"), QStringLiteral("Out-Patients"),
            db().open(
                QStringLiteral("SELECT IDNum, LastName, FirstName, 'Visit' AS Kind FROM PATIENT_DATA..tbOutPatient "
                               "WHERE CONVERT(VARCHAR(10), AdmDate, 120) = ? AND (LastName LIKE %1 OR IDNum LIKE %1) "
                               "UNION ALL SELECT HospNum, LastName, FirstName, 'Master file' FROM "
                               "PATIENT_DATA..tbMaster WHERE LastName LIKE %1 OR HospNum LIKE %1 "
                               "ORDER BY 2, 3")
                    .arg(textKey()),
                {today, *like, *like, *like, *like}),
            QStringLiteral("IDNum"),
            {QStringLiteral("IDNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("Kind")});
        MasterOrRegistered = !id.isEmpty() &&
                             db().scalar(
                                     QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbOutPatient WHERE IDNum = %1")
                                         .arg(textKey()),
                                     {id})
                                     .toInt() == 0;
        return id;
    }
    // The last choice was a master-file patient (a hospital number), not a visit.
    bool MasterOrRegistered = false;

protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbOutPatient"); }
};

}  // namespace tablora
