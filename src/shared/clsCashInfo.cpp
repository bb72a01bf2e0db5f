#include "shared/clsCashInfo.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "platform/RunState.h"
#include "platform/VbDate.h"

#include <QLocale>
#include <QStringList>

namespace tablora {

namespace {
// These lists pass an error on under their own name, without a location line.
template <typename F>
Recordset& renamed(const char* operation, Recordset& list, F body) {
    try {
        list = body();
        return list;
    } catch (const AppError& e) {
        throw AppError(e.code(), QString::fromLatin1(operation), e.description());
    }
}
}  // namespace

clsCashInfo::clsCashInfo() { GetHospitalInfo(); }

clsCashInfo& clsCashInfo::shared() {
    static RunInstance<clsCashInfo> instance;
    return instance.get();
}

Recordset& clsCashInfo::LoadPharmaPaidAssessment(qint16 option, const QString& search) {
    return renamed("LoadPharmaPaidAssessment", m_list, [&] {
        return db().call(QStringLiteral("Pharma_PaidAssessmentList"), {QString::number(option), search});
    });
}

Recordset& clsCashInfo::LoadPharmaPaidAssessmentItems(const QString& reference) {
    return renamed("LoadPharmaPaidAssessmentItems", m_list,
                   [&] { return db().call(QStringLiteral("Pharma_PaidAssessmentItems"), {reference}); });
}

Recordset& clsCashInfo::LoadPharmaAssessment(qint16 option, const QString& search) {
    return renamed("LoadPharmaAssessment", m_list, [&] {
        if (search.isEmpty()) return db().call(QStringLiteral("Pharma_AssessmentList"), {QString::number(option)});
        return db().call(QStringLiteral("Pharma_AssessmentList_WithSearch"), {QString::number(option), search});
    });
}

Recordset& clsCashInfo::LoadPharmaPrescription(qint16 option, qint16 takeHome) {
    ErrorScope scope(QStringLiteral("prjTablora.clsCashInfo.LoadPharmaPrescription"));
    try {
        m_list = db().callNamed(QStringLiteral("Pharma_PrescriptionList"),
                                {{QStringLiteral("@INTOPTION"), option}, {QStringLiteral("@ISHOMEMED"), takeHome}});
        return m_list;
    } catch (...) {
        scope.raise();
    }
}

namespace {
// Lines of the assessment the revoke marked. A server procedure that answers no count is judged by the
// rows: revoked when every line is.
int revokedLines(Recordset& answer, const QString& reference) {
    if (answer.hasField(QStringLiteral("Revoked"))) return answer.value(QStringLiteral("Revoked")).toInt();
    const int open = db().scalar(QStringLiteral("SELECT count(*) FROM BILLING..tbCashAssessment "
                                                "WHERE RefNum = %1 AND isnull(RecordStatus, '') <> 'R'")
                                     .arg(textKey()),
                                 {reference})
                         .toInt();
    const int lines = db().scalar(QStringLiteral("SELECT count(*) FROM BILLING..tbCashAssessment WHERE RefNum = %1")
                                      .arg(textKey()),
                                  {reference})
                          .toInt();
    return open == 0 ? lines : 0;
}

// What the revoke did, read back under it: the whole request, or its unpaid lines with the paid ones named
// beside their receipts.
QString revokedText(const QString& reference) {
    QStringList revoked, paid;
    for (Recordset rs =
             db().open(QStringLiteral("SELECT ISNULL(Description, '') AS Description, ISNULL(ORNumber, "
                                      "'') AS ORNumber, ISNULL(RecordStatus, '') AS RecordStatus "
                                      "FROM BILLING..tbCashAssessment WHERE RefNum = %1 ORDER BY AssessmentID")
                           .arg(textKey()),
                       {reference});
         !rs.eof(); rs.MoveNext()) {
        const QString description = rs.text(QStringLiteral("Description")).trimmed();
        const QString receipt = rs.text(QStringLiteral("ORNumber")).trimmed();
        if (rs.text(QStringLiteral("RecordStatus")).trimmed() == QLatin1String("R"))
            revoked << description;
        else if (!receipt.isEmpty())
            paid << description + QStringLiteral(" (O.R. # ") + receipt + u')';
    }
    if (paid.isEmpty()) return QStringLiteral("Request has been revoked.");
    return QStringLiteral("Assessment # ") + reference + QStringLiteral(" was revoked except its paid lines.\r\n\r\n") +
           QStringLiteral("Revoked: ") + revoked.join(QStringLiteral(", ")) + QStringLiteral("\r\nStill paid: ") +
           paid.join(QStringLiteral(", "));
}
}  // namespace

QString notRevokedReason(const QString& reference) {
    Recordset rs = db().open(QStringLiteral("SELECT TOP 1 ISNULL(ORNumber, '') AS ORNumber, ISNULL(RecordStatus, '') "
                                            "AS RecordStatus FROM BILLING..tbCashAssessment WHERE RefNum = %1 "
                                            "ORDER BY ISNULL(RecordStatus, '') DESC")
                                 .arg(textKey()),
                             {reference});
    if (rs.eof()) return QStringLiteral("it is no longer on file.");
    if (rs.text(QStringLiteral("RecordStatus")).trimmed() == QLatin1String("R"))
        return QStringLiteral("it was revoked at another workstation.");
    return QStringLiteral("it was paid meanwhile (O.R. # ") + rs.text(QStringLiteral("ORNumber")).trimmed() +
           QStringLiteral(").");
}

bool clsCashInfo::Revoke_Assessment(const QString& reference, const QString& auditLine) {
    QString told;
    if (!runWrite(QStringLiteral("prjTablora.clsCashInfo.Revoke_Assessment"), [&] {
            Recordset answer = db().call(QStringLiteral("Pharma_CashRevokeAssessment"), {reference});
            if (revokedLines(answer, reference) == 0)
                throw Refusal(QStringLiteral("Assessment # ") + reference + QStringLiteral(" was not revoked: ") +
                                  notRevokedReason(reference),
                              QStringLiteral("Message"), Prompt::Icon::Exclamation);
            told = revokedText(reference);
            if (!auditLine.isEmpty()) SaveUserLog(auditLine);
        }))
        return false;
    Prompt::message(told, QStringLiteral("Message"), Prompt::Icon::Information);
    return true;
}

bool clsCashInfo::GetHospitalInfo() {
    Recordset rs = db().open(
        QStringLiteral("Select top 1 Getdate() [ServerDate], Company [Company], Address1 [Address] "
                       "From Patient_Data..tbHospitalInfo"));
    if (rs.eof()) return false;
    ServerDate = QLocale::system().toString(toDateTime(rs.value(QStringLiteral("ServerDate"))), QLocale::ShortFormat);
    HospitalName = rs.text(QStringLiteral("Company"));
    HospitalAddress = rs.text(QStringLiteral("Address"));
    return true;
}

void clsCashInfo::Update_CashCommunication(const QString& reference) {
    db().execute(
        QStringLiteral(
            "Update Billing.dbo.tbCashCommunication Set RecordStatus = 'Y'  Where Refnum = CAST(? AS VARCHAR(100))"),
        {reference});
}

QString clsCashInfo::GetCashAdmNum(const QString& reference) {
    Recordset rs = db().open(
        QStringLiteral("Select isnull(CashIDnum,'CASH') [CashIDnum] From tbInvStockcard Where Refnum = %1")
            .arg(textKey()),
        {reference});
    return rs.eof() ? QStringLiteral("CASH") : rs.text(QStringLiteral("CashIDnum"));
}

}  // namespace tablora
