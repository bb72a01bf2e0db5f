#include "shared/clsEmployeeReg.h"
#include "app/GridUtils.h"
#include "app/NumberSeries.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QCursor>

namespace tablora {

namespace {
// The hourglass while a registration runs, whatever way it ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

bool clsEmployeeReg::GetNewOPDID() {
    Database& d = db();
    const QString procedure = QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID");
    // The number comes back in an OUTPUT parameter: the server is sent a batch.
    const QString batch = d.forServer(QStringLiteral("DECLARE @IdNum varchar(10); SET @IdNum = ''; EXEC ") + procedure +
                                      QStringLiteral(" @IdNum = @IdNum OUTPUT; SELECT @IdNum AS IdNum"));
    Recordset rs = d.isEmbedded() ? d.call(procedure, {QString()}) : d.open(batch);
    const QString value = rs.eof() ? QString() : rs.text(QStringLiteral("IdNum"));
    if (!isNumericText(value)) throw AppError(13, QStringLiteral("prjTablora"), QStringLiteral("Type mismatch"));
    m_newOpdId = numericValue(value);
    return true;
}

QString clsEmployeeReg::takeVisitNumber() {
    NumberSeries series;
    series.reserve = [this]() -> std::optional<QString> {
        GetNewOPDID();
        return ToString(m_newOpdId).toUpper() + u'B';
    };
    // A visit registered under the number already (by hand, or another series) is passed over.
    series.used = [](const QString& visit) {
        return !db().openHeld(QStringLiteral("SELECT TOP 1 IDNum FROM ") +
                                  heldTable(QStringLiteral("PATIENT_DATA..tbOutPatient")) +
                                  QStringLiteral(" WHERE IDNum = CAST(? AS VARCHAR(100))"),
                              {visit})
                    .eof();
    };
    return takeNumber(series);
}

QString clsEmployeeReg::ToString(const QVariant& value) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return {};
    if (isNumericValue(value))
        return QString::number(value.typeId() == QMetaType::QString ? numericValue(text) : value.toDouble(), 'g', 15)
            .trimmed();
    return value.toString();
}

bool clsEmployeeReg::SaveData(const QString& hospitalNumber, const QString& accountNumber, const QString& plan) {
    Q_UNUSED(plan);
    WaitCursor wait;
    const QString when = formatDate(GetServerDate(), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    UnitOfWork work(db());
    const QString visit = takeVisitNumber();
    if (visit.isEmpty()) return false;
    const QVariant null;
    db().call(QStringLiteral("Patient_Data..sp_aopd_Update_tbOutpatient"),
              {hospitalNumber.trimmed(), visit, accountNumber, null, null, null, null, null, null, null, null,
               QStringLiteral("C"), null, null, null, null, 0, gCurrentUser->EmployeeCode, when});
    work.commit();
    OPD_ID = visit;
    return true;
}

bool clsEmployeeReg::isValidAccount(const QString& accountNumber, const QString& companyClass) {
    return !db().open(QStringLiteral(
                          "Select AccountNum From Build_file.dbo.tbCoCompany where AccountNum = %1 and Class = %1")
                          .arg(textKey()),
                      {accountNumber, companyClass})
                .eof();
}

}  // namespace tablora
