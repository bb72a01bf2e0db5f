#include "app/mdlMain.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/PostedMonth.h"
#include "reports/ReportTestSupport.h"
#include "reports/ReportText.h"
#include "reports/dialogs/IncomeSummary.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/engine/frmView.h"
#include "suite/CompanyService.h"
#include "support/ScriptedOdbc.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

const QDate kDay(2026, 3, 10);

// The day at the main pharmacy, shift 2, posted through the postings: a plain in-patient slip of 9.40;
// an employee slip of 28.00 less 2.80 and one of 62.65 less 6.27, 2 of its 7 units returned (17.90,
// 1.79 of the discount given back), which billing credited; a company's slip of 27.20.
PostedMonth plannedDay() {
    PostedMonth day;
    const auto line = [&](char patientClass, const char* item, double qty, double gross, const char* patient,
                          const QString& slip, double billed) {
        MonthLine l{kDay,
                    2,
                    QStringLiteral("20"),
                    patientClass,
                    MonthLine::Issue,
                    QLatin1String(item),
                    qty,
                    gross,
                    0,
                    QLatin1String(patient),
                    slip,
                    int(day.lines.size()) + 1,
                    7};
        l.employee = billed != 0;
        l.billed = billed;
        day.lines.append(l);
        return l;
    };
    line('I', "100001", 4, 9.40, "2026000101", QStringLiteral("IP0001"), 0);
    line('O', "100004", 2, 27.20, "OPD0001", QStringLiteral("OP0001"), 0);
    line('O', "100001", 10, 28.00, kEmployeeVisit, {}, 2.80);
    MonthLine back = line('O', "100002", 7, 62.65, kEmployeeVisit, {}, 6.27);
    back.kind = MonthLine::Return;
    back.qty = 2;
    back.gross = 17.90;
    back.billed = -1.79;
    back.dispenser = 0;
    back.takesBack = back.posting;
    back.posting = int(day.lines.size()) + 1;
    day.lines.append(back);
    return day;
}

// A senior's receipt of 6 tablets paid at billing: 277.20 less 55.44, 221.76 in the drawer; then 2 of
// them advised back for 73.92 (92.40 less 18.48). Pharmacy switch 23 writes the advice's stock-card
// line too.
void seniorReceiptWithRefund(Fixture& f, bool switch23) {
    f.exec("DELETE FROM tbInvStockCard WHERE RefNum LIKE 'OR00451%'");
    f.exec("DELETE FROM BILLING..tbCashCreditAdvise");
    f.exec("DELETE FROM BILLING..tbCashAssessment");
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, ORNumber, ItemID, Quantity, Amount, Discount, DiscountType) "
        "VALUES ('PH900001', 'OR0045120', '100004', 6, 221.76, 55.44, 'CF')");
    const char* line =
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, RefNum, CreditMemoNum, PostOrReturn, "
        "Quantity, "
        "Amount, Discount, NetAmount, DiscountRevenueID, RevenueID, RoomID, InOut, TransDate, LocationID, Shift, "
        "UserID) "
        "VALUES (?, ?, ?, '100004', 'OR0045120', ?, ?, ?, ?, ?, ?, ?, ?, 'OPD', 'O', ?, '20', 2, '1001')";
    f.exec(line, {"PH", "H3", "OPD0001", QString(), 0, 6, 277.20, 55.44, 221.76, "CF", "PH", "2026-03-10 10:15:00"});
    f.exec(
        "INSERT INTO BILLING..tbCashCreditAdvise (RevenueID, AdviseNo, ORNumber, Payee, ItemID, UnitPrice, Quantity, "
        "Amount, userid, DiscountType, Discount, LineNo, TransDate, RecordStatus) VALUES ('PH', 'PH7', 'OR0045120', "
        "'REYES, PEDRO', '100004', 46.20, 2, 92.40, '1001', 'CF', 18.48, 1, '2026-03-10 15:00:00', '')");
    if (switch23) f.exec(line, {"PC", "", "CASH", "CM1", 2, 2, 92.40, 18.48, 73.92, "", "PC", "2026-03-10 15:00:00"});
}

// Paid at the main pharmacy: 10 amlodipine of 11.70 (cost 6.50) on O.R. 45121; at the satellite 4 on O.R. 45122.
// Then, `advised` at the pharmacy `adviceAt` (switch 23 on), 8 of the first receipt come back: 93.60 refunded,
// goods costing 52.00.
void amlodipineReceipts(Fixture& f, bool advised, const QString& adviceAt) {
    seniorReceiptWithRefund(f, false);
    const char* line =
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, RefNum, CreditMemoNum, PostOrReturn, "
        "Quantity, Amount, NetAmount, RevenueID, RoomID, InOut, TransDate, LocationID, Shift, UserID) "
        "VALUES (?, 'CASH', 'CASH', '100009', ?, ?, ?, ?, ?, ?, ?, 'OPD', 'O', ?, ?, ?, '1001')";
    f.exec(line, {"PH", "OR0045121", QString(), 0, 10, 117.00, 117.00, "PH", "2026-03-10 09:30:00", "20", 1});
    f.exec(line, {"PH", "OR0045122", QString(), 0, 4, 46.80, 46.80, "PH", "2026-03-10 10:30:00", "186", 1});
    if (!advised) return;
    f.exec(
        "INSERT INTO BILLING..tbCashCreditAdvise (RevenueID, AdviseNo, ORNumber, Payee, ItemID, UnitPrice, Quantity, "
        "Amount, userid, Discount, LineNo, TransDate, RecordStatus) VALUES ('PH', 'PH8', 'OR0045121', 'CASH', "
        "'100009', 11.70, 8, 93.60, '1001', 0, 1, '2026-03-10 17:00:00', '')");
    f.exec(line, {"PC", "OR0045121", "CM2", 2, 8, 93.60, 93.60, "PC", "2026-03-10 17:00:00", adviceAt, 3});
}

frmViewInputs dayInputs(qint16 code, const QString& location = QStringLiteral("20"), const QString& shift = {}) {
    frmViewInputs in;
    in.WhatReport = code;
    in.StartDate = kMonthStart.toString(QStringLiteral("MM/dd/yyyy"));
    in.EndDate = kMonthEnd.toString(QStringLiteral("MM/dd/yyyy"));
    in.ReportDate = kDay;
    in.ItemClassificationID = QStringLiteral("%");
    in.PatientType = QStringLiteral("ALL");
    in.IN_OR_OUT = 1;
    in.LocationID = location;
    in.Shift = shift;
    return in;
}

// What billing charged and the drawer holds.
constexpr double kInPatient = 9.40;
constexpr double kEmployee = 28.00 - 2.80 + 62.65 - 6.27 - 17.90 + 1.79;  // 65.47
constexpr double kOutPatient = kEmployee + 27.20;
constexpr double kCash = 221.76 - 73.92;

struct Printed {
    const char* name;
    frmViewInputs inputs;
    const char* label;
    double value;
};

QVector<Printed> printedTotals() {
    const QString main = QStringLiteral("20"), two = QStringLiteral("2"), all;
    QVector<Printed> p;
    for (qint16 code : {4, 27, 43, 45, 54, 55, 96})
        p.append({"in-patient income", dayInputs(code), "Total:", kInPatient});
    for (qint16 code : {34, 35, 44, 46})
        p.append({"in-patient income of the shift", dayInputs(code, main, two), "Total:", kInPatient});
    p.append({"in-patient income", dayInputs(68, all), "Total:", kInPatient});
    p.append({"in-patient income by company", dayInputs(23, all), "Total:", kInPatient});
    for (qint16 code : {5, 28, 39, 41, 52, 53, 97})
        p.append({"out-patient income", dayInputs(code), "Total:", kOutPatient});
    for (qint16 code : {36, 37, 64, 40, 42})
        p.append({"out-patient income of the shift", dayInputs(code, main, two), "Total:", kOutPatient});
    p.append({"out-patient income, every location", dayInputs(12, all), "Total:", kOutPatient});
    // The sisters' medicines: the lines charged to the employee's account, not the slip charged to no account.
    p.append({"sisters' medicines, every location", dayInputs(13, all), "Total:", kEmployee});
    p.append({"out-patient income by company", dayInputs(24, all), "Total:", kOutPatient});
    for (qint16 code : {92, 93})
        p.append({"tabulated income", dayInputs(code, all), "Total:", kInPatient + kOutPatient + kCash});
    p.append({"statement of account listing", dayInputs(60, all), "Total:", kOutPatient});
    p.append({"daily credit sales", dayInputs(73, all), "Total:", kOutPatient});
    p.append({"cash daily income, gross", dayInputs(8), "Gross:", 277.20 - 92.40});
    p.append({"cash daily income, discount", dayInputs(8), "Discount:", 55.44 - 18.48});
    for (qint16 code : {8, 29, 31, 48, 50, 51}) p.append({"the day's cash", dayInputs(code), "Net:", kCash});
    p.append({"the day's cash of the shift", dayInputs(38, main, two), "Net:", kCash});
    p.append({"senior citizen logbook", dayInputs(62, all), "Net:", kCash});
    return p;
}

// The income summary of the month at the location, as its dialog rebuilds and shows it.
QString incomeSummary(const QString& location) {
    frmReportsRange dialog(1);
    for (QDateEdit* picker : {dialog.dpStartDate, dialog.dpEndDate}) picker->setMaximumDate(kMonthEnd);
    dialog.dpStartDate->setDate(kMonthStart);
    dialog.dpEndDate->setDate(kMonthEnd);
    dialog.cboLocation->setCurrentIndex(dialog.cboLocation->findData(location));
    return reportOf(dialog.cmdGenerate);
}

// What one pharmacy's income summary and its ranking of drugs by what left its shelf print.
struct PharmacyFigures {
    double net, cost, consumed;
};
PharmacyFigures pharmacyFigures(const QString& location) {
    const QString summary = incomeSummary(location);
    const QList<double> nets = figures(summary, QStringLiteral("Net:"));  // each patient type's, then the total
    return {nets.value(nets.size() - 1), figures(summary, QStringLiteral("Cost:")).value(0),
            figures(reportText(dayInputs(83, location)), QStringLiteral("Quantity:")).value(0)};
}

// A connection's income-summary lines by patient type, location and item, each figure to the centavo.
QStringList summaryLines(Fixture& f, const QString& key) {
    QStringList lines;
    Recordset rs = f.db().open(
        QStringLiteral("SELECT PatientType, LocationID, ItemID, SUM(Quantity) AS Qty, SUM(Amount) AS Gross, "
                       "SUM(Discount) AS Discount, SUM(NetAmount) AS Net, SUM(Cost) AS Cost FROM tbPharmaIncomeSummary "
                       "WHERE HostID = CAST(? AS VARCHAR(255)) GROUP BY PatientType, LocationID, ItemID "
                       "ORDER BY PatientType, LocationID, ItemID"),
        {key});
    for (; !rs.eof(); rs.MoveNext()) {
        QStringList line{rs.text(QStringLiteral("PatientType")), rs.text(QStringLiteral("LocationID")),
                         rs.text(QStringLiteral("ItemID"))};
        for (const char* figure : {"Qty", "Gross", "Discount", "Net", "Cost"})
            line << QString::number(cents(rs.value(QLatin1String(figure)).toDouble()), 'f', 2);
        lines << line.join(u' ');
    }
    return lines;
}

}  // namespace

// A day of every kind of charge: each report of income, of an account or of the day's cash prints what
// billing charged and the drawer holds, with switch 23 off and on.
class ChargedDay : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    PostedMonth day = plannedDay();

private slots:
    void initTestCase() {
        useSourceReports();
        f = std::make_unique<Fixture>();
        f->db().setHostId(QStringLiteral("WS-TEST"));
        gLocationID = QStringLiteral("20");
        postMonth(*f, day);
        f->exec("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class) VALUES ('C001', 'ACME CORP', 'C')");
        f->exec("UPDATE tbInvStockCard SET AcctNum = 'C001' WHERE RefNum = 'OP0001'");
        f->exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID, AverageCost, ItemStatus) "
            "VALUES ('100009', 'AMLODIPINE', '5 MG TABLET', 'C4', 6.50, 0)");
        gCompany = new CompanyService;
        f->connect({gCompany});
    }
    void cleanupTestCase() { f.reset(); }

    void everyReportPrintsWhatWasChargedAndKept_data() {
        QTest::addColumn<bool>("switch23");
        QTest::addColumn<int>("row");
        const QVector<Printed> p = printedTotals();
        for (bool on : {false, true})
            for (int i = 0; i < p.size(); ++i)
                QTest::addRow("%d %s, switch 23 %s", p[i].inputs.WhatReport, p[i].name, on ? "on" : "off") << on << i;
    }
    void everyReportPrintsWhatWasChargedAndKept() {
        QFETCH(bool, switch23);
        QFETCH(int, row);
        seniorReceiptWithRefund(*f, switch23);
        const Printed p = printedTotals().at(row);
        const QString text = reportText(p.inputs);
        const QList<double> printed = figures(text, QLatin1String(p.label));
        QVERIFY2(!printed.isEmpty(), qPrintable(text));
        QCOMPARE(printed.last(), cents(p.value));
        QVERIFY(!programEndRequested());
    }

    // The income summary, as each site's dialog rebuilds it (the statement's template at KEJ): every
    // patient type's net is what was charged or kept, the discount billing's credits and the drawer's.
    void theIncomeSummaryIsWhatWasChargedAndKept_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("switch23");
        for (const char* site : {"", "KEJ"})
            for (bool on : {false, true}) QTest::addRow("%s switch 23 %s", site, on ? "on" : "off") << site << on;
    }
    void theIncomeSummaryIsWhatWasChargedAndKept() {
        QFETCH(QString, site);
        QFETCH(bool, switch23);
        seniorReceiptWithRefund(*f, switch23);
        gClientCode = site;
        const QString text = incomeSummary(QString());
        gClientCode.clear();
        const QList<double> nets = figures(text, QStringLiteral("Net:"));
        QCOMPARE(nets, (QList<double>{kInPatient, cents(kOutPatient), cents(kCash),
                                      cents(kInPatient + kOutPatient + kCash)}));
        QCOMPARE(figures(text, QStringLiteral("Discount:")).value(0), cents(2.80 + 6.27 - 1.79 + 55.44 - 18.48));
        QCOMPARE(figures(text, QStringLiteral("Gross:")).value(0),
                 cents(9.40 + 28.00 + 62.65 - 17.90 + 27.20 + 277.20 - 92.40));
    }

    // A receipt paid at the main pharmacy, 8 amlodipine of it brought back with an advice made at either
    // pharmacy: the refund of 93.60 and the goods' cost of 52.00 both come off the main pharmacy's income
    // summary, where the sale counted them, so each pharmacy's margin is its own; the goods stand where
    // they came back, on that pharmacy's stock card and in what left its shelf.
    void aRefundsCostCountsWhereItsRefundCounts_data() {
        QTest::addColumn<QString>("adviceAt");
        QTest::newRow("advised at the main pharmacy") << "20";
        QTest::newRow("advised at the satellite") << "186";
    }
    void aRefundsCostCountsWhereItsRefundCounts() {
        QFETCH(QString, adviceAt);
        const QString main = QStringLiteral("20"), satellite = QStringLiteral("186");
        amlodipineReceipts(*f, false, adviceAt);
        const PharmacyFigures mainBefore = pharmacyFigures(main), satelliteBefore = pharmacyFigures(satellite);
        QCOMPARE(satelliteBefore.cost, 26.00);
        amlodipineReceipts(*f, true, adviceAt);
        const PharmacyFigures mainAfter = pharmacyFigures(main), satelliteAfter = pharmacyFigures(satellite);
        QCOMPARE(cents(mainAfter.net - mainBefore.net), -93.60);
        QCOMPARE(cents(mainAfter.cost - mainBefore.cost), -52.00);
        QCOMPARE(satelliteAfter.net, satelliteBefore.net);
        QCOMPARE(satelliteAfter.cost, satelliteBefore.cost);
        const bool atMain = adviceAt == main;
        QCOMPARE(mainAfter.consumed - mainBefore.consumed, atMain ? -8.0 : 0.0);
        QCOMPARE(satelliteAfter.consumed - satelliteBefore.consumed, atMain ? 0.0 : -8.0);
        for (const QString& location : {main, satellite}) {
            Recordset card = f->db().call(QStringLiteral("sp_Inv_StockCardList"),
                                          {location, "100009", kMonthStart, kMonthEnd});
            double cameBack = 0;
            for (; !card.eof(); card.MoveNext()) cameBack += card.value(QStringLiteral("QtyIn")).toDouble();
            QCOMPARE(cameBack, location == adviceAt ? 8.0 : 0.0);
        }
        seniorReceiptWithRefund(*f, false);
    }

    // A rebuild seeks its copy's lines of its period and of no day by the index, whatever other periods the table
    // holds: a month's rebuild after a year's reads no line of the year. Its lines of no day still go.
    void aRebuildSeeksItsOwnLinesAlone() {
        const QString key = f->db().workKey();
        f->exec(QStringLiteral(
                    "INSERT INTO tbPharmaIncomeSummary (HostID, MadeOn, PatientType, TransDate, ItemID, Quantity) "
                    "VALUES (?, GETDATE(), 'I', NULL, '100001', 1), (?, GETDATE(), 'I', '1900-01-01 00:00:00', "
                    "'100001', 1), (?, GETDATE(), 'I', '2025-06-01 08:00:00', '100001', 1), ('ANOTHER-COPY', "
                    "GETDATE(), 'I', NULL, '100001', 1)"),
                {key, key, key});
        QList<std::pair<QString, QVariantList>> replaced;
        f->db().setStatementObserver([&replaced](const QString& sql, const QVariantList& values) {
            if (sql.startsWith(QLatin1String("DELETE")) && sql.contains(QLatin1String("TransDate")))
                replaced.append({sql, values});
        });
        {
            UnitOfWork work(f->db());
            rebuildIncomeSummary(f->db(), kMonthStart, kMonthEnd);
            work.commit();
        }
        f->db().setStatementObserver({});
        QCOMPARE(replaced.size(), 1);
        QStringList searches;
        {
            // The plan is the embedded engine's own command.
            const Database::EmbeddedOnly embedded(f->db());
            for (Recordset plan = f->db().open(QStringLiteral("EXPLAIN QUERY PLAN ") + toSqlite(replaced.front().first),
                                               replaced.front().second);
                 !plan.eof(); plan.MoveNext())
                if (plan.text(QStringLiteral("detail")).contains(QLatin1String("tbPharmaIncomeSummary")))
                    searches << plan.text(QStringLiteral("detail"));
        }
        QVERIFY2(!searches.isEmpty(), qPrintable(replaced.front().first));
        for (const QString& search : searches)
            QVERIFY2(search.contains(QLatin1String("HostID=? AND TransDate")), qPrintable(searches.join(u'\n')));
        QCOMPARE(f->count(QStringLiteral("tbPharmaIncomeSummary"),
                          QStringLiteral("HostID = ? AND (TransDate IS NULL OR TransDate < '2026-01-01')"), {key}),
                 1);
        QCOMPARE(f->count(QStringLiteral("tbPharmaIncomeSummary"), QStringLiteral("HostID = 'ANOTHER-COPY'")), 1);
        f->exec(
            QStringLiteral("DELETE FROM tbPharmaIncomeSummary WHERE HostID = 'ANOTHER-COPY' OR TransDate < "
                           "'2026-01-01'"));
    }

    // On the hospital's server the summary is rebuilt by the statements that rebuild it on the embedded files,
    // for the connection's own lines, in one unit of work, day-old lines swept first: what the server is sent, run
    // on the same postings, gives the files' summary to the centavo (a refund's cost where its refund counts, a
    // line's own discount).
    void theServerIsSentWhatRebuildsTheFilesSummary() {
        amlodipineReceipts(*f, true, QStringLiteral("186"));
        f->exec(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, RefNum, PostOrReturn, Quantity, Amount, "
            "RevenueID, InOut, TransDate, LocationID, Shift, UserID) VALUES ('PH', 'H1', '2026000101', '100002', "
            "'IP0002', 0, 3, 30.00, 'PH', 'I', '2026-03-10 11:00:00', '20', 2, '1001')");
        f->exec(
            "INSERT INTO tbPharmaLineDiscount (StockCardID, Discount, Billed) SELECT MAX(StockCardID), 4.50, 0 "
            "FROM tbInvStockCard");
        f->exec("DELETE FROM tbPharmaIncomeSummary");
        {
            UnitOfWork work(f->db());
            rebuildIncomeSummary(f->db(), kMonthStart, kMonthEnd);
            work.commit();
        }
        const QStringList onTheFiles = summaryLines(*f, f->db().workKey());
        QVERIFY(onTheFiles.contains("C 20 100009 2.00 23.40 0.00 23.40 13.00"));
        QVERIFY2(onTheFiles.contains("I 20 100002 3.00 34.50 4.50 30.00 12.75"), qPrintable(onTheFiles.join(u'\n')));

        ScriptedOdbc server;
        const auto onServer = Database::openOdbc(QStringLiteral("DSN=HOSPITAL;UID=pharmacy"),
                                                 QString::fromLatin1(ScriptedOdbc::kDriver));
        {
            UnitOfWork work(*onServer);
            rebuildIncomeSummary(*onServer, kMonthStart, kMonthEnd);
            work.commit();
        }
        QStringList steps;
        QList<QPair<QString, QVariantList>> rebuild;
        for (qsizetype i = 0; i < server.sent().size(); ++i) {
            const QString& sql = server.sent().at(i);
            QVERIFY2(!sql.contains(QLatin1String("PharmaIncomeSummary_")), qPrintable(sql));
            if (sql.contains(QLatin1String("BEGIN TRANSACTION")))
                steps << QStringLiteral("BEGIN");
            else if (sql.startsWith(QLatin1String("COMMIT")))
                steps << QStringLiteral("COMMIT");
            else if (sql.contains(QLatin1String("tbPharmaIncomeSummary"))) {
                steps << sql.section(u' ', 0, 0);
                rebuild.append({sql, server.values().at(i)});
            }
        }
        QCOMPARE(steps, (QStringList{"BEGIN", "DELETE", "DELETE", "INSERT", "COMMIT"}));
        // The key is bound, the connection's own.
        QCOMPARE(rebuild.at(1).second.value(0).toString(), onServer->workKey());
        QCOMPARE(rebuild.at(2).second.value(0).toString(), onServer->workKey());
        QVERIFY(onServer->workKey() != f->db().workKey());

        f->exec("DELETE FROM tbPharmaIncomeSummary");
        {
            UnitOfWork work(f->db());
            for (const auto& [sql, values] : rebuild) f->db().execute(sql, values);
            work.commit();
        }
        QCOMPARE(summaryLines(*f, onServer->workKey()), onTheFiles);
        seniorReceiptWithRefund(*f, false);
        f->exec("DELETE FROM tbInvStockCard WHERE RefNum IN ('OR0045121', 'OR0045122', 'IP0002')");
        f->exec("DELETE FROM tbPharmaLineDiscount");
    }
};

TABLORA_TEST(ChargedDay)
#include "tst_ChargedDay.moc"
