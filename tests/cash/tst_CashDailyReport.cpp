#include "cash/frmCashReport.h"
#include "platform/Prompt.h"
#include "reports/Report.h"
#include "reports/frmView.h"
#include "support/Fixture.h"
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
    // Another workstation's report of the same moment.
    f.exec("INSERT INTO Pharma_IncomeCash (HostID, RefNum) VALUES ('WS-OTHER', 'X-1')");
}

}  // namespace

class CashDailyReport : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }

    void generates_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("refs");
        QTest::newRow("all encoders") << true << 29 << QStringList{"A-1", "A-2"};
        QTest::newRow("current encoder") << false << 30 << QStringList{"A-1"};
    }
    void generates() {
        QFETCH(bool, all);
        QFETCH(int, code);
        QFETCH(QStringList, refs);
        Fixture f;
        seed(f);
        f.exec("INSERT INTO Pharma_IncomeCash (HostID, RefNum) VALUES ('WS-TEST', 'OLD')");
        frmCashReport::ReportType = 1;
        frmCashReport w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Daily Income Report"));
        QCOMPARE(w.dpReportDate->maximumDate(), QDate(2026, 12, 12));
        QVERIFY(w.optCurrent->isChecked());
        w.dpReportDate->setDate(QDate(2026, 12, 11));
        (all ? w.optAll : w.optCurrent)->setChecked(true);
        qint16 shownCode = 0;
        QStringList dates;
        QString shownText;
        Prompt::queueDialog([&](QDialog* d) {
            auto* view = static_cast<frmView*>(d);
            shownCode = view->WhatReport;
            dates = {view->ReportDate.toString(Qt::ISODate), view->StartDate, view->EndDate};
            shownText = view->report()->document().text();
        });
        QTest::mouseClick(w.cmdGenerate, Qt::LeftButton);
        QCOMPARE(shownCode, qint16(code));
        QCOMPARE(dates, (QStringList{"2026-12-11", "12/11/2026", "12/11/2026"}));
        QVERIFY(!shownText.isEmpty());
        const Recordset rs = f.db().open(
            "SELECT RefNum FROM Pharma_IncomeCash WHERE HostID = 'WS-TEST' ORDER BY RefNum");
        QStringList mine;
        for (const QVariantList& row : rs.rows()) mine << row.value(0).toString();
        QCOMPARE(mine, refs);
        QCOMPARE(f.count("Pharma_IncomeCash", "HostID = 'WS-OTHER'"), 1);
    }

    void withoutReportTypeNothingIsGenerated() {
        Fixture f;
        seed(f);
        frmCashReport::ReportType = 0;
        frmCashReport w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Cash Daily Income Report"));
        QTest::mouseClick(w.cmdGenerate, Qt::LeftButton);
        QVERIFY(Prompt::shown().isEmpty());
        QCOMPARE(f.count("Pharma_IncomeCash"), 1);
    }
};

TABLORA_TEST(CashDailyReport)
#include "tst_CashDailyReport.moc"
