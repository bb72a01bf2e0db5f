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
        return pickFromList(
            QStringLiteral("frmInpatientList"), QStringLiteral("Admitted Patients"),
            db().open(
                QStringLiteral("SELECT IDNum, LastName, FirstName FROM PATIENT_DATA..tbPatient WHERE (? <> 2 OR ") +
                    emptyDate(QStringLiteral("DCRDate")) +
                    QStringLiteral(") AND (LastName LIKE %1 OR IDNum LIKE %1) ORDER BY LastName, FirstName")
                        .arg(textKey()),
                {int(listOption), *like, *like}),
            QStringLiteral("IDNum"),
            {QStringLiteral("IDNum"), QStringLiteral("LastName"), QStringLiteral("FirstName")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbPatient"); }
};

}  // namespace tablora
