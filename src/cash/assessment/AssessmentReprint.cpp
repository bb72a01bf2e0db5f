#include "cash/assessment/AssessmentReprint.h"
#include "app/PrintBuffers.h"
#include "app/UserRights.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"

namespace tablora::assessment {

namespace {

const QString kCash = QStringLiteral("CASH");

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The unit price the save printed: the price the gross is made of. The stored price is it when it
// makes the gross (the gross of a part unit is rounded, so the gross per unit is not); a price stored
// without its VAT (a senior's) does not, and the gross per unit stands for it.
double printedUnitPrice(double stored, double quantity, double gross) {
    if (quantity == 0) return gross;
    if (roundHalfEven(stored * quantity, 2) == roundHalfEven(gross, 2)) return stored;
    return gross / quantity;
}

ChargeLine chargeLine(const Recordset& rs, const QString& refNum) {
    ChargeLine line;
    line.owner = textOf(rs.value(QStringLiteral("UserID")));
    line.refNum = refNum;
    line.description = textOf(rs.value(QStringLiteral("Description")));
    line.quantity = textOf(rs.value(QStringLiteral("Quantity")));
    line.amount = rs.value(QStringLiteral("Amount")).toDouble();
    line.idNum = kCash;
    line.itemId = textOf(rs.value(QStringLiteral("ItemID")));
    line.unitPrice = rs.value(QStringLiteral("UnitPrice")).toDouble();
    line.discount = rs.value(QStringLiteral("Discount")).toDouble();
    line.discountType = textOf(rs.value(QStringLiteral("DiscountType")));
    line.discountPercentage = FieldOrDefault(rs, QStringLiteral("discountRate"), 0).toDouble();
    line.vatExempt = toBool(FieldOrDefault(rs, QStringLiteral("isVATExempt"), false));
    line.mdrp = toBool(FieldOrDefault(rs, QStringLiteral("IsMDRP"), false)) ? 1 : 0;
    line.taxableAmount = FieldOrDefault(rs, QStringLiteral("TaxableAmount"), line.amount).toDouble();
    line.vatAmount = FieldOrDefault(rs, QStringLiteral("VatAmount"), 0).toDouble();
    // The slips read a row's amount as the gross, as the assessment's own rows carry it; the stored
    // amount is the net unless the site stores the gross. The net is not carried.
    if (!AssessmentAmountIsGross()) line.amount += line.discount + line.vatAmount;
    line.netAmount = 0;
    line.origUnitPrice = printedUnitPrice(line.unitPrice, numericValue(line.quantity), line.amount);
    return line;
}

// The discount the slip names, as the assessment window named it.
QString slipDiscountName(const QString& refNum) {
    QString stored =
        db().scalar(
                QStringLiteral("SELECT TOP 1 ISNULL(DiscountName, '') FROM BILLING..tbCashAssessment WHERE RefNum = %1 "
                               "ORDER BY AssessmentID")
                    .arg(textKey()),
                {refNum})
            .toString()
            .trimmed();
    if (stored.isEmpty()) return QStringLiteral("None");
    if (gOptDiscountType && stored == QLatin1String("CF-SENIOR CITIZENS DISCOUNT"))
        return QStringLiteral("Senior Citizen");
    return stored;
}

}  // namespace

SlipKind slipKindOf(const QString& refNum) {
    Recordset rs = db().open(
        QStringLiteral("SELECT TOP 1 IDNum FROM BILLING..tbCashAssessment WHERE RefNum = %1").arg(textKey()), {refNum});
    if (rs.eof()) return SlipKind::WalkIn;
    const QVariant id = rs.value(QStringLiteral("IDNum"));
    return !id.isNull() && isNumericText(id.toString()) ? SlipKind::InPatient : SlipKind::WalkIn;
}

QString slipTemplate(SlipKind kind) {
    return kind == SlipKind::InPatient ? QStringLiteral("AssessSlipInPatient.rpt") : QStringLiteral("AssessSlip.rpt");
}

ReprintLines fillReprintBuffer(const QString& refNum) {
    ReprintLines result;
    UseOwnPrintBuffer(kChargePrintBuffer);
    Recordset rs = db().call(QStringLiteral("Pharma_GetCashReprint"), {refNum});
    if (rs.eof()) return result;
    result.userId = textOf(rs.value(QStringLiteral("UserID")));
    result.doctor = textOf(rs.value(QStringLiteral("Doctor")));
    UnitOfWork work(db());
    ClearChargePrint(result.userId, kCash, refNum, false);
    for (; !rs.eof(); rs.MoveNext()) {
        AppendCharge(chargeLine(rs, refNum));
        ++result.count;
    }
    work.commit();
    return result;
}

ReportPtr openAssessSlip(const SlipValues& v) {
    ReportPtr report = Report::open(ResolveReportPath(slipTemplate(v.kind)));
    // Who assessed it, as the first print named them; the in-patient slip names no position.
    const EmployeeTitle assessor = employeeTitle(v.userId);
    const QString position = v.kind == SlipKind::InPatient ? QString() : assessor.position;
    const QList<std::pair<QString, QString>> fields{{QStringLiteral("NAME"), v.name.trimmed()},
                                                    {QStringLiteral("ADMNUM"), kCash},
                                                    {QStringLiteral("HOSPNUM"), QString()},
                                                    {QStringLiteral("ROOM"), QString()},
                                                    {QStringLiteral("ISSUEDBY"), QString()},
                                                    {QStringLiteral("TRANSTYPE"), QString()},
                                                    {QStringLiteral("ENCODER"), assessor.name},
                                                    {QStringLiteral("INPUTUSERID"), v.userId},
                                                    {QStringLiteral("REFNUM"), v.refNum},
                                                    {QStringLiteral("STRREFNUM"), v.refNum},
                                                    // The templates select their buffer rows by this data parameter.
                                                    {QStringLiteral("@REFNUM"), v.refNum},
                                                    {QStringLiteral("HOSPITALNAME"), gHospitalName},
                                                    {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
                                                    {QStringLiteral("DOCTOR"), v.doctor},
                                                    {QStringLiteral("POSITION"), position},
                                                    {QStringLiteral("REMARKS"), v.remarks},
                                                    {QStringLiteral("DISCOUNTNAME"), slipDiscountName(v.refNum)}};
    for (int i = 0; i < report->parameterCount(); ++i) {
        const QString name = report->parameter(i).name.trimmed().toUpper();
        for (const auto& [field, value] : fields)
            if (field == name) report->setValue(i, value);
    }
    for (int i = 0; i < report->tableCount(); ++i) {
        const QString location = report->tableLocation(i);
        const int dot = location.indexOf(u'.');
        report->setTableLocation(i, QStringLiteral("Inventory") + (dot < 0 ? QString() : location.mid(dot)));
    }
    return report;
}

void printAssessSlip(const ReportPtr& report) {
    if (GetPharmaSwitch(QStringLiteral("16"))) {
        // The preview's own print is the slip: a second one would be a duplicate.
        if (frmView::previewPrinted(report)) return;
    }
    PrintOut(*report);
}

QString askRemarks(const QString& clientCode) {
    if (clientCode != QLatin1String("LOBIX")) return {};
    QString remarks;
    while (remarks.isEmpty()) remarks = Prompt::input(QStringLiteral("Enter Remarks: "), QStringLiteral("Remarks"));
    return remarks;
}

}  // namespace tablora::assessment
