#include "app/mdlMain.h"
#include "database/PostedLines.h"
#include "platform/Prompt.h"
#include "reports/PostedMonth.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/ReportCatalogue.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "suite/CompanyService.h"
#include "support/PostedLinesReference.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

const QDate kDemoFirst(2026, 12, 1), kDemoToday(2026, 12, 12);

// The report window's inputs for a code over a period, a drug and a patient of it chosen.
frmViewInputs inputsFor(qint16 code, const QDate& from, const QDate& to, const QString& item, const QString& patient) {
    frmViewInputs in;
    in.WhatReport = code;
    in.StartDate = from.toString(QStringLiteral("MM/dd/yyyy"));
    in.EndDate = to.toString(QStringLiteral("MM/dd/yyyy"));
    in.ReportDate = to;
    in.DrugCode = in.ItemID = item;
    in.AdmNum = patient;
    in.ItemClassificationID = QStringLiteral("%");
    in.PatientType = QStringLiteral("ALL");
    in.IN_OR_OUT = 1;
    in.ReportType = 1;
    return in;
}

// Each report of the catalogue that reads the posted lines, as its window opens it, against the reference; the
// reports that differ, with their first row that does, the templates compared and those of them that read a row.
QStringList differingReports(Database& db, const QDate& from, const QDate& to, const QString& item,
                             const QString& patient, QSet<QString>* compared, QSet<QString>* read) {
    QStringList differ;
    for (qint16 code : catalogueCodes()) {
        frmView& view = frmView::instance();
        static_cast<frmViewInputs&>(view) = inputsFor(code, from, to, item, patient);
        ReportPtr report;
        Prompt::queueDialog([&report](QDialog* d) { report = static_cast<frmView*>(d)->report(); });
        Prompt::exec(&view);
        if (!report || !report->definition().query.contains(QStringLiteral("{PostedLines}"), Qt::CaseInsensitive))
            continue;
        qsizetype rows = 0;
        const QString difference = differenceFromReference(db, *report, &rows);
        if (!difference.isEmpty()) differ << QStringLiteral("%1: %2").arg(code).arg(difference);
        compared->insert(QFileInfo(report->path()).fileName());
        if (rows > 0) read->insert(QFileInfo(report->path()).fileName());
    }
    return differ;
}

// Each template of the posted lines the catalogue did not open (chosen by a site's switches, or opened by a
// dialog of its own) against the reference: its dates the period, a drug's its item, every other text empty (every
// location, shift and dispenser) but a patient type's, all. Those that read a row join `read`.
QStringList differingTemplates(Database& db, const QDate& from, const QDate& to, const QString& item,
                               const QSet<QString>& compared, QSet<QString>* read) {
    QStringList differ;
    const QStringList files = QDir(test::reportsFolder()).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    for (const QString& file : files) {
        if (compared.contains(file)) continue;
        ReportPtr report = Report::open(QDir(test::reportsFolder()).filePath(file));
        if (!report->definition().query.contains(QStringLiteral("{PostedLines}"), Qt::CaseInsensitive)) continue;
        logOnTables(*report, QStringLiteral("INVENTORY"));
        for (int i = 0; i < report->parameterCount(); ++i) {
            const QString name = report->parameter(i).name.toUpper();
            if (report->parameter(i).kind == ParamKind::Date)
                report->setValue(i, name.contains(QLatin1String("END")) ? to : from);
            else if (report->parameter(i).kind == ParamKind::Text)
                report->setValue(i, name.contains(QLatin1String("ITEMID"))        ? item
                                    : name.contains(QLatin1String("PATIENTTYPE")) ? QStringLiteral("A")
                                                                                  : QString());
            else
                report->setValue(i, 0);
        }
        qsizetype rows = 0;
        const QString difference = differenceFromReference(db, *report, &rows);
        if (!difference.isEmpty()) differ << file + QStringLiteral(": ") + difference;
        if (rows > 0) read->insert(file);
    }
    return differ;
}

// Each column of every line read alone, every column at once, the lines counted, the cash lines' figures and the
// income summary's load, against the reference.
QStringList differingColumns(Database& db) {
    static const char* const columns[] = {
        "StockCardID",      "TransDate",   "TransDay",      "ItemID",        "Drug",         "ItemClassificationID",
        "AverageCost",      "RefNum",      "CreditMemoNum", "IdNum",         "HospNum",      "PatientName",
        "DoctorName",       "EncoderName", "PatientClass",  "LineKind",      "LocationID",   "Shift",
        "IncomeLocationID", "IncomeShift", "UserID",        "DispenserCode", "AcctNum",      "RequestByID",
        "RoomID",           "InOut",       "DosageID",      "SummaryCode",   "PostOrReturn", "VATExempt",
        "CancelledSale",    "Quantity",    "Charged",       "Qty",           "StockQty",     "Gross",
        "Discount",         "Net",         "SeniorSale"};
    QStringList differ;
    for (const char* column : columns) {
        const QString difference = differenceFromReference(
            db,
            QStringLiteral("SELECT p.StockCardID, p.TransDate, p.%1 FROM {PostedLines} p").arg(QLatin1String(column)),
            {});
        if (!difference.isEmpty()) differ << QLatin1String(column) + QStringLiteral(": ") + difference;
    }
    // The income summary's load reads as its procedure does.
    const char* const load =
        "SELECT p.PatientClass, p.TransDate, p.RefNum, p.IdNum, p.ItemID, p.Drug, p.ItemClassificationID, "
        "p.SummaryCode, p.Qty, p.Gross, p.Discount, p.Net, p.AverageCost * p.StockQty, p.UserID, p.IncomeShift, "
        "p.IncomeLocationID FROM {PostedLines} p";
    for (const char* reading : {"SELECT * FROM {PostedLines} p", "SELECT COUNT(*) AS Lines FROM {PostedLines} p",
                                "SELECT p.Drug, p.Net FROM {PostedLines} p WHERE p.PatientClass = 'C'", load}) {
        const QString difference = differenceFromReference(db, QLatin1String(reading), {});
        if (!difference.isEmpty()) differ << QLatin1String(reading) + QStringLiteral(": ") + difference;
    }
    return differ;
}

}  // namespace

// Each line of the posted lines is worked out once, and only for what a report names of it: every report reads the
// same figures, to the centavo, as it read when every line was worked out whole for every report, on the month
// posted through the postings and on the demo.
class PostedFigures : public QObject {
    Q_OBJECT

private slots:
    void init() { useSourceReports(); }

    void theMonthsReportsReadWhatTheyRead() {
        Fixture f;
        f.db().setHostId(QStringLiteral("WS-TEST"));
        gLocationID = QStringLiteral("20");
        gECartLocationID = QStringLiteral("186");
        PostedMonth month = planMonth();
        postMonth(f, month);
        gCompany = new CompanyService;
        f.connect({gCompany});
        QVERIFY(f.count(QStringLiteral("tbInvStockCard")) > 0);
        QSet<QString> compared, read;
        const QStringList reports = differingReports(f.db(), kMonthStart, kMonthEnd, QStringLiteral("100003"),
                                                     QLatin1String(kMonthPatients[0].id), &compared, &read);
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(u'\n')));
        const QStringList templates = differingTemplates(f.db(), kMonthStart, kMonthEnd, QStringLiteral("100003"),
                                                         compared, &read);
        // Each report compares rows, not two empty readings: the month posts every kind of line but a company
        // account's and a range of sales invoices.
        const QSet<QString> readNothing = compared - read;
        QVERIFY2(readNothing == QSet<QString>({QStringLiteral("IncomeReportOPDSis.rpt"),
                                               QStringLiteral("StatementAccountListing.rpt"),
                                               QStringLiteral("CashDailySalesRangeSI.rpt")}),
                 qPrintable(QStringList(readNothing.begin(), readNothing.end()).join(u' ')));
        QVERIFY2(templates.isEmpty(), qPrintable(templates.join(u'\n')));
        QVERIFY2(compared.contains(QStringLiteral("TabulatedIncomeReportDetailed.rpt")) &&
                     compared.contains(QStringLiteral("DrugSpeed.rpt")),
                 qPrintable(QStringList(compared.begin(), compared.end()).join(u' ')));
        const QStringList columns = differingColumns(f.db());
        QVERIFY2(columns.isEmpty(), qPrintable(columns.join(u'\n')));
    }

    void theDemosReportsReadWhatTheyRead() {
        Fixture f;
        gCurrentUser->useDatabase(Database::openEmbedded(QString(), true));
        f.db().setHostId(QStringLiteral("WS-TEST"));
        f.db().setClock([] { return QDateTime(kDemoToday, QTime(10, 0)); });
        gLocationID = QStringLiteral("20");
        QSet<QString> compared, read;
        const QString patient = f.scalar(QStringLiteral("SELECT MIN(IdNum) FROM tbInvStockCard WHERE SummaryCode = "
                                                        "'PH' AND InOut = 'I'"))
                                    .toString();
        const QStringList reports = differingReports(f.db(), kDemoFirst, kDemoToday, QStringLiteral("100001"), patient,
                                                     &compared, &read);
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(u'\n')));
        const QStringList templates = differingTemplates(f.db(), kDemoFirst, kDemoToday, QStringLiteral("100001"),
                                                         compared, &read);
        QVERIFY2(templates.isEmpty(), qPrintable(templates.join(u'\n')));
        const QStringList columns = differingColumns(f.db());
        QVERIFY2(columns.isEmpty(), qPrintable(columns.join(u'\n')));
    }
};

TABLORA_TEST(PostedFigures)
#include "tst_PostedFigures.moc"
