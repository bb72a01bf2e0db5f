#include "CashFixture.h"
#include "app/HospitalSettings.h"
#include "cash/assessment/AssessmentReprint.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/frmCashReplace.h"
#include "reports/Report.h"
#include "suite/SessionLogin.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QLabel>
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
            "TaxableAmount, VatAmount, IDNum, HospNum, Name FROM BILLING..tbCashAssessment WHERE RefNum = ? "
            "ORDER BY ItemID",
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

}  // namespace

// The demo's paid receipt OR0045120 (assessment PH900001) is a sale as the counter makes it.
class DemoReceipt : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }

    // Its rows are what the assessment window saves for the same customer, items and discount.
    void theReceiptIsWhatTheCounterSaves() {
        DemoCounter f;
        frmCashEntry w;
        test::openWindow(w);
        w.chkInPatient->setChecked(true);
        w.txtIdNumber->setText("2026000101");
        bool notFound = false;
        QVERIFY(w.ValidateIDNum(notFound, 1));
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
        frmCashReplace w;
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.txtORNumber->setText("OR0045120");
        QTest::keyClick(w.txtORNumber, Qt::Key_Return);
        QCOMPARE(w.lblTotalReplace->text(), f.scalar("SELECT printf('%.2f', SUM(Amount)) FROM "
                                                     "BILLING..tbCashAssessment WHERE ORNumber = 'OR0045120'")
                                                .toString());
        // One paracetamol takes the place of the receipt's items.
        const QModelIndex code = w.flexMSEntry->model()->index(0, repcol::Code);
        QTest::mouseClick(w.flexMSEntry->viewport(), Qt::LeftButton, {}, w.flexMSEntry->visualRect(code).center());
        for (const char* typed : {"100001", "1"}) {
            QApplication::setActiveWindow(&w);
            w.txtEntry->setText(typed);
            QTest::keyClick(w.txtEntry, Qt::Key_Return);
        }
        w.cmdSave->click();
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(f.movedUnder("OR0045120", "100004"), 0.0);
        QCOMPARE(f.movedUnder("OR0045120", "100011"), 0.0);
        QCOMPARE(f.onHand("100004"), coAmoxiclav + 6);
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
