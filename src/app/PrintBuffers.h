#pragma once
#include <QString>

namespace tablora {

// One line of a charge slip or assessment slip, as the charge-print buffer
// holds it. The owner is the user code, the workstation id or the user read
// back from a posted line; the buffer is shared by every workstation.
struct ChargeLine {
    QString owner;
    QString refNum;
    QString description;
    QString quantity;  // text as the grid shows it; bound as its number, 0 when none
    double amount = 0;
    QString idNum;
    QString itemId;
    double unitPrice = 0;
    double discount = 0;
    QString discountType;
    QString dosage;
    QString nurse;
    QString scNumber;
    double discountPercentage = 0;
    bool vatExempt = false;
    qint16 mdrp = 0;  // 1 marks an MDRP item
    QString scPwdId;
    QString s2Id;
    double taxableAmount = 0;
    double vatAmount = 0;
    double origUnitPrice = 0;
    double netAmount = 0;
};

// The print buffers a slip is filled in and printed from.
inline const QString kChargePrintBuffer = QStringLiteral("tbPharmaChargePrint");
inline const QString kCMPrintBuffer = QStringLiteral("tbPharmaCMPrint");
// Called before the unit of work that fills the buffer: where the files take no write (an archive, a folder
// only read) the slip is filled in and printed from the connection's own copy of it, and the files stay as
// they were; elsewhere nothing changes.
void UseOwnPrintBuffer(const QString& buffer);

// Empties the owner's buffer rows of a patient and reference number (the
// preview buffer with the dump flag). An error is reported and ends the program.
void ClearChargePrint(const QString& owner, const QString& idNum, const QString& refNum, bool dump = false);
// Adds one charge-print row; marks the owner's rows of the reference and item
// as MDRP, SC/PWD or S2 when the line says so.
void AppendCharge(const ChargeLine& line);
// Adds one preview row (the first thirteen values of the line).
void AppendChargeDump(const ChargeLine& line);

// The owner a row of the credit-memo or cash print buffer is written, erased and read under:
// their procedures keep 10 characters of it, so a longer name (a workstation's) stands as its
// first two characters and eight of its digest, which two workstations of one prefix do not share.
QString shortBufferOwner(const QString& owner);

// Credit-memo buffer, under `shortBufferOwner` of the owner given.
void EraseCMPrint(const QString& owner, const QString& idNum, const QString& refNum);
void AppendCM(const QString& owner, const QString& refNum, const QString& description, double quantity, double amount,
              const QString& chargeSlip, qint16 quantityIssued, const QString& idNum);

// Empties the cash print buffer of a workstation, under `shortBufferOwner` of the owner given.
void DeleteCashPrint(const QString& owner);

// Whether a table of the default database has the column. An error is reported and ends the program.
bool ColumnExists(const QString& table, const QString& column);

}  // namespace tablora
