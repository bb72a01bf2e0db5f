#include "shared/PostedListLogic.h"
#include "app/AdmissionRules.h"
#include "app/PriceLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"

namespace tablora {

namespace {
// Where the posted-drugs recordset has the values.
const int kItemCol = 4, kKindCol = 5, kAmountCol = 7, kGrossCol = 13, kUndiscountedCol = 14;
}  // namespace

QVector<PostedLine> PostedLines(const Recordset& list) {
    QVector<PostedLine> lines;
    for (const QVariantList& row : list.rows()) {
        PostedLine line;
        auto text = [&row](int c) { return c < row.size() ? row[c].toString() : QString(); };
        line.itemId = text(kItemCol).trimmed();
        line.kind = text(kKindCol).trimmed().toUpper();
        line.amount = readPostedAmount(text(kAmountCol));
        line.gross = readPostedAmount(text(kGrossCol));
        line.taken = roundHalfAway(qMax(0.0, line.gross - line.amount), 2);
        if (const QString undiscounted = text(kUndiscountedCol); !undiscounted.trimmed().isEmpty())
            line.undiscounted = readPostedAmount(undiscounted);
        lines.append(line);
    }
    return lines;
}

QString formatPostedAmount(double value) { return formatNumber(value, QStringLiteral("###,###,##0.00")); }

double readPostedAmount(const QString& text) { return leadingNumber(QString(text).remove(u',')); }

PostedTotals SumPostedRows(const QVector<PostedLine>& lines, bool outPatient) {
    PostedTotals t;
    for (const PostedLine& line : lines) {
        const bool issued = line.kind == QLatin1String("ISSUED");
        if (issued)
            t.posted += line.gross;
        else if (line.kind == QLatin1String("ADJUSTED"))
            (outPatient ? t.posted -= line.gross : t.adjusted += line.gross);
        else
            t.returned += line.gross;
        t.taken += issued ? line.taken : -line.taken;
    }
    return t;
}

SeniorTotals ApplySeniorDiscount(QVector<PostedLine>& lines, bool apply, double percent) {
    SeniorTotals t;
    for (PostedLine& line : lines) {
        const double open = line.undiscounted.value_or(line.taken == 0 ? line.gross : 0.0);
        const bool discounted = apply && open != 0 && IsSeniorDiscounted(line.itemId);
        const double d = line.taken + (discounted ? percent / 100.0 * open : 0.0);
        line.amount = line.gross - d;
        const int sign = line.kind == QLatin1String("ISSUED") ? 1 : -1;
        t.total += sign * line.amount;
        t.discount += sign * d;
    }
    return t;
}

std::optional<bool> ReadSeniorMark(bool outPatient, const QString& patientId) {
    const QString table = outPatient ? QStringLiteral("tbOutPatient") : QStringLiteral("tbPatient");
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(PharmaSeniorDiscounted, 0) AS PharmaSeniorDiscounted "
                                            "FROM PATIENT_DATA..") +
                                 table + QStringLiteral(" WHERE IDNum = %1").arg(textKey()),
                             {patientId.trimmed()});
    if (rs.eof()) return std::nullopt;
    return toBool(rs.value(QStringLiteral("PharmaSeniorDiscounted")));
}

void StoreSeniorMark(bool outPatient, const QString& patientId, bool on) {
    // The mark reprices what the admission or visit was charged: a bill closed since the list was read keeps its
    // amounts.
    const AdmissionRule billClosed = outPatient ? AdmissionRule::ClosedVisit : AdmissionRule::BillClosed;
    const Refusal closed = admissionRefusal(patientId, QString(), {billClosed}, {});
    if (closed) throw closed;
    const QString table = outPatient ? QStringLiteral("tbOutPatient") : QStringLiteral("tbPatient");
    db().execute(QStringLiteral("Update Patient_Data..") + table +
                     QStringLiteral(" Set PharmaSeniorDiscounted = ? Where IdNum = CAST(? AS VARCHAR(100))"),
                 {on ? 1 : 0, patientId.trimmed()});
}

std::optional<SeniorCard> ReadSeniorCard(const QString& hospNum) {
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(SeniorCitizenID, 0) AS SeniorCitizenID, "
                                            "ISNULL(SCBookletNumber, 0) AS SCBookletNumber "
                                            "FROM PATIENT_DATA..tbMaster WHERE HospNum = %1")
                                 .arg(textKey()),
                             {hospNum.trimmed()});
    if (rs.eof()) return std::nullopt;
    return SeniorCard{rs.text(QStringLiteral("SeniorCitizenID")), rs.text(QStringLiteral("SCBookletNumber"))};
}

int StoreSeniorCard(const QString& hospNum, const SeniorCardChange& change) {
    QStringList assignments;
    QVariantList values;
    for (const auto& [column, value] : {std::pair{"SeniorCitizenID", change.id}, {"SCBookletNumber", change.booklet}})
        if (value) {
            assignments << QLatin1String(column) + QStringLiteral(" = ?");
            values << value->trimmed();
        }
    return db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET ") + assignments.join(QStringLiteral(", ")) +
                            QStringLiteral(" WHERE HospNum = CAST(? AS VARCHAR(100))"),
                        values << hospNum.trimmed());
}

SeniorCardUpdate UpdateSeniorCard(const QString& hospNum, const SeniorCardChange& change) {
    if (hospNum.trimmed().isEmpty()) return SeniorCardUpdate::NoPatient;
    if (!change.id && !change.booklet) return SeniorCardUpdate::Unchanged;
    return StoreSeniorCard(hospNum, change) > 0 ? SeniorCardUpdate::Updated : SeniorCardUpdate::NoPatient;
}

bool ReadPatientsMed(const QString& admissionNumber) {
    Recordset rs = db().open(
        QStringLiteral("SELECT PatientsMed FROM PATIENT_DATA..tbPatient2 WHERE IdNum = %1").arg(textKey()),
        {admissionNumber.trimmed()});
    return !rs.eof() && toBool(rs.value(QStringLiteral("PatientsMed")));
}

void StorePatientsMed(const QString& admissionNumber, bool on) {
    db().execute(
        QStringLiteral("Update Patient_Data..tbPatient2 Set PatientsMed = ? Where IdNum = CAST(? AS VARCHAR(100))"),
        {on ? 1 : 0, admissionNumber.trimmed()});
}

}  // namespace tablora
