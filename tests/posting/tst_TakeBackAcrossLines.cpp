#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/posted/frmListPosted.h"
#include "posting/posted/frmListPostedOP.h"
#include "reports/PostedMonth.h"
#include "reports/ReportText.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/frmView.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

const QString kMain = QStringLiteral("20");
const QString kParacetamol = QLatin1String(kMonthItems[0].id);
const QDate kIssued(2026, 3, 26), kReturned(2026, 3, 28);

// The patient's request of paracetamol on two lines, 10 each, under one charge slip, in the order given: the
// senior citizen's discount taken at the posting on one line (a fifth of its amount) and not on the other, as
// the request window posts them.
void postRequest(Fixture& f, const MonthPatient& p, double unitPrice, bool discountedFirst) {
    postOn(f, kIssued, [&] {
        for (const bool discounted : {discountedFirst, !discountedFirst}) {
            EntryLine line;
            line.itemCode = kParacetamol;
            line.issued = 10;
            const double gross = cents(10 * unitPrice);
            const double charged = discounted ? cents(gross * 0.8) : gross;
            line.amount = Currency::fromDouble(charged);
            if (discounted) {
                line.discounted = true;
                line.oldAmount = Currency::fromDouble(gross);
            }
            StockCardLine card = issueStockCardLine({p.hospNum, p.id, p.room, p.doctor, {}, kMain, 1}, line,
                                                    QStringLiteral("CS0026"), charged);
            card.inOut = p.inPatient ? QStringLiteral("I") : QStringLiteral("O");
            gDrug->Drug.AppendStockCard(card);
        }
    });
}

// One credit memo taking back the quantity of the slip's paracetamol, as the return window posts it; its number.
QString postReturn(Fixture& f, const MonthPatient& p, double quantity) {
    const ReturnTwin& twin = p.inPatient ? ReturnTwin::inPatientWindow() : ReturnTwin::outPatientWindow();
    EntryLines lines(returnColumns(twin));
    EntryLine line;
    line.chargeSlip = QStringLiteral("CS0026");
    line.itemCode = kParacetamol;
    line.requested = 20;
    line.issued = quantity;
    line.locationId = kMain;
    lines.setLines({line});
    QString memo;
    postOn(f, kReturned, [&] {
        ReturnPosting posting(lines, twin, {false, p.id, p.hospNum, p.room, p.doctor, kMain, {}, {}, gShift});
        posting.holdInOrder();
        QCOMPARE(posting.post(), ReturnPosting::Outcome::Posted);
        memo = posting.number();
    });
    return memo;
}

QString shown(const QLabel* label) { return label->text().trimmed(); }
QString money(double v) { return formatNumber(v, QStringLiteral("###,###,##0.00")); }

// The total discount the printed list (its Print button) shows.
QString printedDiscount(PostedListWindow& w, qint16 code) {
    QString printed;
    Prompt::queueDialog([&](QDialog* d) {
        auto* view = static_cast<frmView*>(d);
        QCOMPARE(view->WhatReport, code);
        printed = view->report()->document().text();
    });
    QTest::mouseClick(w.cdmPrintPosted, Qt::LeftButton);
    const QList<double> found = figures(printed, QStringLiteral("Total Discount:"));
    return found.isEmpty() ? printed : money(found.last());
}

}  // namespace

// DELA CRUZ, an in-patient, and REYES, an out-patient, each had paracetamol (a senior-discounted item) on two
// lines of one request, 10 each, one line charged less the senior citizen's 20 % at its posting and one not.
// Part of it comes back on one credit memo, the first line's units first: every unit gives back what its own
// line took, so the posted lists with and without the senior mark, the printed list and the income per item
// count what is left at what its own line charged, and taking everything back leaves every total at 0.00.
class TakeBackAcrossLines : public QObject {
    Q_OBJECT

private slots:
    void init() { useSourceReports(); }

    void eachUnitGivesBackWhatItsOwnLineTook_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("discountedFirst");
        QTest::addColumn<double>("returned");
        for (const bool inPatient : {true, false})
            for (const bool discountedFirst : {true, false})
                for (const double returned : {5.0, 10.0, 15.0, 20.0})
                    QTest::addRow("%s, %s line first, %g back", inPatient ? "in-patient" : "out-patient",
                                  discountedFirst ? "discounted" : "undiscounted", returned)
                        << inPatient << discountedFirst << returned;
    }
    void eachUnitGivesBackWhatItsOwnLineTook() {
        QFETCH(bool, inPatient);
        QFETCH(bool, discountedFirst);
        QFETCH(double, returned);
        Fixture f;
        monthMasterFiles(f);
        f.exec("UPDATE tbInvMaster SET isSeniorDiscounted = 1 WHERE ItemID = ?", {kParacetamol});
        gDrug = new DrugService;
        gPatient = new PatientService;
        gOutpatient = new OutpatientService;
        gInpatientList = new InpatientPicker;
        gOutpatientList = new OutpatientPicker;
        f.connect({gDrug, gPatient, gOutpatient, gInpatientList, gOutpatientList});
        gUserCode = QStringLiteral("1001");
        gSeniorDiscountPercent = 20;
        const MonthPatient& p = kMonthPatients[inPatient ? 0 : 2];
        const double price = inPatient ? kMonthItems[0].priceIn : kMonthItems[0].priceOut;
        postRequest(f, p, price, discountedFirst);
        const QString memo = postReturn(f, p, returned);

        // The first line's units go back first.
        const double fromFirst = qMin(returned, 10.0), fromSecond = returned - fromFirst;
        const double discountedBack = discountedFirst ? fromFirst : fromSecond;
        const double undiscountedBack = returned - discountedBack;
        const double discountedLeft = 10 - discountedBack, undiscountedLeft = 10 - undiscountedBack;

        // The take-back keeps the units of each line and what they were discounted, none from the line that
        // took no discount.
        Recordset parts = f.db().open(
            "SELECT l.Quantity AS Issued, p.Quantity, p.Amount, p.Discount, l.Amount AS Charged FROM "
            "tbPharmaTakeBackPart p JOIN tbInvStockCard t ON t.StockCardID = p.StockCardID JOIN tbInvStockCard l ON "
            "l.StockCardID = p.IssueStockCardID WHERE t.CreditMemoNum = CAST(? AS VARCHAR(255)) ORDER BY "
            "p.IssueStockCardID",
            {memo});
        double partsAmount = 0;
        for (; !parts.eof(); parts.MoveNext()) {
            const bool fromDiscounted = parts.value("Charged").toDouble() < cents(10 * price);
            const double units = parts.value("Quantity").toDouble();
            QCOMPARE(units, fromDiscounted ? discountedBack : undiscountedBack);
            QCOMPARE(parts.value("Amount").toDouble(), cents(units * (fromDiscounted ? price * 0.8 : price)));
            if (fromDiscounted)
                QCOMPARE(parts.value("Discount").toDouble(), cents(units * price * 0.2));
            else
                QVERIFY(parts.value("Discount").isNull());
            partsAmount += parts.value("Amount").toDouble();
        }
        QCOMPARE(cents(partsAmount),
                 f.scalar("SELECT Amount FROM tbInvStockCard WHERE CreditMemoNum = ?", {memo}).toDouble());
        // Nothing of it went to billing, and none comes back from there.
        QCOMPARE(f.count("BILLING..tbBillCharges"), 0);

        // What is left, at what its own line charged; with the mark, the undiscounted line's units take it too.
        const double unmarkedTotal = cents(discountedLeft * price * 0.8 + undiscountedLeft * price);
        const double unmarkedDiscount = cents(discountedLeft * price * 0.2);
        const double markedTotal = cents((discountedLeft + undiscountedLeft) * price * 0.8);
        const double markedDiscount = cents((discountedLeft + undiscountedLeft) * price * 0.2);
        std::unique_ptr<PatientPostedList> w;
        if (inPatient)
            w = std::make_unique<frmListPosted>(QLatin1String(p.id));
        else
            w = std::make_unique<frmListPostedOP>(QLatin1String(p.id));
        w->show();
        QCOMPARE(w->flexMSHList->Rows(), 4);
        QCOMPARE(shown(w->lblTotal), money(unmarkedTotal));
        QCOMPARE(shown(w->lblDiscount), money(unmarkedDiscount));
        const qint16 printedCode = inPatient ? 9 : 10;
        QCOMPARE(printedDiscount(*w, printedCode), money(unmarkedDiscount));
        w->chkSenior->click();
        QVERIFY(w->chkSenior->isChecked());
        QCOMPARE(shown(w->lblTotal), money(markedTotal));
        QCOMPARE(shown(w->lblDiscount), money(markedDiscount));
        QCOMPARE(printedDiscount(*w, printedCode), money(markedDiscount));
        // The list opened again on the marked admission or visit shows the same.
        w.reset();
        if (inPatient)
            w = std::make_unique<frmListPosted>(QLatin1String(p.id));
        else
            w = std::make_unique<frmListPostedOP>(QLatin1String(p.id));
        w->show();
        QCOMPARE(shown(w->lblTotal), money(markedTotal));
        QCOMPARE(shown(w->lblDiscount), money(markedDiscount));
        w.reset();

        // The income per item counts what each line charged, its discount taken at the posting.
        frmViewInputs in;
        in.WhatReport = inPatient ? 96 : 97;
        in.StartDate = QStringLiteral("03/01/2026");
        in.EndDate = QStringLiteral("03/31/2026");
        in.LocationID = kMain;
        const QString perItem = reportText(in);
        QCOMPARE(figures(perItem, QStringLiteral("Total:")).value(0, -1), unmarkedTotal);
        QVERIFY(!programEndRequested());
    }
};

TABLORA_TEST(TakeBackAcrossLines)
#include "tst_TakeBackAcrossLines.moc"
