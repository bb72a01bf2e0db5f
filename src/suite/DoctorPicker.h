#pragma once
#include "database/Database.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for doctors, to pick one.
class DoctorPicker : public SuiteComponent {
public:
    // Doctors whose code or last name starts with the text; the chosen code, or "" when cancelled.
    QString ShowList(const QString& text) {
        if (!searchPrefixPattern(text)) return {};
        const PickSearch list{
            text, [this](const QString& like, int maxRows) {
                return db().open(QStringLiteral("SELECT TOP %1 doctorid, LastName, FirstName FROM "
                                                "BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = 'A' AND "
                                                "(doctorid LIKE %2 OR LastName LIKE %2) ORDER BY LastName, FirstName")
                                     .arg(maxRows)
                                     .arg(textKey()),
                                 {like, like});
            }};
        return pickFromList(QStringLiteral("frmDoctorList"), QStringLiteral("Doctors"), list,
                            QStringLiteral("doctorid"),
                            {QStringLiteral("doctorid"), QStringLiteral("LastName"), QStringLiteral("FirstName")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoDoctor"); }
};

}  // namespace tablora
