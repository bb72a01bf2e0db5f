#pragma once
#include "database/Database.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for out-patient visits, to pick one.
class OutpatientPicker : public SuiteComponent {
public:
    // Lists the out-patient visits whose last name or id starts with the text;
    // the chosen id, or "" when the user cancels.
    QString ShowList(const QString& text) {
        const std::optional<QString> like = searchPrefixPattern(text);
        if (!like) return {};
        return pickFromList(
            QStringLiteral("frmOutpatientList"), QStringLiteral("Out-Patients"),
            db().open(QStringLiteral("SELECT IDNum, LastName, FirstName FROM PATIENT_DATA..tbOutPatient "
                                     "WHERE (LastName LIKE %1 OR IDNum LIKE %1) ORDER BY LastName, FirstName")
                          .arg(textKey()),
                      {*like, *like}),
            QStringLiteral("IDNum"),
            {QStringLiteral("IDNum"), QStringLiteral("LastName"), QStringLiteral("FirstName")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbOutPatient"); }
};

}  // namespace tablora
