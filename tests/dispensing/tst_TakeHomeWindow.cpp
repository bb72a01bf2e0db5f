#include "TakeHomeFixture.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/frmMessageBoxBarCode.h"
#include "shared/frmOverQty.h"
#include "shared/frmOverStock.h"
#include "shared/frmPriceInOut.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace tablora;
using test::typeInto;

namespace {
QString cell(frmCommEntryPres& w, int row, int column) { return w.flexMSEntry->TextMatrix(row, column); }

// Answers the over-stock question by its choice: 1 proceed, 2 substitute, 3 cancel.
void answerOverStock(int choice) {
    Prompt::queueDialog([choice](QDialog* d) {
        auto* w = static_cast<frmOverStock*>(d);
        const ChoicePicture& p = w->pictures[choice - 1];
        QTest::mouseClick(p.isLit() ? p.lit : p.plain, Qt::LeftButton);
    });
}

bool dialogShown(const QString& name) {
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == "dialog" && s.text == name) return true;
    return false;
}
}  // namespace

// The take-home window as the pharmacist meets it: the lines loaded and
// priced, the quantity typed, the discount, the look-ups and the cancel.
class TakeHomeWindow : public QObject {
    Q_OBJECT
private slots:
    void loadPricesTheFoundLinesInOrder() {
        test::TakeHomeFixture f;
        f.exec("UPDATE tbInvent SET FixedCharge = 12.5 WHERE ItemID = 'I02'");
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "GONE", 2);
        f.homeMed("H3", "I02", 3);
        f.homeMed("H4", "I01", 5, {}, "OTHER");
        frmCommEntryPres w;
        test::openTakeHome(w);
        QCOMPARE(w.windowTitle(), QString("Communication File Entry"));
        QCOMPARE(w.lines->Rows(), 3);
        const QStringList first{"1", "I01", "PARACETAMOL 500 MG", "OD", "3", "3", "50", "30.00", "FOR 30 DAYS", "10"};
        for (int c = 0; c < first.size(); ++c) QCOMPARE(cell(w, 1, c), first[c]);
        QCOMPARE(cell(w, 2, thcol::Number), QString("2"));
        QCOMPARE(cell(w, 2, thcol::Amount), QString("37.50"));  // the fixed charge, not the unit price
        QCOMPARE(cell(w, 2, thcol::SellPriceIn), QString("4"));
        QCOMPARE(cell(w, 2, thcol::RequestedCode), QString("I02"));
        QCOMPARE(w.flexMSEntry->item(1, thcol::Code)->foreground().color(), QColor(Qt::red));
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 67.5"));
        QCOMPARE(w.lblPatInfo[4]->text(), QString("NS1 (101)"));
        QCOMPARE(w.flexMSEntry->TextMatrix(0, thcol::Requested), QString("Requested"));
        QCOMPARE(w.flexMSEntry->ColWidth(thcol::SCDiscount), 0);  // not a senior citizen
        // The lines found are complete: the window opens ready to save them.
        QVERIFY(w.cmdSave->isEnabled());
    }

    void aTypedQuantityIsCheckedThenPriced_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("issued");
        QTest::addColumn<QString>("amount");
        QTest::newRow("accepted") << "2"
                                  << ""
                                  << "2"
                                  << "20.00";
        QTest::newRow("zero") << "0"
                              << "Zero Value is not allowed!"
                              << "3"
                              << "30.00";
        QTest::newRow("letters") << "abc"
                                 << "Quantity is invalid."
                                 << "3"
                                 << "30.00";
        QTest::newRow("negative") << "-3"
                                  << "Quantity is invalid."
                                  << "3"
                                  << "30.00";
        QTest::newRow("fraction") << "2.5"
                                  << "Invalid quantity because of the decimal."
                                  << "3"
                                  << "30.00";
    }

    void aTypedQuantityIsCheckedThenPriced() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        typeInto(w, 1, thcol::Issued, typed);
        QCOMPARE(Prompt::shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QTEST(cell(w, 1, thcol::Issued), "issued");
        QTEST(cell(w, 1, thcol::Amount), "amount");
    }

    void moreThanLeftForRefillAsksFirst() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 5);
        frmCommEntryPres w;
        test::openTakeHome(w);
        Prompt::queueAnswer(Prompt::Answer::No);
        typeInto(w, 1, thcol::Issued, "6");
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"Quantity of item to be dispensed is more than the number of item left "
                             "for refill. Patient  has 5 item/s left for refill. DO YOU WANT TO "
                             "CONTINUE?"});
        // The box shows what its line holds again.
        QCOMPARE(w.txtEntry->text(), QString("5"));
        QCOMPARE(cell(w, 1, thcol::Issued), QString("5"));
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Yes);
        typeInto(w, 1, thcol::Issued, "6");
        QCOMPARE(cell(w, 1, thcol::Issued), QString("6"));
        QCOMPARE(cell(w, 1, thcol::Amount), QString("60.00"));
    }

    void overStockCancelIsThisEntrysAnswer() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 200);
        frmCommEntryPres w;
        test::openTakeHome(w);
        // Cancel: rejected, and no over-quantity question for this entry.
        answerOverStock(3);
        typeInto(w, 1, thcol::Issued, "150");
        QVERIFY(!dialogShown("frmOverQty"));
        QCOMPARE(cell(w, 1, thcol::Issued), QString("200"));
        QCOMPARE(cell(w, 1, thcol::OverStockChoice), QString("Cancel"));
        // The next entry's proceed is its own answer: the over-quantity question comes, and No refuses.
        Prompt::reset();
        answerOverStock(1);
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        typeInto(w, 1, thcol::Issued, "120");
        QVERIFY(dialogShown("frmOverQty"));
        QCOMPARE(cell(w, 1, thcol::Issued), QString("200"));
        QCOMPARE(cell(w, 1, thcol::OverStockChoice), QString("Proceed With Transaction"));
    }

    void aDiscountedLineKeepsItsDiscountOnAQuantityChange() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 10);
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.txtDiscount->setText("20");
        w.switchSeniorDiscount(1);
        QCOMPARE(cell(w, 1, thcol::Amount), QString("80.00"));
        QCOMPARE(cell(w, 1, thcol::Mark), QString("*"));
        typeInto(w, 1, thcol::Issued, "5");
        QCOMPARE(cell(w, 1, thcol::Amount), QString("40.00"));
        QCOMPARE(cell(w, 1, thcol::OldAmount), QString("50.00"));
        QCOMPARE(cell(w, 1, thcol::Mark), QString("*"));
        w.switchSeniorDiscount(1);
        QCOMPARE(cell(w, 1, thcol::Amount), QString("50.00"));
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 50"));
    }

    // A new price on a discounted line keeps the discount; switched off, the new price's amount shows.
    void aPriceChangeKeepsTheDiscount() {
        test::TakeHomeFixture f;
        gAllowPriceChange = true;
        f.homeMed("H1", "I01", 10);
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.txtDiscount->setText("20");
        w.switchSeniorDiscount(1);
        QCOMPARE(cell(w, 1, thcol::Amount), QString("80.00"));
        Prompt::queueDialog([](QDialog* d) {
            auto* price = static_cast<frmPriceInOut*>(d);
            price->txtNewPrice->setText("12");
            price->imgProceed_Click();
        });
        w.flexMSEntry->setCurrentCell(0, thcol::Amount);
        w.flexMSEntry_DblClick();
        gAllowPriceChange = false;
        QCOMPARE(cell(w, 1, thcol::Mark), QString("*"));
        QCOMPARE(cell(w, 1, thcol::Amount), QString("96.00"));
        QCOMPARE(cell(w, 1, thcol::OldAmount), QString("120.00"));
        w.switchSeniorDiscount(1);
        QCOMPARE(cell(w, 1, thcol::Mark), QString());
        QCOMPARE(cell(w, 1, thcol::Amount), QString("120.00"));
    }

    void aPriceChangeShowsItsCentavosAtAnyQuantity_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::newRow("a few") << 3.0 << "29.70";
        QTest::newRow("above 32767") << 40000.0 << "396000.00";
    }
    void aPriceChangeShowsItsCentavosAtAnyQuantity() {
        QFETCH(double, quantity);
        test::TakeHomeFixture f;
        gAllowPriceChange = true;
        f.exec("UPDATE tbInvent SET OnHand = 100000 WHERE ItemID = 'I01'");
        f.homeMed("H1", "I01", quantity);
        frmCommEntryPres w;
        test::openTakeHome(w);
        Prompt::queueDialog([](QDialog* d) {
            auto* price = static_cast<frmPriceInOut*>(d);
            price->txtNewPrice->setText("9.9");
            price->imgProceed_Click();
        });
        w.flexMSEntry->setCurrentCell(0, thcol::Amount);
        w.flexMSEntry_DblClick();
        gAllowPriceChange = false;
        QVERIFY(!programEndRequested());
        QCOMPARE(cell(w, 1, thcol::LastUnitPrice), QString("9.90"));
        QTEST(cell(w, 1, thcol::Amount), "amount");
    }

    void aDisabledSaveNamesTheLineThatBlocksIt() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 2);
        f.exec("UPDATE STATION..tbNurseHomeMeds SET DosageID = '' WHERE RequestNumber = 'H2'");
        frmCommEntryPres w;
        test::openTakeHome(w);
        QVERIFY(!w.cmdSave->isEnabled());
        QCOMPARE(w.cmdSave->toolTip(),
                 QString("Line 2 (AMOXICILLIN 500 MG) needs a dosage before the request can be saved."));
        typeInto(w, 2, thcol::Dosage, "TID");
        QVERIFY(w.cmdSave->isEnabled());
        QCOMPARE(w.cmdSave->toolTip(), QString("Save Entry"));
    }

    void aDiscountOfAHundredOrMoreIsRefused() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 10);
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.txtDiscount->setText("100");
        w.switchSeniorDiscount(1);
        QCOMPARE(Prompt::shownTexts(), QStringList{"The senior citizen discount must be below 100%."});
        QCOMPARE(cell(w, 1, thcol::Amount), QString("100.00"));
        QCOMPARE(cell(w, 1, thcol::Mark), QString());
    }

    void theDosageLookupLeavesTheRefillCapAlone() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 7);
        frmCommEntryPres w;
        test::openTakeHome(w);
        typeInto(w, 1, thcol::Dosage, "TID");
        QCOMPARE(cell(w, 1, thcol::Dosage), QString("TID"));
        QCOMPARE(cell(w, 1, thcol::Requested), QString("7"));
    }

    void aChangedItemIsRepricedAndDuplicatesAreRefused() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "00077", 1);
        frmCommEntryPres w;
        test::openTakeHome(w);
        typeInto(w, 1, thcol::Code, "00077");
        QCOMPARE(Prompt::shownTexts(), QStringList{"The same medicine was already requested"});
        QCOMPARE(cell(w, 1, thcol::Code), QString("I01"));
        Prompt::reset();
        f.item("00088", "CEFALEXIN", "500 MG", 6, 30, "480088");
        typeInto(w, 1, thcol::Code, "00088");
        QCOMPARE(cell(w, 1, thcol::Code), QString("00088"));
        QCOMPARE(cell(w, 1, thcol::Description), QString("CEFALEXIN 500 MG"));
        QCOMPARE(cell(w, 1, thcol::Amount), QString("18.00"));
        QCOMPARE(cell(w, 1, thcol::RequestedCode), QString("I01"));
        QCOMPARE(w.lblPatInfo[6]->text(), QString("118.50"));
    }

    void theCancelKeysOnTheRequestedItemNotTheSubstitute() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 3);
        // At this site the cancel withdraws the ward's open line of the item.
        f.request("R1", "I01", 3);
        f.item("00088", "CEFALEXIN", "500 MG", 6, 30, "480088");
        f.request("R2", "00088", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        typeInto(w, 1, thcol::Code, "00088");
        QCOMPARE(cell(w, 1, thcol::Code), QString("00088"));
        w.flexMSEntry->setCurrentCell(0, thcol::Code);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        QCOMPARE(f.status("R1"), QString("X"));
        QCOMPARE(f.status("R2"), QString());
        const QStringList marks{"CANCELLED", "XXX", "XXX", "XXX", "XXX", "CANCELLED"};
        for (int c = thcol::Dosage; c <= thcol::Remarks; ++c) QCOMPARE(cell(w, 1, c), marks[c - thcol::Dosage]);
        QCOMPARE(cellPicture(*w.flexMSEntry, 1, thcol::SCDiscount), CellPicture::Greyed);
        QCOMPARE(w.lblPatInfo[6]->text(), QString("0"));
    }

    void aCancelAnsweredNoChangesNothing() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 3);
        f.request("R1", "I01", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        Prompt::queueAnswer(Prompt::Answer::No);
        w.cmdCancel_Click();
        QCOMPARE(f.status("R1"), QString());
        QCOMPARE(cell(w, 1, thcol::Dosage), QString("OD"));
    }

    void scrollingDropsTheTextNotConfirmed() {
        test::TakeHomeFixture f;
        for (int i = 0; i < 40; ++i) f.homeMed(QString("H%1").arg(i), i % 2 ? "I01" : "I02", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        w.flexMSEntry->setCurrentCell(0, thcol::Issued);
        w.editor->openOn(1, thcol::Issued);
        QTest::keyClicks(w.txtEntry, "9");
        w.flexMSEntry->verticalScrollBar()->setValue(w.flexMSEntry->verticalScrollBar()->maximum());
        QVERIFY(!w.txtEntry->isVisible());
        QCOMPARE(cell(w, 1, thcol::Issued), QString("3"));
        QCOMPARE(cell(w, 1, thcol::Requested), QString("3"));
    }

    void aScanThatChangesNothingLeavesTheLineUnverified_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("verified");
        QTest::addColumn<QString>("code");
        QTest::newRow("matching scan") << ""
                                       << "1"
                                       << "I01";
        QTest::newRow("cancel answered No") << "cancel no"
                                            << "0"
                                            << "I01";
        QTest::newRow("cancel answered Yes") << "cancel yes"
                                             << "1"
                                             << "I01";
        QTest::newRow("change to an unknown code") << "change unknown"
                                                   << "0"
                                                   << "I01";
        QTest::newRow("change to a known code") << "change known"
                                                << "1"
                                                << "00077";
    }

    void aScanThatChangesNothingLeavesTheLineUnverified() {
        QFETCH(QString, answer);
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 3);
        gCheckBarcode = true;
        frmCommEntryPres w;
        test::openTakeHome(w);
        QString scanned = "480001";
        if (!answer.isEmpty()) {
            scanned = answer == "change unknown" ? "99999" : answer == "change known" ? "00077" : "480002";
            Prompt::queueDialog([answer](QDialog* d) {
                auto* box = static_cast<frmMessageBoxBarCode*>(d);
                QTest::mouseClick(answer.startsWith("cancel") ? box->cmdCancel : box->cmdChange, Qt::LeftButton);
            });
            if (answer.startsWith("cancel"))
                Prompt::queueAnswer(answer == "cancel yes" ? Prompt::Answer::Yes : Prompt::Answer::No);
        }
        typeInto(w, 1, thcol::Code, scanned);
        gCheckBarcode = false;
        QTEST(cell(w, 1, thcol::BarcodeVerified), "verified");
        QTEST(cell(w, 1, thcol::Code), "code");
    }

    void nonMedicareLinesAreShadedOnEveryActivation() {
        test::TakeHomeFixture f;
        f.exec("UPDATE tbInvMaster SET MedicareType = 'N' WHERE ItemID = 'I02'");
        f.homeMed("H1", "I01", 3);
        f.homeMed("H2", "I02", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        QList<int> columns;
        for (int c = thcol::Code; c <= 19; ++c) columns << c;
        test::secondLineShadedAsNonMedicare(w, *w.flexMSEntry, columns);
    }

    void closingWithUnsavedLinesAsks() {
        test::TakeHomeFixture f;
        f.homeMed("H1", "I01", 3);
        frmCommEntryPres w;
        test::openTakeHome(w);
        Prompt::queueAnswer(Prompt::Answer::No);
        w.cmdClose_Click();
        QCOMPARE(Prompt::shownTexts(), QStringList{"You have unsaved entry.  Do you wish to exit?"});
        QVERIFY(w.isVisible());
        QVERIFY(w.CancelledForm);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdClose_Click();
        QVERIFY(!w.isVisible());
    }
};

TABLORA_TEST(TakeHomeWindow)
#include "tst_TakeHomeWindow.moc"
