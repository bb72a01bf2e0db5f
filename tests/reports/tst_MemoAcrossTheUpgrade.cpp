#include "app/mdlMain.h"
#include "database/PostedLines.h"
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

const QString kMain = QStringLiteral("20");
const QDate kOldSlip(2026, 3, 18), kNewSlip(2026, 3, 20), kMemo(2026, 3, 25);
const QString kParacetamol = QLatin1String(kMonthItems[0].id), kLosartan = QLatin1String(kMonthItems[3].id);

MonthLine employeeLine(const QDate& day, const QString& item, double quantity, double billed) {
    MonthLine l{day, 1, kMain, 'O', MonthLine::Issue, item, quantity, 0, 0, kEmployeeVisit, {}, 0};
    l.gross = cents(quantity * (item == kParacetamol ? kMonthItems[0].priceOut : kMonthItems[3].priceOut));
    l.employee = true;
    l.billed = billed;
    return l;
}

// The old slip, saved before the lines kept their own discounts: 10 paracetamol, 28.00 less 10 % (2.80)
// credited by billing. The new slip: 30 losartan at its MDRP price, which the 10 % passes over, and 10
// paracetamol less 2.80.
struct Slips {
    QString old, fresh;
};
Slips postSlips(Fixture& f) {
    Slips s;
    MonthLine oldLine = employeeLine(kOldSlip, kParacetamol, 10, 2.80);
    postOn(f, kOldSlip, [&] { s.old = postEmployeeMedicines(QVector<MonthLine*>{&oldLine}); });
    f.exec(
        "DELETE FROM tbPharmaLineDiscount WHERE StockCardID IN (SELECT StockCardID FROM tbInvStockCard WHERE RefNum "
        "= ?)",
        {s.old});
    MonthLine losartan = employeeLine(kNewSlip, kLosartan, 30, 0),
              paracetamol = employeeLine(kNewSlip, kParacetamol, 10, 2.80);
    postOn(f, kNewSlip, [&] { s.fresh = postEmployeeMedicines(QVector<MonthLine*>{&losartan, &paracetamol}); });
    return s;
}

// One line of the memo: a slip's item and the quantity it takes back.
struct Back {
    QString slip, item;
    double quantity = 0;
};

// One credit memo over the lines, as the out-patient return window posts it; its number.
QString postMemo(Fixture& f, const QList<Back>& back) {
    const MonthPatient& p = monthPatient(QLatin1String(kEmployeeVisit));
    const ReturnTwin& twin = ReturnTwin::outPatientWindow();
    EntryLines lines(returnColumns(twin));
    QVector<EntryLine> returned;
    for (const Back& b : back) {
        EntryLine line;
        line.chargeSlip = b.slip;
        line.itemCode = b.item;
        line.requested = b.quantity;
        line.issued = b.quantity;
        line.locationId = kMain;
        returned << line;
    }
    lines.setLines(returned);
    QString memo;
    postOn(f, kMemo, [&] {
        ReturnPosting posting(lines, twin, {false, p.id, p.hospNum, p.room, p.doctor, kMain, {}, {}, gShift});
        posting.holdInOrder();
        QCOMPARE(posting.post(), ReturnPosting::Outcome::Posted);
        memo = posting.number();
    });
    return memo;
}

frmViewInputs monthInputs(qint16 code, const QString& drug = {}) {
    frmViewInputs in;
    in.WhatReport = code;
    in.StartDate = QStringLiteral("03/01/2026");
    in.EndDate = QStringLiteral("03/31/2026");
    in.DrugCode = drug;
    in.LocationID = kMain;
    in.ItemClassificationID = QStringLiteral("%");
    in.PatientType = QStringLiteral("ALL");
    in.IN_OR_OUT = 1;
    return in;
}

}  // namespace

// A credit memo over a line of a slip saved before the lines kept their own discounts and lines of a slip
// saved after: each line gives back its own slip's discount for its units, the lines add up to what billing
// credited the memo, and every report of one drug nets it to what its lines were charged.
class MemoAcrossTheUpgrade : public QObject {
    Q_OBJECT

private slots:
    void init() { useSourceReports(); }

    void eachLineGivesBackItsOwnSlipsDiscount_data() {
        QTest::addColumn<double>("oldParacetamol");
        QTest::addColumn<double>("newParacetamol");
        QTest::addColumn<double>("newLosartan");
        QTest::newRow("old paracetamol and new losartan") << 10.0 << 0.0 << 30.0;
        QTest::newRow("old and new paracetamol") << 10.0 << 10.0 << 0.0;
        QTest::newRow("old paracetamol and the whole new slip") << 10.0 << 10.0 << 30.0;
        QTest::newRow("half of each paracetamol, some losartan") << 5.0 << 5.0 << 12.0;
        QTest::newRow("old paracetamol alone") << 10.0 << 0.0 << 0.0;
        QTest::newRow("the new slip alone") << 0.0 << 10.0 << 30.0;
    }
    void eachLineGivesBackItsOwnSlipsDiscount() {
        QFETCH(double, oldParacetamol);
        QFETCH(double, newParacetamol);
        QFETCH(double, newLosartan);
        Fixture f;
        monthMasterFiles(f);
        gDrug = new DrugService;
        f.connect({gDrug});
        gUserCode = QStringLiteral("1001");
        const Slips slips = postSlips(f);
        QCOMPARE(f.count("tbPharmaLineDiscount",
                         "StockCardID IN (SELECT StockCardID FROM tbInvStockCard WHERE "
                         "RefNum = ?)",
                         {slips.old}),
                 0);
        QList<Back> back;
        if (oldParacetamol > 0) back << Back{slips.old, kParacetamol, oldParacetamol};
        if (newLosartan > 0) back << Back{slips.fresh, kLosartan, newLosartan};
        if (newParacetamol > 0) back << Back{slips.fresh, kParacetamol, newParacetamol};
        const QString memo = postMemo(f, back);

        // Each line of the memo, as every report reads it: 10 % of its paracetamol's charge, none of losartan.
        double linesDiscount = 0;
        for (const Back& b : back) {
            Recordset line = f.db().open(QStringLiteral("SELECT SUM(Discount) AS Discount, SUM(Net) AS Net FROM (") +
                                             postedLinesQuery() +
                                             QStringLiteral(") p WHERE p.CreditMemoNum = CAST(? AS VARCHAR(255)) AND "
                                                            "p.RefNum = CAST(? AS VARCHAR(255)) AND p.ItemID = "
                                                            "CAST(? AS VARCHAR(255))"),
                                         {memo, b.slip, b.item});
            const bool paracetamol = b.item == kParacetamol;
            const double gross = cents(b.quantity * (paracetamol ? 2.80 : 13.60));
            const double discount = paracetamol ? cents(0.28 * b.quantity) : 0;
            const QString which = QStringLiteral("%1 of %2").arg(b.item, b.slip == slips.old ? "the old slip" : "new");
            QVERIFY2(qFuzzyCompare(1 + line.value("Discount").toDouble(), 1 - discount), qPrintable(which));
            QVERIFY2(qFuzzyCompare(line.value("Net").toDouble(), -(gross - discount)), qPrintable(which));
            linesDiscount -= discount;
        }
        // Billing credited the memo what its lines gave back, to the centavo.
        const double credit =
            f.scalar("SELECT ISNULL(SUM(Amount), 0) FROM BILLING..tbBillCharges WHERE RefNum = ? AND DrCr = 'C'",
                     {memo})
                .toDouble();
        QCOMPARE(cents(credit), cents(linesDiscount));

        // Each drug nets to what is left of its slips' lines, at what they charged.
        const double paracetamolLeft = cents(2.52 * (20 - oldParacetamol - newParacetamol));
        const double losartanLeft = cents(13.60 * (30 - newLosartan));
        const QString perItem = reportText(monthInputs(97));
        QCOMPARE(drugLine(perItem, QLatin1String(kMonthItems[0].name)), paracetamolLeft);
        QCOMPARE(drugLine(perItem, QLatin1String(kMonthItems[3].name)), losartanLeft);
        QCOMPARE(figures(perItem, QStringLiteral("Total:")).value(0, -1), cents(paracetamolLeft + losartanLeft));
        for (const auto& [item, left] : {std::pair{kParacetamol, paracetamolLeft}, {kLosartan, losartanLeft}}) {
            const QString distribution = reportText(monthInputs(7, item));
            QCOMPARE(figures(distribution, QStringLiteral("Amount:")).value(0, -1), left);
        }
        QVERIFY(!programEndRequested());
    }
};

TABLORA_TEST(MemoAcrossTheUpgrade)
#include "tst_MemoAcrossTheUpgrade.moc"
