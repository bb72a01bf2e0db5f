#pragma once
#include "database/Database.h"
#include "platform/PersonName.h"
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for doctors.
class DoctorService : public SuiteComponent {
public:
    // A doctor of that code exists; DoctorCode and DoctorName then describe him.
    bool Search(const QString& code) {
        DoctorCode.clear();
        DoctorName.clear();
        Recordset rs = db().open(
            QStringLiteral("SELECT doctorid, LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor "
                           "WHERE doctorid = %1")
                .arg(textKey()),
            {code.trimmed()});
        if (code.trimmed().isEmpty() || rs.eof()) return false;
        DoctorCode = rs.text(QStringLiteral("doctorid"));
        DoctorName = personName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                                rs.text(QStringLiteral("MiddleName")));
        return true;
    }
    QString DoctorCode;
    QString DoctorName;

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoDoctor"); }
};

}  // namespace tablora
