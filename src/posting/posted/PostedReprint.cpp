#include "posting/posted/PostedReprint.h"
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/PrintBuffers.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "posting/slip/SlipDiscount.h"
#include "posting/slip/SlipFields.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "shared/PostedCharge.h"
#include "shared/entry/WindowPatient.h"
#include "shared/frmChargeSlipCopies.h"
#include "suite/DrugService.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

#include <QHash>
#include <cmath>
#include <functional>
#include <optional>

namespace tablora {

namespace {

// 0 when the user gives up the print.
int wantedCopies() {
    if (gClientCode == QLatin1String("ZOB")) return frmChargeSlipCopies::askCopies(nullptr);
    return GetChargeSlipCopies(false);
}

// Prints the copies the user wants; none when they give up the print.
void printWantedCopies(Report& report, ReprintOutcome& outcome) {
    const int copies = wantedCopies();
    PrintCopies(report, copies);
    outcome.printed = copies > 0;
}

// The posted rows of the request's reference as the procedure lists them,
// with the workstation whose buffer reprints them and who dispensed and
// encoded them; none when it lists none.
struct PostedRows {
    QString id, ref, owner, dispenser, encoder;
    Recordset rows;
};
std::optional<PostedRows> postedRows(const QString& procedure, const ReprintRequest& rq, ErrorScope& scope) {
    PostedRows p;
    p.id = rq.patientId.trimmed();
    p.ref = rq.reference.trimmed();
    p.rows = db().call(procedure, {p.id, p.ref});
    if (p.rows.eof()) return std::nullopt;
    scope.line(102);
    // The workstation owns its reprint buffer, so no other workstation's slip is touched; the
    // credit-memo buffer keeps a short key.
    p.owner = shortBufferOwner(gHostID);
    p.dispenser = p.rows.text(QStringLiteral("DispenserName"));
    p.encoder = p.rows.text(QStringLiteral("Encoder"));
    return p;
}

// How a slip words its drug lines (PostedCharge.h).
using SlipText = QString (*)(const QString& drugName, const QString& description, const QString& genericName);

// The drug's line text, or its item code when the drug master no longer has it.
QString lineText(const QString& itemId, SlipText text, QStringList& unknown) {
    DrugService::DrugObject& drug = gDrug->Drug;
    if (!drug.SearchDrug(itemId)) {
        unknown.append(itemId.trimmed());
        return itemId.trimmed();
    }
    return text(drug.DrugName, drug.Description, drug.GenericName);
}

void fill(Report& report, const QHash<QString, QString>& values) {
    for (int i = 0; i < report.parameterCount(); ++i) {
        const auto it = values.find(report.parameter(i).name.trimmed().toUpper());
        if (it != values.end()) report.setValue(i, it.value());
    }
}

// What both reprints do: list the reference's posted rows (none: nothing is printed), empty the
// workstation's print buffer and refill it as a whole, so a failure never prints half a slip,
// then print the slip from it; a print that fails is told and counts as not printed.
using RefillBuffer = std::function<void(PostedRows&, ReprintOutcome&)>;
using PrintSlip = std::function<void(const PostedRows&, ReprintOutcome&, ErrorScope&)>;
ReprintOutcome reprintFrom(const QString& procedure, const QString& bufferTable, const QString& location,
                           const ReprintRequest& rq, const RefillBuffer& refill, const PrintSlip& print) {
    ErrorScope scope(location);
    ReprintOutcome outcome;
    try {
        scope.line(100);
        UseOwnPrintBuffer(bufferTable);
        std::optional<PostedRows> posted = postedRows(procedure, rq, scope);
        if (!posted) return outcome;
        UnitOfWork buffer(db());
        scope.line(104);
        refill(*posted, outcome);
        buffer.commit();
        scope.line(106);
        // The buffer stands refilled: a slip that cannot be printed is told, and the list stays.
        printOrTell(QStringLiteral("slip"), [&] { print(*posted, outcome, scope); });
        return outcome;
    } catch (...) {
        scope.raise();
    }
}

// A reprint names who encoded and issued the slip when it was posted, and
// its posted day, not who reprints it.
ChargeSlipFields reprintedSlip(const WindowPatient& patient, const SlipAccount& account, const PostedRows& p,
                               const QString& requested, const QString& transDate, const QString& remarks) {
    SlipIssue posted;
    posted.encoder = p.encoder.trimmed();
    posted.requested = requested;
    ChargeSlipFields fields = patientSlipFields(patient, account, posted);
    fields.refNum = p.ref.trimmed();
    fields.transType = QStringLiteral("Reprint");
    fields.inputUserId = p.owner;
    fields.issuedBy = p.dispenser.trimmed();
    fields.transDate = transDate.trimmed();
    fields.remarks = remarks;
    return fields;
}

// The out-patient slip prints at once with switch 28, or opens in the report window.
void printOrShow(const ReportPtr& report, ReprintOutcome& outcome) {
    if (PharmaSwitches().Switch(28)) {
        printWantedCopies(*report, outcome);
        return;
    }
    frmView& view = frmView::instance();
    view.LoadReport(report);
    Prompt::exec(&view);
    outcome.printed = true;
}

// An employee slip prints on the employee template, its account where the original printed it,
// and issued by who posted it.
ReprintOutcome printOutpatientSlip(const ReprintRequest& rq, const PostedRows& p, const QString& transDate,
                                   const std::optional<ChargedAccount>& employee, ReprintOutcome outcome) {
    OutpatientService& op = *gOutpatient;
    if (!op.Search(rq.patientId)) return outcome;
    const QString station = GetStationID(p.id, p.ref);
    WindowPatient patient;
    patient.patientId = op.OPDNumber;
    patient.hospitalNumber = op.HospitalNumber;
    patient.name = op.PatientName;
    patient.doctor = rq.doctor;
    patient.station = ReprintStationText(station, station);
    patient.age = rq.age;
    patient.sex = rq.sex;
    // The visit's slip prints its doctor where the room stands, the account
    // instead of the company, and the posted day alone.
    ChargeSlipFields fields = reprintedSlip(patient, SlipAccount(), p, QString(), transDate, rq.remarks);
    ReportPtr report;
    if (employee) {
        fields.account = u'(' + employee->number + u')' + employee->name;
        fields.issuedBy = p.encoder.trimmed();
        SetChargeSlipReport(report, QStringLiteral("OPDChargeSlip_Emp.rpt"), fields);
    } else {
        fields.room = op.Doctor.trimmed();
        fields.account = QStringLiteral("(") + op.AccountNumber.trimmed() + QStringLiteral(") ") +
                         op.AccountName.trimmed();
        SetChargeSlipReport(report, QStringLiteral("OPDChargeSlipReprint.rpt"), fields);
    }
    printOrShow(report, outcome);
    return outcome;
}

}  // namespace

QString ReprintStationText(const QString& stationId, const QString& fallback) {
    static const QHash<QString, QString> names{{QStringLiteral("OR"), QStringLiteral("Operating Room")},
                                               {QStringLiteral("ER"), QStringLiteral("Emergency Room")},
                                               {QStringLiteral("DR"), QStringLiteral("Delivery Room")},
                                               {QStringLiteral("ICU"), QStringLiteral("Intensive Care Unit")},
                                               {QStringLiteral("NIC"), QStringLiteral("Neunatal ICU")},
                                               {QStringLiteral("RR"), QStringLiteral("Recovery Room")}};
    return names.value(stationId, fallback);
}

ReprintOutcome ReprintChargeSlip(const ReprintRequest& rq) {
    const QString location = rq.outPatient ? QStringLiteral("prjTablora.frmListPostedOP.GetChargeRecords")
                                           : QStringLiteral("prjTablora.frmListPosted.GetChargeRecords1");
    QString transDate;
    std::optional<ChargedAccount> employee;
    const auto refill = [&](PostedRows& p, ReprintOutcome& outcome) {
        transDate = p.rows.text(QStringLiteral("DateTrans"));
        if (rq.outPatient) employee = employeeSlipAccount(p.id, p.ref);
        // The employee window words its lines as the out-patient slips of the site do.
        const SlipText text = !rq.outPatient ? InpatientChargeText : employee ? OutpatientSlipText : OutpatientLineText;
        ClearChargePrint(p.owner, p.id, p.ref, false);
        ChargeLine line;
        for (Recordset& rs = p.rows; !rs.eof(); rs.MoveNext()) {
            line = ChargeLine();
            line.owner = p.owner;
            line.refNum = rs.text(QStringLiteral("refnum"));
            line.itemId = rs.text(QStringLiteral("ItemID"));
            line.description = lineText(line.itemId, text, outcome.unknownItems);
            line.quantity = rs.text(QStringLiteral("Quantity"));
            line.amount = rs.value(QStringLiteral("Amount")).toDouble();
            line.unitPrice = slipUnitPrice(rs.value(QStringLiteral("Quantity")).toDouble(), line.amount);
            line.idNum = p.id;
            if (rq.outPatient) {
                line.discount = rs.value(QStringLiteral("Discount")).toDouble();
                line.discountType = rs.text(QStringLiteral("DiscountType"));
            } else {
                line.discountType = QStringLiteral("0");
                line.dosage = rs.text(QStringLiteral("DosageID")).trimmed();
            }
            AppendCharge(line);
        }
        // An employee slip's discount stands on billing's side, not on its lines.
        if (!employee) return;
        const BilledDiscount discount = billedDiscount(p.ref, p.id);
        if (!discount.amount.isZero()) AppendCharge(discountSlipLine(line, discount, employee->number));
    };
    const auto print = [&](const PostedRows& p, ReprintOutcome& outcome, ErrorScope& scope) {
        if (rq.outPatient) {
            outcome = printOutpatientSlip(rq, p, transDate, employee, outcome);
            return;
        }
        PatientService& patient = *gPatient;
        if (!patient.LoadInfo(p.id)) return;
        scope.line(108);
        WindowPatient admitted;
        admitted.patientId = patient.AdmissionNumber;
        admitted.hospitalNumber = patient.HospitalNumber;
        admitted.name = patient.PatientName;
        admitted.doctor = rq.doctor;
        admitted.station = ReprintStationText(GetStationID(p.id, rq.reference), rq.headerStation);
        admitted.age = rq.age;
        admitted.sex = rq.sex;
        const QString requested = formatDate(toDateTime(rq.postedDate), QStringLiteral("MM/dd/yyyy hh:mm AMPM"));
        ChargeSlipFields fields = reprintedSlip(admitted, slipAccount(admitted.patientId), p, requested, transDate,
                                                rq.remarks);
        fields.room = (rq.roomPrefix + u' ' + patient.RoomNumber.trimmed()).trimmed();
        ReportPtr report;
        SetChargeSlipReport(report, QStringLiteral("ChargeSlip1.rpt"), fields);
        scope.line(110);
        printWantedCopies(*report, outcome);
    };
    return reprintFrom(QStringLiteral("Pharma_GetChargePrint"), kChargePrintBuffer, location, rq, refill, print);
}

ReprintOutcome ReprintCreditMemo(const ReprintRequest& rq, qint16 kind) {
    const QString location = rq.outPatient ? QStringLiteral("prjTablora.frmListPostedOP.GetCreditMemo")
                                           : QStringLiteral("prjTablora.frmListPosted.GetCreditMemo");
    const auto refill = [&](PostedRows& p, ReprintOutcome& outcome) {
        EraseCMPrint(p.owner, p.id, p.ref);
        for (Recordset& rs = p.rows; !rs.eof(); rs.MoveNext()) {
            const QString item = rs.text(QStringLiteral("ItemID"));
            AppendCM(p.owner, p.ref, lineText(item, OutpatientLineText, outcome.unknownItems),
                     std::abs(rs.value(QStringLiteral("Quantity")).toDouble()),
                     rs.value(QStringLiteral("Amount")).toDouble(), rs.text(QStringLiteral("refnum")), 0, p.id);
        }
        appendGivenBackDiscount(p.owner, p.id, p.ref);
    };
    const auto print = [&](const PostedRows& p, ReprintOutcome& outcome, ErrorScope& scope) {
        QString name, admNum, room, hospNum;
        if (rq.outPatient) {
            if (!gOutpatient->Search(p.id)) return;
            name = gOutpatient->PatientName;
            admNum = p.id;
            hospNum = gOutpatient->HospitalNumber;
        } else {
            if (!gPatient->LoadInfo(p.id)) return;
            name = gPatient->PatientName;
            admNum = gPatient->AdmissionNumber;
            room = gPatient->RoomNumber;
            hospNum = gPatient->HospitalNumber;
        }
        scope.line(108);
        const QString file = kind == 1
                                 ? (rq.outPatient ? QStringLiteral("OPDCMSlip_2.rpt") : QStringLiteral("CMSlip_2.rpt"))
                                 : (rq.outPatient ? QStringLiteral("OPDAdjustSlip_2.rpt")
                                                  : QStringLiteral("AdjustSlip_2.rpt"));
        ReportPtr report = Report::open(ResolveReportPath(file));
        QHash<QString, QString> values{{QStringLiteral("NAME"), name.trimmed()},
                                       {QStringLiteral("ADMNUM"), admNum.trimmed()},
                                       {QStringLiteral("HOSPNUM"), hospNum.trimmed()},
                                       {QStringLiteral("RECEIVED"), p.dispenser.trimmed()},
                                       {QStringLiteral("ENCODER"), p.encoder.trimmed()},
                                       {QStringLiteral("INPUTUSERID"), p.owner},
                                       {QStringLiteral("REFNUM"), p.ref},
                                       {QStringLiteral("HOSPITALNAME"), gHospitalName},
                                       {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
                                       {QStringLiteral("REMARKS"), rq.remarks}};
        if (!rq.outPatient) values.insert(QStringLiteral("ROOM"), room.trimmed());
        fill(*report, values);
        logOnTables(*report, QStringLiteral("INVENTORY"));
        scope.line(110);
        printWantedCopies(*report, outcome);
    };
    return reprintFrom(QStringLiteral("Pharma_GetCMPrint"), kCMPrintBuffer, location, rq, refill, print);
}

}  // namespace tablora
