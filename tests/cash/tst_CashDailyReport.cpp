#include "cash/cashreport/frmCashReport.h"
#include "database/ProcedureRegistry.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/engine/Report.h"
#include "reports/engine/frmView.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tablora;
using tablora::test::Fixture;

namespace {

void seed(Fixture& f) {
    f.db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    const char* sql =
        "INSERT INTO BILLING..tbCashAssessment (IDNum, Name, RefNum, ItemID, Description, Quantity, "
        "Amount, Discount, ORNumber, RevenueID, userid, TransDate) VALUES (?, ?, ?, 'I1', 'BIOGESIC', 1, "
        "?, 0, ?, 'PH', ?, ?)";
    f.exec(sql, {"CASH", "WALK IN", "A-1", 100, "OR-1", "1001", "2026-12-11 09:00:00"});
    f.exec(sql, {"CASH", "WALK IN", "A-2", 40, "OR-2", "2002", "2026-12-11 15:00:00"});
    f.exec(sql, {"CASH", "WALK IN", "A-3", 70, QVariant(), "1001", "2026-12-11 16:00:00"});
    f.exec(sql, {"CASH", "WALK IN", "A-4", 60, "OR-4", "1001", "2026-12-10 09:00:00"});
    // An earlier run's rows, this workstation's and another's: the table is one for all.
    f.exec("INSERT INTO Pharma_IncomeCash (HostID, RefNum) VALUES ('WS-OTHER', 'X-1'), ('WS-TEST', 'OLD')");
}

QStringList workRows(Fixture& f) {
    QStringList refs;
    const Recordset rows = f.db().open("SELECT RefNum FROM Pharma_IncomeCash ORDER BY RefNum");
    for (const QVariantList& row : rows.rows()) refs << row.value(0).toString();
    return refs;
}

// The window on 11 December with the encoders chosen.
void chooseDay(frmCashReport& w, bool all) {
    w.dpReportDate->setDate(QDate(2026, 12, 11));
    (all ? w.optAll : w.optCurrent)->setChecked(true);
}

}  // namespace

class CashDailyReport : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }

    void generates_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("refs");
        QTest::newRow("all encoders") << true << 29 << "Pharma_CashDailyReportLoad" << QVariantList{QDate(2026, 12, 11)}
                                      << QStringList{"A-1", "A-2"};
        QTest::newRow("current encoder") << false << 30 << "Pharma_CashDailyReportLoadUserid"
                                         << QVariantList{QDate(2026, 12, 11), "1001"} << QStringList{"A-1"};
    }
    // The whole table is emptied and refilled for the day in one unit of work;
    // the server is sent the delete, naming no column, and the load with the
    // day as a date, then the report's own query.
    void generates() {
        QFETCH(bool, all);
        QFETCH(int, code);
        QFETCH(QString, procedure);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, refs);
        Fixture f;
        seed(f);
        frmCashReport::ReportType = 1;
        frmCashReport w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Daily Income Report"));
        QCOMPARE(w.dpReportDate->maximumDate(), QDate(2026, 12, 12));
        QVERIFY(w.optCurrent->isChecked());
        chooseDay(w, all);
        qint16 shownCode = 0;
        QStringList dates;
        QString shownText;
        QStringList sentBeforeTheReport;
        // The fixture's own rows leave the saves' lock wait in force; a look-up, as the window makes, sets the
        // look-ups' wait back, so the report's unit of work sets its own.
        f.db().open(QStringLiteral("SELECT COUNT(*) FROM Pharma_IncomeCash"));
        test::SentToServer sent;
        Prompt::queueDialog([&](QDialog* d) {
            sentBeforeTheReport = sent.texts();
            auto* view = static_cast<frmView*>(d);
            shownCode = view->WhatReport;
            dates = {view->ReportDate.toString(Qt::ISODate), view->StartDate, view->EndDate};
            shownText = view->report()->document().text();
        });
        QTest::mouseClick(w.cmdGenerate, Qt::LeftButton);
        QCOMPARE(shownCode, qint16(code));
        QCOMPARE(dates, (QStringList{"2026-12-11", "12/11/2026", "12/11/2026"}));
        QVERIFY(!shownText.isEmpty());
        QCOMPARE(workRows(f), refs);

        const QString load = execStatement(procedure, {}, int(values.size()));
        const QString mark = QStringLiteral(
            "INSERT INTO tbPharmaSaveMark (MarkID, SaveNumber, MarkedOn, DocumentKind, DocumentNo, PartyName, Total) "
            "VALUES (?, ?, GETDATE(), ?, ?, ?, ?)");
        // One unit of work, its begin and its commit each one batch that also sets the lock wait; the save's
        // mark before its commit.
        QCOMPARE(
            sentBeforeTheReport.mid(0, 6),
            (QStringList{"SET LOCK_TIMEOUT 15000; BEGIN TRANSACTION", "DELETE FROM Pharma_IncomeCash",
                         catalogueLookUps(QString(), ProcedureRegistry::instance().namesIn(QString())).constFirst().sql,
                         load, mark, "COMMIT TRANSACTION; SET LOCK_TIMEOUT 2000"}));
        QCOMPARE(sent.valuesOf("DELETE FROM Pharma_IncomeCash"), QVariantList());
        QCOMPARE(sent.valuesOf(load), values);
        for (const QStringList& faults : test::serverFormFaults(sentBeforeTheReport))
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The delete and the load are one unit of work: a load that fails leaves
    // the earlier rows as they were, is told, and shows no report.
    void aFailedLoadKeepsTheEarlierRows() {
        Fixture f;
        seed(f);
        f.exec("DROP TABLE BILLING.tbCashAssessment");
        frmCashReport::ReportType = 1;
        frmCashReport w;
        chooseDay(w, true);
        w.cmdGenerate_Click();
        QVERIFY(!programEndRequested());
        QVERIFY2(Prompt::shownTexts().last().startsWith("The cash report was not made. no such table"),
                 qPrintable(Prompt::shownTexts().last()));
        QCOMPARE(workRows(f), (QStringList{"OLD", "X-1"}));
        QCOMPARE(f.db().transactionDepth(), 0);
        QVERIFY(!Prompt::shownTexts().contains("frmView"));
    }

    void withoutReportTypeNothingIsGenerated() {
        Fixture f;
        seed(f);
        frmCashReport::ReportType = 0;
        frmCashReport w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Cash Daily Income Report"));
        QTest::mouseClick(w.cmdGenerate, Qt::LeftButton);
        QVERIFY(Prompt::shown().isEmpty());
        QCOMPARE(f.count("Pharma_IncomeCash"), 2);
    }
};

TABLORA_TEST(CashDailyReport)
#include "tst_CashDailyReport.moc"
