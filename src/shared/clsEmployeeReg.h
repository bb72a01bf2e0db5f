#pragma once
#include <QString>
#include <QVariant>

namespace tablora {

// Registers an employee as a new out-patient visit charged to a company
// account ("<digits>B"), and checks an account's company class.
class clsEmployeeReg {
public:
    // The visit number of this record's last registration.
    QString OPD_ID;

    // Takes the visit number (the series' next unused one) and records the
    // visit in one transaction; false when no number could be given (told).
    bool SaveData(const QString& hospitalNumber, const QString& accountNumber, const QString& plan);
    bool GetNewOPDID();
    static QString ToString(const QVariant& value);
    bool isValidAccount(const QString& accountNumber, const QString& companyClass);

private:
    QString takeVisitNumber();
    double m_newOpdId = 0;
};

}  // namespace tablora
