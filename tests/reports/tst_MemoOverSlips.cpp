/*
 * Posts two discounted employee slips and one credit memo that takes both back whole, then checks
 * that the per-drug reports net each drug to zero. All posting happens once, before the first
 * test, through one shared fixture; the tests after it only read reports, so they don't depend on
 * each other's order. The slips carry different discount rates, so a memo discount spread over
 * both lines would show up in the figures.
 */
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/PostedMonth.h"
#include "reports/ReportTestSupport.h"
#include "reports/ReportText.h"
#include "reports/engine/frmView.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

const QString kOutlet = QStringLiteral("17");
const QDate kIssued(2026, 3, 20), kReturned(2026, 4, 2);
const QString kParacetamol = QLatin1String(kMonthItems[0].id), kLosartan = QLatin1String(kMonthItems[3].id);

// The slip's stock at the outlet, held first.
void holdOutlet() { holdStock({{kParacetamol, kOutlet}, {kLosartan, kOutlet}}); }

// Ten of an item on an employee slip at the second outlet.
MonthLine employeeLine(const QString& item, double gross) {
    // The caller gives the gross, and it has to be the charge for ten units: 10 x 2.80 = 28.00 for
    // paracetamol, 10 x 13.60 = 136.00 for losartan.
    return {kIssued, 1, kOutlet, 'O', MonthLine::Issue, item, 10, gross, 0, kEmployeeVisit, {}, 0};
}

// The slip of the line, its discount sent to billing.
QString employeeSlip(Fixture& f, const MonthLine& line, double discount) {
    QString slip;
    postOn(
        f, kIssued, [&] { slip = postEmployeeMedicines(line, discount); }, holdOutlet);
    return slip;
}

// One credit memo that takes back the whole of each slip's line.
void returnWhole(Fixture& f, const QList<std::pair<QString, MonthLine>>& slips) {
    const MonthPatient& p = monthPatient(QLatin1String(kEmployeeVisit));
    const ReturnTwin& twin = ReturnTwin::outPatientWindow();
    EntryLines lines(returnColumns(twin));
    QVector<EntryLine> returned;
    for (const auto& [slip, issued] : slips) {
        EntryLine line;
        line.chargeSlip = slip;
        line.itemCode = issued.item;
        line.requested = issued.qty;
        line.issued = issued.qty;
        // The gross goes in, 28.00 or 136.00, and no discount is set on the line; the 2.80 and
        // 6.80 expected back must come from the posting.
        line.amount = Currency::fromDouble(issued.gross);
        line.locationId = kOutlet;
        returned << line;
    }
    lines.setLines(returned);
    postOn(
        f, kReturned,
        [&] {
            ReturnPosting posting(lines, twin, {false, p.id, p.hospNum, p.room, p.doctor, kOutlet, {}, {}, gShift});
            posting.holdInOrder();
            QCOMPARE(posting.post(), ReturnPosting::Outcome::Posted);
        },
        holdOutlet);
}

frmViewInputs inputs(qint16 code, const QString& drug = {}) {
    frmViewInputs in;
    in.WhatReport = code;
    in.StartDate = QStringLiteral("03/01/2026");
    // The period has to span both the March issue and the April return. Ending it in March would
    // leave paracetamol at 25.20 instead of zero.
    in.EndDate = QStringLiteral("04/30/2026");
    in.DrugCode = drug;
    in.Checked = true;  // the second outlet
    in.LocationID = kOutlet;
    in.ItemClassificationID = QStringLiteral("%");
    in.PatientType = QStringLiteral("ALL");
    in.IN_OR_OUT = 1;
    return in;
}

}  // namespace

// Two employee slips at the second outlet, paracetamol 28.00 at 10 % and losartan 136.00 at 5 %, both
// taken back whole on one credit memo: billing gave back 2.80 and 6.80, and every report of one drug
// nets each to nothing, its return the charge of its own slip.
class MemoOverSlips : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

private slots:
    // The order matters: master files, then the outlet and its stock, then the service and user
    // code, and only then the slips, whose numbers the memo needs.
    void initTestCase() {
        useSourceReports();
        f = std::make_unique<Fixture>();
        monthMasterFiles(*f);
        f->exec(
            "INSERT INTO tbInvLocation (LocationID, Location, inventorytype, IsWareHouse, IsDispensingArea, Status) "
            "VALUES ('17', 'SECOND OUTLET', 'P', 0, 1, 'A')");
        for (const QString& item : {kParacetamol, kLosartan})
            f->exec(
                "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES (?, "
                "'17', 100, 2.80, 13.60)",
                {item});
        gDrug = new DrugService;
        f->connect({gDrug});
        gUserCode = QStringLiteral("1001");
        const MonthLine paracetamol = employeeLine(kParacetamol, 28.00), losartan = employeeLine(kLosartan, 136.00);
        const QString first = employeeSlip(*f, paracetamol, 2.80);
        const QString second = employeeSlip(*f, losartan, 6.80);
        returnWhole(*f, {{first, paracetamol}, {second, losartan}});
        // Leaving out the two slips' own numbers leaves what the memo credited: -(2.80 + 6.80) =
        // -9.60.
        QCOMPARE(f->scalar("SELECT SUM(Amount) FROM BILLING..tbBillCharges WHERE RefNum NOT IN (?, ?)", {first, second})
                     .toDouble(),
                 -9.60);
    }
    void cleanupTestCase() { f.reset(); }

    void eachDrugNetsToNothing_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("drug");
        QTest::addColumn<double>("taken");
        for (const QString& drug : {kParacetamol, kLosartan}) {
            // The charge less its own slip's discount: 28.00 - 2.80 = 25.20 and 136.00 - 6.80 =
            // 129.20. Spreading the 9.60 by gross over both lines would give paracetamol only 1.64
            // of discount, so 26.36.
            const double taken = drug == kParacetamol ? -25.20 : -129.20;
            QTest::addRow("7 at the second outlet, %s", qPrintable(drug)) << "TEZOL" << 7 << drug << taken;
            QTest::addRow("22 at the second outlet, %s", qPrintable(drug)) << "TEZOL" << 22 << drug << taken;
            QTest::addRow("7 at every location, %s", qPrintable(drug)) << "" << 7 << drug << taken;
        }
    }
    void eachDrugNetsToNothing() {
        QFETCH(QString, site);
        QFETCH(int, code);
        QFETCH(QString, drug);
        QFETCH(double, taken);
        gClientCode = site;
        const QString text = reportText(inputs(qint16(code), drug));
        // Cleared before the checks, since a failed check returns at once and would leave the site
        // set for the next row.
        gClientCode.clear();
        // The return gives back what its own slip charged.
        QVERIFY2(text.contains(formatNumber(taken, QStringLiteral("#,##0.00"))), qPrintable(text));
        // A missing amount line reads as -1 and fails rather than passing for zero. Zero alone
        // would also fit a report that read neither slip nor memo, hence the check on the return's
        // own figure before it.
        QCOMPARE(figures(text, QStringLiteral("Amount:")).value(0, -1), 0.0);
        QVERIFY(!programEndRequested());
    }

    void theMonthlyIncomePerItemNetsEachDrugToNothing() {
        const QString text = reportText(inputs(97));
        // The same two items whose ids the slips use, looked up here by name.
        for (const MonthItem& item : {kMonthItems[0], kMonthItems[3]})
            QCOMPARE(drugLine(text, QLatin1String(item.name)), 0.0);
        QCOMPARE(figures(text, QStringLiteral("Total:")).value(0, -1), 0.0);
    }
};

TABLORA_TEST(MemoOverSlips)
#include "tst_MemoOverSlips.moc"
