#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "platform/Prompt.h"
#include "reports/ReportText.h"
#include "reports/engine/frmView.h"
#include "suite/DrugService.h"
#include "support/Fixture.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

// December's cefuroxime at the main pharmacy, pharmacy switch 23 on: billing took O.R. 914 (4 tablets) and
// O.R. 926 (5); a ward issued 20 to an admitted patient, who returned 8; the next day an advice took 2 back
// of each receipt, and the switch wrote each advice's stock-card line beside its own row.
void returnedMonth(Fixture& f) {
    f.db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    gLocationID = QStringLiteral("20");
    gDrug = new DrugService;
    f.connect({gDrug});
    f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', 1)");
    LoadSwitches();
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID, AntibioticClassID, AverageCost) "
        "VALUES ('100005', 'CEFUROXIME', '500 MG TABLET', 'C2', '2', 42)");
    f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceOut) VALUES ('100005', '20', 100, 50.40)");
    f.exec(
        "INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status, classificationtype) "
        "VALUES ('C2', 'ANTIBIOTICS', 'A', 'D')");
    f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('2026000101', 'H1')");
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (AssessmentID, RefNum, ORNumber, ItemID, RevenueID, Quantity, Amount) "
        "VALUES (914, 'PH000914', 'OR914', '100005', 'PH', 4, 201.60), (926, 'PH000926', 'OR926', '100005', 'PH', 5, "
        "252.00)");
    const char* line =
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, RefNum, CreditMemoNum, PostOrReturn, "
        "Quantity, Amount, NetAmount, RevenueID, RoomID, InOut, TransDate, LocationID, Shift, UserID) "
        "VALUES (?, ?, ?, '100005', ?, ?, ?, ?, ?, ?, 'PH', ?, ?, ?, '20', 1, '1001')";
    f.exec(line, {"PH", "H3", "OPD0001", "OR914", QString(), 1, 4, 201.60, 201.60, "OPD", "O", "2026-12-11 09:00:00"});
    f.exec(line, {"PH", "H4", "OPD0002", "OR926", QString(), 1, 5, 252.00, 252.00, "OPD", "O", "2026-12-11 10:00:00"});
    f.exec(line, {"PH", "H1", "2026000101", "CS0001", QString(), 1, 20, 1092.00, 0, "101", "I", "2026-12-10 08:00:00"});
    f.exec(line, {"PC", "H1", "2026000101", "CS0001", "CM0001", 2, 8, 436.80, 0, "101", "I", "2026-12-11 08:00:00"});
    f.exec(
        "INSERT INTO BILLING..tbAssessmentNum (assessmentnum, PreNumberAssessment, CMAdviseNum, CMNumber) VALUES (0, "
        "0, "
        "41, 7)");
    for (const auto& [receipt, row] : {std::pair{"OR914", 914}, std::pair{"OR926", 926}}) {
        CreditAdviceLine back;
        back.orNumber = QLatin1String(receipt);
        back.itemId = QStringLiteral("100005");
        back.unitPrice = 50.40;
        back.quantity = 2;
        back.amount = 100.80;
        back.receiptRow = row;
        QVERIFY(!SaveCreditAdvice(QStringLiteral("REYES, PEDRO"), QStringLiteral("1001"), {back}).isEmpty());
    }
    QCOMPARE(f.count("tbInvStockCard", "SummaryCode = 'PC' AND IdNum = 'CASH' AND CreditMemoNum IN ('CM7', 'CM8')"), 2);
}

frmViewInputs monthOf(qint16 code) {
    frmViewInputs in;
    in.WhatReport = code;
    in.StartDate = QStringLiteral("12/01/2026");
    in.EndDate = QStringLiteral("12/31/2026");
    in.LocationID = QStringLiteral("20");
    in.ItemClassificationID = QStringLiteral("%");
    return in;
}

// What the report window prints of the month as rows, its column captions first.
QVector<ExportRow> printedRows(qint16 code) {
    frmView& view = frmView::instance();
    static_cast<frmViewInputs&>(view) = monthOf(code);
    QVector<ExportRow> rows;
    Prompt::queueDialog([&rows](QDialog* d) {
        if (ReportPtr r = static_cast<frmView*>(d)->report()) rows = r->exportRows();
    });
    Prompt::exec(&view);
    return rows;
}

// The sum of a column the report prints for its lines, from its caption down.
double columnTotal(const QVector<ExportRow>& rows, const QString& caption) {
    double total = 0;
    int column = -1;
    for (const ExportRow& row : rows) {
        if (column < 0) {
            column = int(row.cells.indexOf(QVariant(caption)));
            continue;
        }
        if (column < row.cells.size() && !row.bold) total += row.cells[column].toDouble();
    }
    return total;
}

}  // namespace

// A return advised back on a paid receipt counts once: the stock-card line pharmacy switch 23 writes
// beside the advice's own row moves the stock and counts nothing.
class AdvisedReturns : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

private slots:
    void initTestCase() {
        useSourceReports();
        f = std::make_unique<Fixture>();
        returnedMonth(*f);
    }
    void cleanupTestCase() { f.reset(); }

    void theSummaryOfReturnedMedicinesCountsEachReturnOnce() {
        const QString text = reportText(monthOf(69));
        QCOMPARE(figures(text, QStringLiteral("Quantity:")).value(0), 12.0);
        QCOMPARE(columnTotal(printedRows(69), QStringLiteral("Postings")), 3.0);
        QCOMPARE(figures(text, QStringLiteral("Amount:")).value(0), 436.80 + 2 * 100.80);
    }

    // The month's postings of the item: two receipts, the ward's issue and return, two advices.
    void everyCountOfPostingsCountsEachReturnOnce_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        for (int code : {63, 65, 66, 78, 83, 84, 85, 86, 88, 89, 91, 93})
            QTest::addRow("%d", code) << code << QStringLiteral("Postings");
        QTest::addRow("67") << 67 << QStringLiteral("Lines");
    }
    void everyCountOfPostingsCountsEachReturnOnce() {
        QFETCH(int, code);
        QFETCH(QString, caption);
        QCOMPARE(columnTotal(printedRows(qint16(code)), caption), 6.0);
    }
};

TABLORA_TEST(AdvisedReturns)
#include "tst_AdvisedReturns.moc"
