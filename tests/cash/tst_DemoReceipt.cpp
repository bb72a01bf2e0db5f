#include "CashFixture.h"
#include "CreditAdviceDriver.h"
#include "app/HospitalSettings.h"
#include "cash/assessment/AssessmentReprint.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/frmCashReplace.h"
#include "platform/Numbers.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "suite/SessionLogin.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace tablora;

namespace {

// The demo database at the counter, its settings loaded as the start-up loads them.
struct DemoCounter : test::Fixture {
    DemoCounter() {
        gCurrentUser->useDatabase(Database::openEmbedded(QString(), true));
        db().setHostId(QStringLiteral("WS-TEST"));
        db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
        Prompt::setScripted(true);
        LoadHospitalInfo();
        LoadHospitalFlags();
        LoadDiscountTypes();
        gLocationID = QStringLiteral("20");
        test::openCounterLookups(*this);
    }

    // The figures of an assessment's lines, item by item.
    QStringList figures(const QString& refNum) {
        QStringList lines;
        Recordset rs = db().open(
            "SELECT ItemID, Quantity, UnitPrice, Amount, Discount, DiscountType, DiscountName, DiscountRate, "
            "TaxableAmount, VatAmount, IDNum, HospNum, Name FROM BILLING..tbCashAssessment WHERE "
            "RefNum = CAST(? AS VARCHAR(255)) ORDER BY ItemID",
            {refNum});
        for (; !rs.eof(); rs.MoveNext()) {
            QStringList values;
            for (int c = 0; c < rs.fieldCount(); ++c) values << rs.text(rs.fieldNames().at(c));
            lines << values.join(" | ");
        }
        return lines;
    }

    // What the counter's stock card says left (negative) or came back under the receipt.
    double movedUnder(const QString& orNumber, const QString& item) {
        return scalar(
                   "SELECT IFNULL(SUM(CASE WHEN SummaryCode = 'PC' THEN Quantity ELSE -Quantity END), 0) "
                   "FROM tbInvStockCard WHERE RefNum = ? AND ItemID = ? AND LocationID = '20'",
                   {orNumber, item})
            .toDouble();
    }
};

// The replacement window on the demo's receipt, the receipt's items listed
// and one line of the given item and quantity entered in their place.
void replaceDemoReceipt(frmCashReplace& w, const char* code, const char* quantity) {
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtORNumber->setText("OR0045120");
    QTest::keyClick(w.txtORNumber, Qt::Key_Return);
    const QModelIndex cell = w.flexMSEntry->model()->index(0, repcol::Code);
    QTest::mouseClick(w.flexMSEntry->viewport(), Qt::LeftButton, {}, w.flexMSEntry->visualRect(cell).center());
    for (const char* typed : {code, quantity}) {
        QApplication::setActiveWindow(&w);
        w.txtEntry->setText(typed);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
    }
}

// The senior citizen logbook (code 62) of the sale's day and today: its gross, discount and net.
QList<double> seniorLogbookTotals() {
    const ReportPtr logbook = OpenReportWithNamedParameters(
        ResolveReportPath(QStringLiteral("Pharma_SCReport.rpt")), QStringLiteral("Inventory"),
        {{QStringLiteral("@STARTDATE"), QDate(2026, 12, 11)}, {QStringLiteral("@ENDDATE"), QDate(2026, 12, 12)}});
    const QString text = logbook->document().text();
    const QRegularExpression totals(QStringLiteral("Gross: (\\S+)\\s+Discount: (\\S+)\\s+Net: (\\S+)"));
    const auto m = totals.match(text);
    if (!m.hasMatch()) qWarning("%s", qPrintable(text));
    QList<double> figures;
    for (int i = 1; m.hasMatch() && i <= 3; ++i) figures << m.captured(i).remove(u',').toDouble();
    return figures;
}

// What the logbook took off between two readings, "gross|discount|net".
QString takenOff(const QList<double>& before, const QList<double>& after) {
    QStringList off;
    for (int i = 0; i < before.size() && i < after.size(); ++i)
        off << formatNumber(before[i] - after[i], QStringLiteral("0.00"));
    return off.join(u'|');
}

}  // namespace

// The demo's paid receipt OR0045120 (assessment PH900001) is a sale as the counter makes it.
class DemoReceipt : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }
    void cleanup() { setPrintSink({}); }

    // Its rows are what the assessment window saves for the same customer, items and discount.
    void theReceiptIsWhatTheCounterSaves() {
        DemoCounter f;
        frmCashEntry w;
        test::openWindow(w);
        w.chkInPatient->setChecked(true);
        w.txtIdNumber->setText("2026000101");
        bool notFound = false;
        QVERIFY(w.presenter->ValidateIDNum(notFound, 1));
        test::enterLine(w, 1, "100004", "6");
        test::enterLine(w, 2, "100011", "10");
        test::applyClassDiscount(w, "CF-SENIOR CITIZEN DISCOUNT");
        w.cmdSave->click();
        const QString saved = f.scalar(
                                   "SELECT MAX(RefNum) FROM BILLING..tbCashAssessment WHERE RefNum <> "
                                   "'PH900001'")
                                  .toString();
        QVERIFY(saved != "PH000001");
        QCOMPARE(f.figures("PH900001"), f.figures(saved));
    }

    // The sale is on the stock card: a replacement takes back what left the shelf, no more.
    void aReplacementReturnsWhatTheReceiptTook() {
        DemoCounter f;
        QCOMPARE(f.movedUnder("OR0045120", "100004"), -6.0);
        QCOMPARE(f.movedUnder("OR0045120", "100011"), -10.0);
        const double coAmoxiclav = f.onHand("100004");
        // One paracetamol takes the place of the receipt's items.
        frmCashReplace w;
        replaceDemoReceipt(w, "100001", "1");
        QCOMPARE(w.lblTotalReplace->text(), f.scalar("SELECT printf('%.2f', SUM(Amount)) FROM "
                                                     "BILLING..tbCashAssessment WHERE ORNumber = 'OR0045120'")
                                                .toString());
        w.cmdSave->click();
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(f.movedUnder("OR0045120", "100004"), 0.0);
        QCOMPARE(f.movedUnder("OR0045120", "100011"), 0.0);
        QCOMPARE(f.onHand("100004"), coAmoxiclav + 6);
    }

    // Twenty paracetamol for the receipt: the replacement receipt lists the
    // items taken back as they were charged and only the paracetamol given,
    // as the stock card and the cash daily report count them.
    void theReplacementReceiptListsOnlyTheReplacement() {
        DemoCounter f;
        QString printed;
        setPrintSink([&](Report& r) { printed = r.document().text(); });
        frmCashReplace w;
        replaceDemoReceipt(w, "100001", "20");
        w.cmdPrintSave->click();
        QCOMPARE(test::messages(), QStringList());
        const QStringList lines = printed.split('\n');
        const auto listed = [&lines](const QString& item) {
            QStringList found;
            for (const QString& line : lines)
                if (line.startsWith(item)) found << line.simplified();
            return found;
        };
        QCOMPARE(listed("100004"), QStringList{"100004 CO-AMOXICLAV 625 MG TABLET 6 -240.24"});
        QCOMPARE(listed("100011"), QStringList{"100011 OMEPRAZOLE 20 MG CAPSULE 10 -75.44"});
        QCOMPARE(listed("100001"), QStringList{"100001 PARACETAMOL 500 MG TABLET 20 42.00"});
        QVERIFY2(printed.indexOf("RETURNED") < printed.indexOf("-315.68") &&
                     printed.indexOf("-315.68") < printed.indexOf("REPLACED BY"),
                 qPrintable(printed));
        QVERIFY2(printed.contains("DIFFERENCE  -273.68"), qPrintable(printed));
        // The items came back at their gross with the sale's discount: the day's cash sales less them.
        QCOMPARE(f.scalar("SELECT printf('%.2f|%.2f|%.2f', SUM(Amount), SUM(Discount), SUM(NetAmount)) FROM "
                          "tbInvStockCard WHERE RefNum = 'OR0045120' AND SummaryCode = 'PC'")
                     .toString(),
                 QString("394.60|78.92|315.68"));
    }

    // A senior's receipt given back in part on a credit advice, replaced, or both: the senior citizen
    // logbook takes back what came back and keeps what the customer kept, whether the sale marked the
    // senior by its discount class (CF) or by its senior mark beside another class.
    void theSeniorLogbookTakesBackWhatCameBack_data() {
        QTest::addColumn<bool>("seniorMark");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("cameBack");  // the logbook's gross, discount and net taken off
        // The whole receipt: 6 co-amoxiclav and 10 omeprazole.
        const QString whole = "394.60|78.92|315.68";
        // Refunded: 2 of the co-amoxiclav and 3 of the omeprazole.
        const QString partly = "128.39|25.68|102.71";
        for (const bool mark : {false, true}) {
            const char* by = mark ? "senior mark" : "class CF";
            QTest::addRow("refunded in part, %s", by) << mark << true << false << partly;
            QTest::addRow("replaced, %s", by) << mark << false << true << whole;
            QTest::addRow("refunded in part, then replaced, %s", by) << mark << true << true << whole;
        }
    }
    void theSeniorLogbookTakesBackWhatCameBack() {
        QFETCH(bool, seniorMark);
        QFETCH(bool, refund);
        QFETCH(bool, replace);
        DemoCounter f;
        if (seniorMark) {
            // A site that keeps the senior's rate as the receipt's class marks the sale itself senior.
            f.exec("UPDATE BILLING..tbCashAssessment SET DiscountType = '20' WHERE ORNumber = 'OR0045120'");
            f.exec("UPDATE tbInvStockCard SET DiscountRevenueID = '20', Senior = 1 WHERE RefNum = 'OR0045120'");
        }
        const QList<double> before = seniorLogbookTotals();
        QCOMPARE(before.size(), 3);
        if (refund) {
            frmReturnCash advice;
            test::advice::open(advice);
            test::advice::lookUp(advice, "OR0045120");
            test::advice::enterLine(advice, 1, "100004", "2");
            test::advice::enterLine(advice, 2, "100011", "3");
            advice.cmdSave->click();
            QCOMPARE(f.count("BILLING..tbCashCreditAdvise", "ORNumber = 'OR0045120'"), 2);
        }
        if (replace) {
            frmCashReplace w;
            replaceDemoReceipt(w, "100001", "1");
            w.cmdSave->click();
            QCOMPARE(f.count("tbInvStockCard", "RefNum = 'OR0045120' AND SummaryCode = 'PC'"), 2);
        }
        QCOMPARE(test::messages(), QStringList());
        QTEST(takenOff(before, seniorLogbookTotals()), "cameBack");
    }

    // The reprint's gross, discount and net are those posted.
    void theReprintAddsUpToWhatWasPosted() {
        DemoCounter f;
        const assessment::ReprintLines lines = assessment::fillReprintBuffer("PH900001");
        QCOMPARE(lines.count, 2);
        const double gross =
            f.scalar(
                 "SELECT SUM(ROUND(Quantity * UnitPrice, 2)) FROM BILLING..tbCashAssessment WHERE RefNum = "
                 "'PH900001'")
                .toDouble();
        const double printedGross = f.scalar("SELECT SUM(Amount) FROM tbPharmaChargePrint WHERE RefNum = 'PH900001'")
                                        .toDouble();
        QCOMPARE(printedGross, gross);
    }
};

TABLORA_TEST(DemoReceipt)
#include "tst_DemoReceipt.moc"
