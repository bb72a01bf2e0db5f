/*
 * Sums and discounts the rows of a posted-medicines grid, and reads and writes the senior-citizen
 * and patients'-medicine values of the patient tables. The grid functions work on cell text:
 * readPostedAmount parses a figure and formatPostedAmount writes it back, so a change to the mask
 * must stay readable by the parser. In the database functions the ids are trimmed and bound as
 * parameters; the table name is picked from two literals by the outPatient flag.
 */
#include "posting/PostedListLogic.h"
#include "app/PriceLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"

namespace tablora {

namespace {
const int kItemCol = 4, kKindCol = 5, kAmountCol = 7, kGrossCol = 13;

// Trimmed and in capitals, so "Issued" and "ISSUED " compare alike.
QString kindOf(const FlexGrid& grid, int row) { return grid.TextMatrix(row, kKindCol).trimmed().toUpper(); }
}  // namespace

QString formatPostedAmount(double value) { return formatNumber(value, QStringLiteral("###,###,##0.00")); }

// remove() works in place, so the text is copied first; "1,234.50" reads as 1234.5.
double readPostedAmount(const QString& text) { return leadingNumber(QString(text).remove(u',')); }

PostedTotals SumPostedRows(const FlexGrid& grid, bool outPatient) {
    PostedTotals t;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString kind = kindOf(grid, r);
        const double amount = readPostedAmount(grid.TextMatrix(r, kAmountCol));
        // Issued 500, adjusted 50 and returned 100 total 350 either way: an in-patient list keeps
        // posted 500 and adjusted 50, an out-patient list has posted 450 and adjusted 0. A kind
        // that is neither issued nor adjusted counts as returned.
        if (kind == QLatin1String("ISSUED")) t.posted += amount;
        else if (kind == QLatin1String("ADJUSTED")) (outPatient ? t.posted -= amount : t.adjusted += amount);
        else t.returned += amount;
    }
    return t;
}

SeniorTotals ApplySeniorDiscount(FlexGrid& grid, bool apply, double percent) {
    SeniorTotals t;
    grid.setRedraw(false);
    for (int r = 1; r < grid.Rows(); ++r) {
        // The empty list's blank line has no gross column to read.
        if (grid.TextMatrix(r, kItemCol).trimmed().isEmpty()) continue;
        // The gross column is read and never written here, so switching the discount on twice does
        // not compound it, and switching it off restores the full amount.
        const double amount = readPostedAmount(grid.TextMatrix(r, kGrossCol));
        const bool discounted = IsSeniorDiscounted(grid.TextMatrix(r, kItemCol));
        const double d = discounted && apply ? percent / 100.0 * amount : 0.0;
        const double net = amount - d;
        // With 20 percent, a gross of 150 gives d 30 and net 120; a returned row then puts -120 in
        // the total and -30 in the discount.
        const int sign = kindOf(grid, r) == QLatin1String("ISSUED") ? 1 : -1;
        t.total += sign * net;
        t.discount += sign * d;
        grid.setTextMatrix(r, kAmountCol, formatPostedAmount(net));
    }
    grid.setRedraw(true);
    return t;
}

std::optional<bool> ReadSeniorMark(bool outPatient, const QString& patientId) {
    const QString table = outPatient ? QStringLiteral("tbOutPatient") : QStringLiteral("tbPatient");
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(PharmaSeniorDiscounted, 0) AS PharmaSeniorDiscounted "
                                            "FROM PATIENT_DATA..") + table + QStringLiteral(" WHERE IDNum = ?"),
                             {patientId.trimmed()});
    // A missing row gives no value, while a row with a NULL mark reads as false.
    if (rs.eof()) return std::nullopt;
    return toBool(rs.value(QStringLiteral("PharmaSeniorDiscounted")));
}

void StoreSeniorMark(bool outPatient, const QString& patientId, bool on) {
    const QString table = outPatient ? QStringLiteral("tbOutPatient") : QStringLiteral("tbPatient");
    // An id without a row updates nothing and raises no error.
    db().execute(QStringLiteral("Update Patient_Data..") + table +
                     QStringLiteral(" Set PharmaSeniorDiscounted = ? Where IdNum = ?"),
                 {on ? 1 : 0, patientId.trimmed()});
}

std::optional<SeniorCard> ReadSeniorCard(const QString& hospNum) {
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(SeniorCitizenID, 0) AS SeniorCitizenID, "
                                            "ISNULL(SCBookletNumber, 0) AS SCBookletNumber "
                                            "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                             {hospNum.trimmed()});
    if (rs.eof()) return std::nullopt;
    return SeniorCard{rs.text(QStringLiteral("SeniorCitizenID")), rs.text(QStringLiteral("SCBookletNumber"))};
}

void StoreSeniorCard(const QString& hospNum, const QString& scId, const QString& booklet) {
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET SeniorCitizenID = ?, SCBookletNumber = ? "
                                "WHERE HospNum = ?"),
                 {scId.trimmed(), booklet.trimmed(), hospNum.trimmed()});
}

void StorePatientsMed(const QString& admissionNumber, bool on) {
    db().execute(QStringLiteral("Update Patient_Data..tbPatient2 Set PatientsMed = ? Where IdNum = ?"),
                 {on ? 1 : 0, admissionNumber.trimmed()});
}

}  // namespace tablora
