/*
 * Drives the in-patient and out-patient windows through corrections made on a line before saving,
 * then compares the line, the prompts and the stock card rows. A test builds its database fixture,
 * opens a window with openWindow, types cells, and in most cases saves. Prompts are recorded and
 * answered through the shared Prompt state, so init clears it before each data row, and an answer
 * has to be queued before the keystroke that raises its question. The same steps run against both
 * windows, with only the patient, price or doctor differing.
 */
#include "posting/ManualDriving.h"
#include "posting/ManualFixture.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "shared/frmOverStock.h"
#include "support/GenericLookUp.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace tablora;

namespace {

const QString kPrescription = QStringLiteral(
    "Stock is not available to fill Prescription. Please enter quantity not greater than the stock onhand.");

// The in-patient or out-patient twin, shown with its patient found.
std::unique_ptr<ManualEntry> openWindow(bool outPatient) {
    // The patient box belongs to the derived window, so it is fetched before the pointer is stored
    // as the shared base type. Ownership passes to the caller; box stays a plain pointer to a
    // child of the window.
    std::unique_ptr<ManualEntry> w;
    QLineEdit* box = nullptr;
    if (outPatient) {
        auto* op = new frmEntryOP;
        box = op->txtIDNum;
        w.reset(op);
    } else {
        auto* ip = new frmEntry;
        box = ip->txtFind;
        w.reset(ip);
    }
    test::showWindow(*w);
    box->setFocus();
    // Selecting first makes the typed number replace whatever the box already holds.
    box->selectAll();
    QTest::keyClicks(box,
                     QString::fromLatin1(outPatient ? test::ManualFixture::kVisit : test::ManualFixture::kAdmission));
    QTest::keyClick(box, Qt::Key_Return);
    return w;
}

// Call this before the step that opens the dialog. The choice is captured by value because the
// callback runs after this function has returned. The cast is unchecked, so the next dialog to
// open must be frmOverStock.
void answerOverStock(OverStockChoice choice) {
    Prompt::queueDialog([choice](QDialog* d) { static_cast<frmOverStock*>(d)->answer(choice, true); });
}

}  // namespace

// Both manual posting windows corrected as a pharmacist does: what the line shows is what posts.
class ManualLineEdits : public QObject {
    Q_OBJECT
private slots:
    // Tests read the first or last prompt shown, so texts left from an earlier row would be taken
    // for this row's.
    void init() { Prompt::reset(); }

    // The generic picked on a line is the item another line holds: refused as a typed code is.
    void theSameItemByItsGenericIsRefused_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }
    void theSameItemByItsGenericIsRefused() {
        QFETCH(bool, outPatient);
        test::ManualFixture f;
        test::lookUpByGeneric(f, "10001");
        auto w = openWindow(outPatient);
        test::typeCell(*w, 1, mcol::Code, "10001");
        test::typeCell(*w, 1, mcol::Quantity, "2");
        Prompt::reset();
        Prompt::setScripted(true);
        test::pickNext("G01");
        test::typeCell(*w, 2, mcol::Code, "PARA");
        QCOMPARE(Prompt::shownTexts().last(), QString("The same medicine was already requested"));
        QVERIFY(w->lines->line(2).isBlank());
        QCOMPARE(w->lines->line(1).issuedQuantity(), 2.0);
    }

    // The last of dosage and quantity to be typed decides. TID sets 3 and OD sets 1, so 2 followed
    // by TID gives 3, and TID, 10, OD gives 1, while TID followed by 4 stays 4. At 10 in-patient
    // or 12 out-patient, the first case comes to 30 or 36.
    void theAmountFollowsEveryQuantity_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QStringList>("steps");  // column:text, in the order typed
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        for (bool op : {false, true}) {
            const QByteArray twin = op ? " (out-patient)" : " (in-patient)";
            const double price = op ? 12 : 10;
            QTest::newRow("quantity then dosage" + twin)
                << op << QStringList{"code:10001", "quantity:2", "dosage:TID"} << 3.0 << 3 * price;
            QTest::newRow("dosage, quantity, another dosage" + twin)
                << op << QStringList{"code:10001", "dosage:TID", "quantity:10", "dosage:OD"} << 1.0 << price;
            QTest::newRow("dosage then quantity" + twin)
                << op << QStringList{"code:10001", "dosage:TID", "quantity:4"} << 4.0 << 4 * price;
        }
    }
    void theAmountFollowsEveryQuantity() {
        QFETCH(bool, outPatient);
        QFETCH(QStringList, steps);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        test::ManualFixture f;
        auto w = openWindow(outPatient);
        const QMap<QString, int> columns{{"code", mcol::Code}, {"dosage", mcol::Dosage}, {"quantity", mcol::Quantity}};
        // A step such as "dosage:TID" splits at the colon into column and text. Looking up a name
        // absent from the const map yields 0, so a misspelt column would type into column 0
        // instead of failing.
        for (const QString& step : steps) test::typeCell(*w, 1, columns[step.section(':', 0, 0)], step.section(':', 1));
        QCOMPARE(w->lines->line(1).issuedQuantity(), quantity);
        QCOMPARE(w->lines->line(1).amountValue().toDouble(), amount);
        QVERIFY(Prompt::shownTexts().isEmpty());
        // The saved row must carry the same quantity and amount as the line, and stock falls from
        // 50 by that quantity: 3 issued leaves 47.
        w->cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard", "ItemID = '10001' AND Quantity = ? AND Amount = ?", {quantity, amount}), 1);
        QCOMPARE(f.onHand("10001"), 50 - quantity);
    }

    // Another item on a line whose quantity is committed meets the new item's stock.
    void anItemChangedAfterTheQuantityIsCheckedAgain_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<bool>("zeroOnHand");
        for (bool op : {false, true}) {
            const QByteArray twin = op ? " (out-patient)" : " (in-patient)";
            QTest::newRow("stock below zero forbidden" + twin) << op << true;
            QTest::newRow("the over-stock question" + twin) << op << false;
        }
    }
    // Quantity 5 fits the first item but not the second, which has 2 on hand. With the flag set
    // the change is refused outright, and the line posts as it was, 5 of 10001. With it clear the
    // over-stock dialog asks, and Proceed posts 5 of 10003 and logs the choice.
    void anItemChangedAfterTheQuantityIsCheckedAgain() {
        QFETCH(bool, outPatient);
        QFETCH(bool, zeroOnHand);
        test::ManualFixture f;
        f.item("10003", "IBUPROFEN", "200 MG", 10, 2);
        gAllowZeroOnHand = zeroOnHand;
        auto w = openWindow(outPatient);
        test::typeLine(*w, 1, "10001", "OD", "5");
        // Queued only where the dialog is expected; with the flag set a plain message appears
        // instead.
        if (!zeroOnHand) answerOverStock(OverStockChoice::Proceed);
        test::typeCell(*w, 1, mcol::Code, "10003");
        // A refused value stays in its box, which a save would take again: the pharmacist leaves it.
        w->grdItemList->setCurrentCell(0, mcol::Quantity);
        w->cmdSave_Click();
        // The flag is global and outlives this test. It is put back before the comparisons because
        // a failing QCOMPARE returns at once and would leave it set for later tests.
        gAllowZeroOnHand = false;
        if (zeroOnHand) {
            QCOMPARE(Prompt::shownTexts().first(), kPrescription);
            QCOMPARE(f.count("tbInvStockCard", "ItemID = '10001' AND Quantity = 5"), 1);
            QCOMPARE(f.onHand("10003"), 2.0);
            QCOMPARE(f.count("tbPharmaChoiceLog"), 0);
        } else {
            QCOMPARE(Prompt::shownTexts().first(), QString("frmOverStock"));
            QCOMPARE(f.count("tbInvStockCard", "ItemID = '10003' AND Quantity = 5"), 1);
            QCOMPARE(f.count("tbPharmaChoiceLog", "ItemID = '10003' AND Choice = 'Proceed With Transaction'"), 1);
        }
        // In both cases one row is posted in total, so the line never posts under both items.
        QCOMPARE(f.count("tbInvStockCard"), 1);
    }

    // A doctor's code typed without Enter is found at Save, or stops it.
    void aDoctorTypedWithoutEnterIsResolvedAtSave_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }
    void aDoctorTypedWithoutEnterIsResolvedAtSave() {
        QFETCH(bool, outPatient);
        test::ManualFixture f;
        auto w = openWindow(outPatient);
        test::typeLine(*w, 1, "10001", "OD", "2");
        // setText fills the box without any key press, so no Enter has looked the code up when
        // Save runs.
        w->txtDocCode->setText("ZZZ");
        w->cmdSave_Click();
        QCOMPARE(Prompt::shownTexts().last(), QString("Doctor's code is not found."));
        QCOMPARE(f.count("tbInvStockCard"), 0);
        // The label still names the patient's own doctor; the slip names the one posted.
        w->txtDocCode->setText(outPatient ? "D2" : "D1");
        QTest::mouseClick(w->cmdPrintSave, Qt::LeftButton);
        QCOMPARE(f.scalar("SELECT RequestByID FROM tbInvStockCard").toString(), QString(outPatient ? "D2" : "D1"));
        QCOMPARE(f.printed.size(), 1);
        QVERIFY(f.printed[0].contains(outPatient ? "REYES, JOSE" : "SANTOS, ANA"));
        QVERIFY(!f.printed[0].contains(outPatient ? "SANTOS" : "REYES"));
    }
};

TABLORA_TEST(ManualLineEdits)
#include "tst_ManualLineEdits.moc"
