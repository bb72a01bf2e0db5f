/*
 * Drives the real cash assessment window through typed keys, clicks and direct presenter calls,
 * then compares the grid's texts and colours, the totals, the messages and, for saves, the stored
 * rows. Each test builds its CashFixture first, then sets the global switches and table rows it
 * needs, and only then creates or fetches the window, so that the window starts under those
 * settings. Message boxes and dialogs are answered from a queue, so an answer has to be queued
 * before the step that opens its prompt. Tests with a _data partner run once for each row listed
 * there.
 */
#include "CashFixture.h"
#include "app/clsPharmaSwitches.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "shared/entry/EntryMarks.h"
#include "shared/frmOverStock.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

// QTest keeps column values in a QVariant, so the enum has to be a known metatype before addColumn
// and QFETCH can use it. The macro must stand at global scope, which is why it comes before the
// unnamed namespace and spells out tablora.
Q_DECLARE_METATYPE(tablora::OverStockChoice)

using namespace tablora;

namespace {
// Reads the text from the window's line model, where the first item is row 1. Colours and column
// widths are not held there, so the tests ask grdItemList for those.
QString cell(frmCashEntry& w, int row, int c) { return w.lines->text(row, c); }

// The message boxes shown so far, without the dialogs.
using test::messages;

}  // namespace

// The assessment window as a cashier meets it: customer types, lines, prices and the grid's moves.
class CashEntryWindow : public QObject {
    Q_OBJECT
private slots:
    // The lower-case settings card, prenumber and standalone each turn on one switch, while an
    // upper-case setting is a client code. The text column is compared for hidden controls too, so
    // the dialysis caption has to be right even where the box is not shown.
    void layoutBySiteAndSettings_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        QTest::newRow("card frame hidden") << ""
                                           << "Frame5" << false << "";
        QTest::newRow("card validation") << "card"
                                         << "txtTovanCard" << true << "";
        QTest::newRow("no pre-number") << ""
                                       << "txtRefNum" << false << "";
        QTest::newRow("pre-numbered") << "prenumber"
                                      << "txtRefNum" << true << "PH00000123";
        QTest::newRow("dialysis box elsewhere") << ""
                                                << "chkDialysis" << false << "Dialysis Patient / Senior Citizen";
        QTest::newRow("GUFA") << "GUFA"
                              << "chkDialysis" << true << "Dialysis Patient / Senior Citizen";
        QTest::newRow("SOVI") << "SOVI"
                              << "chkDialysis" << true << "In-Patient Price";
        QTest::newRow("KOVIRA checker") << "KOVIRA"
                                        << "Frame2" << false << "Checker";
        QTest::newRow("refund elsewhere") << ""
                                          << "txtRefund" << false << "";
        QTest::newRow("stand-alone refund") << "standalone"
                                            << "txtRefund" << true << "";
        QTest::newRow("stand-alone in-patient") << "standalone"
                                                << "chkInPatient" << false << "In-Patient";
        QTest::newRow("SC/PWD ID caption hidden with its box") << ""
                                                               << "lblSCPWDID" << false << "SC/PWD ID";
    }

    void layoutBySiteAndSettings() {
        QFETCH(QString, setting);
        QFETCH(QString, control);
        test::CashFixture f;
        gValidateCardNumber = setting == "card";
        gPreNumberAssessment = setting == "prenumber";
        // The switch row has to be in the table before LoadSwitches runs, and LoadSwitches has to
        // run before the window is built.
        if (setting == "standalone") f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1)");
        // Only a setting without lower-case letters passes: GUFA equals its own upper-case form
        // and becomes the client code, while card turns into CARD, differs, and leaves the
        // fixture's client code alone.
        if (setting.toUpper() == setting) gClientCode = setting;
        LoadSwitches();
        frmCashEntry w;
        test::openWindow(w);
        QWidget* widget = w.findChild<QWidget*>(control);
        QVERIFY(widget);
        // isVisibleTo also counts hidden parents, so a control inside a hidden frame is reported
        // as hidden although it was never hidden itself.
        QTEST(widget->isVisibleTo(&w), "visible");
        QFETCH(QString, text);
        // The kind of control decides which text is compared: the contents of a text box, the
        // caption of a check box, or the title of a group box. A group box row with an empty text
        // leaves the title unchecked.
        if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(box->text(), text);
            // The card number box is shown under card validation but takes no typing yet.
            if (control == "txtTovanCard") QVERIFY(!box->isEnabled());
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            QCOMPARE(check->text(), text);
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget); frame && !text.isEmpty()) {
            QCOMPARE(frame->title(), text);
        }
    }

    // Opened as the toolbar opens it, the assessment has the focus in the first line's Code box, which takes
    // the keys typed at once, and shows every caption and box whole.
    void opensWhereTheKeysLand() {
        test::CashFixture f;
        // The shared instance is used instead of a local window because open() shows that one, and
        // the checks after it look at the same object.
        frmCashEntry& w = frmCashEntry::instance();
        QWidget* focused = nullptr;
        QStringList cut;
        // The handler runs while the window is open, so the focus and the cut-off captions are
        // gathered inside it and kept in locals for the checks after open() returns. A QVERIFY
        // that fails in here leaves only the handler; focused then stays null and the comparison
        // below fails as well.
        Prompt::queueDialog([&](QDialog*) {
            QApplication::setActiveWindow(&w);
            // Without an active window QApplication::focusWidget() returns null, so the activation
            // has to be waited for before the focus is read.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            focused = QApplication::focusWidget();
            QTest::keyClicks(focused, "amox");
            cut = test::cutShortIn(w);
        });
        frmCashEntry::open({});
        QCOMPARE(focused, static_cast<QWidget*>(w.txtEntry));
        QCOMPARE(w.grdItemList->Row(), 1);
        QCOMPARE(w.grdItemList->Col(), int(cashcol::Code));
        // The keys were sent in lower case, and the Code box holds them in upper case.
        QCOMPARE(w.txtEntry->text(), QString("AMOX"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    void walkInCustomerWithThreeItems() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        // A fresh window is already set up for a walk-in, with the fixed ID and name filled in, so
        // items can be entered at once.
        QCOMPARE(w.lblCaption->text(), QString("WALK-IN"));
        QCOMPARE(w.txtIdNumber->text(), QString("ASSESS"));
        QCOMPARE(w.txtPatName->text(), QString("CASH"));
        QCOMPARE(w.txtCheckerName->text(), QString("REYES, LINA"));
        test::enterLine(w, 1, "100001", "10");
        test::enterLine(w, 2, "100002", "2");
        test::enterLine(w, 3, "100003", "1");
        // An empty list means that none of the three entries raised a prompt.
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(cell(w, 1, cashcol::Description), QString("PARACETAMOL 500 MG TABLET"));
        QCOMPARE(cell(w, 1, cashcol::UnitPrice), QString("5"));  // the out-patient price for a walk-in
        QCOMPARE(cell(w, 1, cashcol::Amount), QString("50.00"));
        QCOMPARE(cell(w, 2, cashcol::Amount), QString("20.00"));
        QCOMPARE(cell(w, 3, cashcol::UnitPrice), QString("25"));  // fixed price
        QCOMPARE(cell(w, 3, cashcol::Amount), QString("25.00"));
        // 10 at 5 gives 50, 2 at 10 gives 20 and 1 at 25 gives 25, together 95. The total is shown
        // without the two decimals that the line amounts carry.
        QCOMPARE(w.txtTotal->text(), QString("95"));
        // The box moved on to the amount, which it shows.
        QCOMPARE(w.grdItemList->Col(), int(cashcol::Amount));
        QCOMPARE(w.txtEntry->text(), QString("25.00"));
        // The amount is worked out from price and quantity, so the box shows it but does not let
        // it be typed over.
        QVERIFY(w.txtEntry->isReadOnly());
        QCOMPARE(w.txtDiscount->text(), QString("0"));
        QCOMPARE(w.grdItemList->cellBackColor(3, cashcol::Code), fixedPriceMark());
        QCOMPARE(w.grdItemList->cellBackColor(1, cashcol::Code), systemColor(SystemColor::InfoBackground));
    }

    // 32767 is the largest signed 16-bit number, so a quantity of 40000 shows whether the price
    // change handles quantities in a wider type.
    void aPriceChangeOnAQuantityAbove32767() {
        test::CashFixture f;
        gAllowPriceChange = true;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "2");
        // The quantity is put on the line itself instead of being typed, so the test does not
        // depend on the stock of the item.
        w.lines->edit(1, [](EntryLine& l) { l.issued = 40000; });
        double shown = 0;
        // The answer is queued before the double click that opens the price dialog. The variable
        // shown receives the figure the dialog presents, which has to be the full 40000.
        test::answerPrice("2", &shown);
        // This call counts rows from 0, so row 0 here is the line that the other calls name as row
        // 1.
        w.grdItemList->setCurrentCell(0, cashcol::SellingPrice);
        w.presenter->grdItemList_DblClick();
        // Reset before the checks, because a failing QVERIFY leaves the function at once and would
        // skip a reset placed after it.
        gAllowPriceChange = false;
        QVERIFY(!programEndRequested());
        QCOMPARE(shown, 40000.0);
    }

    // The customer is still the walk-in that the window opens with. Item 100004 is priced at 8 and
    // its Code cell takes the MDRP colour instead of the usual background.
    void inPatientPriceAndMdrpColour() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100004", "2");
        QCOMPARE(cell(w, 1, cashcol::UnitPrice), QString("8"));
        QCOMPARE(w.grdItemList->cellBackColor(1, cashcol::Code), mdrpMark());
    }

    // A typed code is read by its barcode, then found at the counter with its facts (brand, generic, unit,
    // MDRP price, fixed price) in one statement: between a hospital group's sites every statement is a round
    // trip the cashier waits for.
    void anItemTypedSendsTwoStatements() {
        test::CashFixture f;
        // Generic, unit and brand are filled in so that each fact has a value to arrive with. If
        // one were no longer fetched, its field on the line would differ from the text expected
        // below.
        f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G1', 'LOSARTAN POTASSIUM')");
        f.exec("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES ('U1', 'TAB')");
        f.exec(
            "UPDATE tbInvMaster SET BrandName = 'COZAAR', GenericID = 'G1', UnitOfMeasureID = 'U1' "
            "WHERE ItemID = '100004'");
        frmCashEntry w;
        test::openWindow(w);
        // Counted only after the window is open, so the statements sent while opening it are left
        // out. The quantity is typed after the comparison for the same reason.
        const qint64 before = f.db().statementCount();
        test::typeInCell(w, 1, cashcol::Code, "100004");
        QCOMPARE(f.db().statementCount() - before, 2);
        const EntryLine& line = w.lines->line(1);
        QCOMPARE(line.brandName, QString("COZAAR"));
        QCOMPARE(line.genericName, QString("LOSARTAN POTASSIUM"));
        QCOMPARE(line.uom, QString("TAB"));
        test::typeInCell(w, 1, cashcol::Quantity, "2");
        QCOMPARE(cell(w, 1, cashcol::UnitPrice), QString("8"));
        QCOMPARE(w.grdItemList->cellBackColor(1, cashcol::Code), mdrpMark());
    }

    // The zeroOnHand column goes into gAllowZeroOnHand. The item without stock is refused with
    // that switch on, which is why its row alone sets it.
    void refusedItems_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("zeroOnHand");
        QTest::addColumn<QString>("message");
        QTest::newRow("inactive") << "100005" << false << "RANITIDINE 150 MG TABLET was set to inactive.";
        QTest::newRow("already on a line") << "100001" << false << "The same item was already requested";
        QTest::newRow("unknown") << "999999" << false << "Item code not found.";
        QTest::newRow("no stock") << "100006" << true
                                  << "CETIRIZINE has no stocks left. The system can't process the specified item.";
    }

    void refusedItems() {
        QFETCH(QString, code);
        QFETCH(bool, zeroOnHand);
        test::CashFixture f;
        gAllowZeroOnHand = zeroOnHand;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        // Forgets any prompts from the first line, so the first text read later belongs to the
        // refused code. Scripted mode is then set again for the prompts to come.
        Prompt::reset();
        Prompt::setScripted(true);
        test::typeInCell(w, 2, cashcol::Code, code);
        // value(0) yields an empty string when no prompt appeared, so a missing refusal fails the
        // comparison instead of reading past the end of the list.
        QTEST(Prompt::shownTexts().value(0), "message");
        QVERIFY(w.lines->line(2).isBlank());
        QCOMPARE(cell(w, 1, cashcol::Code), QString("100001"));
        // Still 10 at 5, so the refused item added nothing.
        QCOMPARE(w.txtTotal->text(), QString("50"));
    }

    // The generic picked on a line is the item another line holds: the line is refused as a typed one is.
    void theSameItemByItsGenericIsRefused() {
        test::CashFixture f;
        test::lookUpByGeneric(f, "100001");
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "2");
        test::enterByGeneric(w, 2, "G01", QString());
        QCOMPARE(messages(), QStringList{"The same item was already requested"});
        QVERIFY(w.lines->line(2).isBlank());
        QCOMPARE(cell(w, 1, cashcol::Quantity), QString("2"));
        QCOMPARE(w.txtTotal->text(), QString("10"));
        // Another generic's item is taken.
        f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G02', 'AMOXICILLIN')");
        f.exec("UPDATE tbInvMaster SET GenericID = 'G02' WHERE ItemID = '100002'");
        // The earlier refusal would otherwise still be in messages() and hide whether the second
        // entry is taken without a word.
        Prompt::reset();
        Prompt::setScripted(true);
        test::enterByGeneric(w, 2, "G02", "1");
        QCOMPARE(messages(), QStringList());
        QCOMPARE(cell(w, 2, cashcol::Code), QString("100002"));
        QCOMPARE(w.txtTotal->text(), QString("20"));
    }

    void patientIdFirstForRegisteredCustomers() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        // Out-patients are registered customers, so ticking the box takes away the walk-in's
        // ready-made ID. A code typed before the patient's ID is refused and the line stays blank.
        w.chkOutPatient->setChecked(true);
        test::typeInCell(w, 1, cashcol::Code, "100001");
        QCOMPARE(messages(), QStringList{"Please enter patient's ID number."});
        QVERIFY(w.lines->line(1).isBlank());
    }

    // Only a fraction has its own message; zero, nothing, negatives and letters share one. 1e308
    // can be read as a number by a floating-point parser and must still be refused, and the quote
    // must not upset anything the text is passed to. The last row turns on gAllowZeroOnHand, under
    // which a quantity above the stock is refused outright.
    void quantityRefusals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("zeroOnHand");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0" << false << "Quantity is invalid.";
        QTest::newRow("empty") << "" << false << "Quantity is invalid.";
        QTest::newRow("fraction") << "2.5" << false << "Invalid quantity because of the decimal.";
        QTest::newRow("exponent") << "1e308" << false << "Quantity is invalid.";
        QTest::newRow("letters and a quote") << "H6MARK'" << false << "Quantity is invalid.";
        QTest::newRow("negative") << "-1" << false << "Quantity is invalid.";
        QTest::newRow("above the stock") << "4" << true
                                         << "Stock is not available to fill Prescription. Please enter quantity not "
                                            "greater than the stock on hand.";
    }

    void quantityRefusals() {
        QFETCH(QString, typed);
        QFETCH(bool, zeroOnHand);
        test::CashFixture f;
        gAllowZeroOnHand = zeroOnHand;
        frmCashEntry w;
        test::openWindow(w);
        test::typeInCell(w, 1, cashcol::Code, "100002");
        test::clickCell(w, 1, cashcol::Quantity);
        w.txtEntry->clear();
        // Sent key by key, because setText would bypass the key handling and any validator of the
        // box.
        QTest::keyClicks(w.txtEntry, typed);
        QCOMPARE(w.txtEntry->text(), typed.toUpper());  // nothing typed is dropped
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QTEST(Prompt::shownTexts().value(0), "message");
        // A refused quantity must leave no trace on the line, and the edit box stays open so that
        // the cashier can correct it.
        QVERIFY(!w.lines->line(1).issued);
        QCOMPARE(cell(w, 1, cashcol::Amount), QString());
        QVERIFY(w.txtEntry->isVisible());
    }

    void overStockChoices_data() {
        QTest::addColumn<OverStockChoice>("choice");
        QTest::addColumn<QString>("substitute");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancel") << OverStockChoice::Cancel << ""
                                << "100002"
                                << ""
                                << "";
        QTest::newRow("proceed") << OverStockChoice::Proceed << ""
                                 << "100002"
                                 << "5"
                                 << "";
        QTest::newRow("substitute") << OverStockChoice::Substitute << "100003"
                                    << "100003"
                                    << "5"
                                    << "";
        QTest::newRow("no substitute chosen") << OverStockChoice::Substitute << "-"
                                              << "100002"
                                              << ""
                                              << "";
        QTest::newRow("substitute on another line") << OverStockChoice::Substitute << "100001"
                                                    << "100002"
                                                    << ""
                                                    << "The same item was already requested";
    }

    void overStockChoices() {
        QFETCH(OverStockChoice, choice);
        QFETCH(QString, substitute);
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "1");
        test::typeInCell(w, 2, cashcol::Code, "100002");
        // Dialogs are answered in the order queued: first the over-stock question, then the item
        // list if the choice leads there. Both must be queued before the quantity is typed. The
        // cast relies on the over-stock window being the first dialog to open.
        Prompt::queueDialog([choice](QDialog* d) { static_cast<frmOverStock*>(d)->answer(choice, true); });
        if (substitute == "-")
            Prompt::queueDialog([](QDialog* d) { d->reject(); });
        else if (!substitute.isEmpty())
            Prompt::queueDialog([substitute](QDialog* d) { test::pickItem(d, substitute); });
        test::typeInCell(w, 2, cashcol::Quantity, "5");
        QTEST(cell(w, 2, cashcol::Code), "code");
        QTEST(cell(w, 2, cashcol::Quantity), "quantity");
        QFETCH(QString, message);
        // With no message shown, value(0) is empty and matches the rows that expect none.
        QCOMPARE(messages().value(0), message);
    }

    // The up results fit rounding halves to the even number before adding one: 2.5 becomes 2 and
    // then 3, 3.5 becomes 4 and then 5. Down takes one off without rounding, so 2.5 gives 1.5, and
    // a value below 1 stays as it is, which keeps the quantity from going negative.
    void upDownArrows_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result");
        QTest::newRow("up 2.5") << "2.5" << true << "3";
        QTest::newRow("up 3.5") << "3.5" << true << "5";
        QTest::newRow("up empty") << "" << true << "1";
        QTest::newRow("down 1") << "1" << false << "0";
        QTest::newRow("down 2.5") << "2.5" << false << "1.5";
        QTest::newRow("down 0.5") << "0.5" << false << "0.5";
        QTest::newRow("down 0.7") << "0.7" << false << "0.7";
    }

    void upDownArrows() {
        QFETCH(QString, start);
        QFETCH(bool, up);
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::typeInCell(w, 1, cashcol::Code, "100001");
        test::clickCell(w, 1, cashcol::Quantity);
        QVERIFY(w.UpDown->isVisible());
        w.txtEntry->setText(start);
        QTest::mouseClick(up ? w.UpDown->upButton : w.UpDown->downButton, Qt::LeftButton);
        QTEST(w.txtEntry->text(), "result");
        // The arrows change only the text in the box; the line gets a quantity when the entry is
        // committed.
        QVERIFY(!w.lines->line(1).issued);
    }

    // A quantity typed but not committed when the grid scrolls is dropped, not written unchecked.
    void scrollingDropsAnUncommittedQuantity() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::typeInCell(w, 1, cashcol::Code, "100002");
        test::clickCell(w, 1, cashcol::Quantity);
        // No Return follows, so the 500 exists only in the edit box when the grid scrolls.
        w.txtEntry->setText("500");
        w.grdItemList->verticalScrollBar()->setValue(w.grdItemList->verticalScrollBar()->maximum());
        QVERIFY(!w.txtEntry->isVisible());
        QVERIFY(!w.lines->line(1).issued);
        QCOMPARE(w.txtTotal->text(), QString("0"));
    }

    void clearRowAsksFirst() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        test::enterLine(w, 2, "100004", "1");
        w.grdItemList->setRow(1);
        Prompt::queueAnswer(Prompt::Answer::No);
        w.presenter->cmdClearRow_Click();
        QCOMPARE(cell(w, 1, cashcol::Code), QString("100001"));
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.presenter->cmdClearRow_Click();
        QCOMPARE(Prompt::shownTexts().last(), QString("Are you sure to delete the request?"));
        // After Yes the second line moves up into the gap, and its colour has to move with it. The
        // total falls to the 8 of the line that is left.
        QCOMPARE(cell(w, 1, cashcol::Code), QString("100004"));
        QCOMPARE(w.grdItemList->cellBackColor(1, cashcol::Code), mdrpMark());
        QVERIFY(w.lines->line(2).isBlank());
        QCOMPARE(w.txtTotal->text(), QString("8"));
    }

    void customerTypes() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        // The out-patient box is left ticked when the in-patient box is ticked next, so the test
        // sees the second choice release the first.
        w.chkOutPatient->setChecked(true);
        w.chkInPatient->setChecked(true);
        QVERIFY(!w.chkOutPatient->isChecked());
        QCOMPARE(w.lblCaption->text(), QString("IN-PATIENT"));
        QCOMPARE(w.txtIdNumber->text(), QString());
        QCOMPARE(w.txtPatName->text(), QString());
        QVERIFY(w.fraMasterInfo->isEnabled());
        // The frame opens for a registered patient, but the name box inside stays locked, since
        // the name comes from looking up the ID.
        QVERIFY(!w.txtPatName->isEnabled());
        QVERIFY(w.lines->allBlank());
        // Changing the customer type discards the lines, because their prices depend on it, and
        // leaves the total empty, not at 0.
        QCOMPARE(w.txtTotal->text(), QString());
        w.chkInPatient->setChecked(false);
        QCOMPARE(w.lblCaption->text(), QString("WALK-IN"));
        QCOMPARE(w.txtIdNumber->text(), QString("ASSESS"));
        QCOMPARE(w.txtHospNum->text(), QString("CASH"));
        QCOMPARE(w.txtPatName->text(), QString("CASH"));
        QVERIFY(!w.fraMasterInfo->isEnabled());
    }

    void inPatientLinesTakeTheInPatientPrice() {
        test::CashFixture f;
        // The doubled apostrophe is how SQL writes a single one inside a string. The name has to
        // come back as O'BRIEN, which also tries an apostrophe in the look-up.
        f.exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate) "
            "VALUES ('H1', 'O''BRIEN', 'MARK', 'T', '1950-05-05')");
        // The look-up starts from the ID number in this row and reaches the name through the
        // hospital number H1 that both rows share.
        f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('2026000201', 'H1', '')");
        frmCashEntry w;
        test::openWindow(w);
        w.chkInPatient->setChecked(true);
        w.txtIdNumber->setText("2026000201");
        bool notFound = false;
        QVERIFY(w.presenter->ValidateIDNum(notFound, 1));
        QCOMPARE(w.txtPatName->text(), QString("O'BRIEN, MARK T"));
        test::enterLine(w, 1, "100001", "10");
        // The same item costs a walk-in 5, so a price of 6 shows that the customer type chose it,
        // and 10 pieces make 60.00.
        QCOMPARE(cell(w, 1, cashcol::UnitPrice), QString("6"));
        QCOMPARE(cell(w, 1, cashcol::Amount), QString("60.00"));
    }

    void classLayoutDiscount() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        w.chkTypeA->setChecked(true);
        QVERIFY(w.TypeA->isEnabled());
        // Without a class no percent is taken, and none is shown.
        QCOMPARE(w.cmbA->currentText(), QString());
        QCOMPARE(w.txtDiscount->text(), QString("0"));
        // Choosing a class only fills in its percent. The lines keep their amounts until Apply is
        // clicked.
        w.cboClass->setCurrentIndex(w.cboClass->findText("OD-OTHER DISCOUNT"));
        QCOMPARE(w.cmbA->currentText(), QString("5"));
        QCOMPARE(w.txtTotal->text(), QString("50"));  // nothing recomputed before Apply
        w.cmdApplyA->click();
        // 5 percent of the gross 50 is 2.50, which leaves 47.5.
        QCOMPARE(cell(w, 1, cashcol::Discount), QString("2.50"));
        QCOMPARE(w.txtTotal->text(), QString("47.5"));
        w.cboClass->setCurrentIndex(w.cboClass->findText("CF-SENIOR CITIZENS DISCOUNT"));
        w.cmdApplyA->click();
        QVERIFY(w.assessment->scPwd());
        // 20 percent of the full 50 gives 10.00. Taken from the already reduced 47.50 it would be
        // 9.50, so each Apply starts again from the gross and replaces the earlier discount.
        QCOMPARE(cell(w, 1, cashcol::Discount), QString("10.00"));
        QCOMPARE(w.txtDiscount->text(), QString("10"));
        // The VAT and Taxable columns have width only while the senior citizen or PWD discount
        // applies; at other times they are folded to 0.
        QVERIFY(w.grdItemList->ColWidth(cashcol::VAT) > 0);
        QVERIFY(w.grdItemList->ColWidth(cashcol::Taxable) > 0);
        // Clearing the box gives the lines back their gross, with no VAT split to show.
        w.chkTypeA->setChecked(false);
        QCOMPARE(cell(w, 1, cashcol::Amount), QString("50.00"));
        QCOMPARE(cell(w, 1, cashcol::Discount), QString());
        QVERIFY(!w.assessment->scPwd());
        QCOMPARE(w.grdItemList->ColWidth(cashcol::VAT), 0);
        QCOMPARE(w.grdItemList->ColWidth(cashcol::Taxable), 0);
    }

    // The next customer starts without the last one's discount, after a save as after Clear All.
    void aNewCustomerStartsWithoutADiscount() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        test::applyClassDiscount(w, "CF-SENIOR CITIZENS DISCOUNT");
        QCOMPARE(cell(w, 1, cashcol::Discount), QString("10.00"));
        w.cmdSave->click();
        // The stored row must carry the discount of 10, which shows that the window was reset
        // after the save and not before it.
        QCOMPARE(f.count("BILLING..tbCashAssessment", "Discount = 10"), 1);
        QVERIFY(!w.chkTypeA->isChecked());
        QVERIFY(!w.TypeA->isEnabled());
        QVERIFY(!w.assessment->scPwd());
        QCOMPARE(w.grdItemList->ColWidth(cashcol::VAT), 0);
        QCOMPARE(w.grdItemList->ColWidth(cashcol::Taxable), 0);
        QCOMPARE(w.cboClass->currentText(), QString());
        QCOMPARE(w.cmbA->currentText(), QString());
        test::enterLine(w, 1, "100001", "10");
        // The same item and quantity as before now give a discount of 0.00, so nothing of the last
        // customer's 20 percent is left over.
        QCOMPARE(cell(w, 1, cashcol::Discount), QString("0.00"));
        QCOMPARE(cell(w, 1, cashcol::Amount), QString("50.00"));
        // Ticking the box takes the percent it shows: none without a class.
        w.chkTypeA->setChecked(true);
        w.cmdApplyA->click();
        QVERIFY(!w.assessment->scPwd());
        QCOMPARE(w.cmbA->currentText(), QString());
        QCOMPARE(w.txtDiscount->text(), QString("0"));
        w.cboClass->setCurrentIndex(w.cboClass->findText("CF-SENIOR CITIZENS DISCOUNT"));
        QCOMPARE(w.cmbA->currentText(), QString("20"));
        w.cmdApplyA->click();
        QVERIFY(w.assessment->scPwd());
        QCOMPARE(w.txtDiscount->text(), QString("10"));
        // Clear All is the second way to a new customer and has to undo the same state as the save
        // did: the tick, the senior citizen flag and the VAT columns.
        w.cmdClearAll->click();
        QVERIFY(!w.chkTypeA->isChecked());
        QVERIFY(!w.assessment->scPwd());
        QCOMPARE(w.grdItemList->ColWidth(cashcol::VAT), 0);
        test::enterLine(w, 1, "100002", "1");
        QCOMPARE(cell(w, 1, cashcol::Amount), QString("10.00"));
        QCOMPARE(w.txtDiscount->text(), QString("0"));
    }

    void othersNeedADiscountType() {
        test::CashFixture f;
        // Set before the window is created, like the other switches. With it on, the manual
        // discount needs a type, and without one the save stops with a message and stores nothing.
        gOptDiscountType = true;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        w.optManual->setChecked(true);
        w.cmdSave->click();
        QCOMPARE(messages(), QStringList{"Please select discount type!"});
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
        w.cboOthers->setCurrentIndex(w.cboOthers->findText("OD-OTHER DISCOUNT"));
        QCOMPARE(w.txtDscRate->text(), QString("5"));
        // The chosen type brought the rate of 5, and computing takes 2.50 off the 50, leaving
        // 47.50.
        w.cmdComputeDisc->click();
        QCOMPARE(cell(w, 1, cashcol::Amount), QString("47.50"));
    }

    // At KEJ the other discounts come from the pharmacy's own list, in the order it gives.
    void othersAtKejComeFromThePharmacysList() {
        test::CashFixture f;
        gOptDiscountType = true;
        gClientCode = "KEJ";
        frmCashEntry w;
        test::openWindow(w);
        QStringList others;
        for (int i = 0; i < w.cboOthers->count(); ++i) others << w.cboOthers->itemText(i);
        // The list starts with an empty entry, so a discount type counts as chosen only after the
        // user picks one.
        QCOMPARE(others.value(0), QString());
        QVERIFY2(others.contains("OD-OTHER DISCOUNT"), qPrintable(others.join(" | ")));
    }

    void dialysisBoxAtGufa() {
        test::CashFixture f;
        gClientCode = "GUFA";
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        test::typeInCell(w, 2, cashcol::Code, "100004");
        w.chkDialysis->setChecked(true);
        // A line without quantity is named before the lines are priced again and discarded.
        QCOMPARE(messages(), QStringList{"Enter quantity for LOSARTAN 50 MG TABLET."});
        QCOMPARE(w.lblCaption->text(), QString("IN-PATIENT"));
        // The caption reads IN-PATIENT and the in-patient price applies, yet the in-patient box
        // itself stays unticked, so that box alone does not tell which price is in use.
        QVERIFY(!w.chkInPatient->isChecked());
        QVERIFY(w.lines->allBlank());
        // Lines entered now take the in-patient price.
        test::enterLine(w, 1, "100001", "10");
        QCOMPARE(cell(w, 1, cashcol::UnitPrice), QString("6"));
    }

    // The window goes while still shown when the program ends with it open: the refund box loses the focus
    // then, and nothing of the window answers it (a refund above the total would be told if anything did).
    void destroyedWhileShownWithARefundTyped() {
        test::CashFixture f;
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1)");
        LoadSwitches();
        // Created on the heap so that the test can destroy it at a chosen moment while it is still
        // shown.
        auto* w = new frmCashEntry;
        test::openWindow(*w);
        test::enterLine(*w, 1, "100001", "10");
        w->txtRefund->setFocus();
        QTest::keyClicks(w->txtRefund, "500");
        // The refund box must really have the focus, or deleting the window would cause no loss of
        // focus and the test would prove nothing. The 500 typed is far above the total of 50.
        QVERIFY(w->txtRefund->hasFocus());
        delete w;
        QCOMPARE(messages(), QStringList());
    }

    void closingWithUnsavedLinesAsks() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        // With no lines entered there is nothing to lose, so the window closes without asking.
        w.cmdClose_Click();
        QVERIFY(!w.isVisible());
        QCOMPARE(Prompt::shownTexts(), QStringList());
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "1");
        Prompt::queueAnswer(Prompt::Answer::No);
        w.cmdClose_Click();
        QCOMPARE(Prompt::shownTexts().last(), QString("You have unsaved entry.  Do you wish to exit?"));
        QVERIFY(w.isVisible());
        QCOMPARE(cell(w, 1, cashcol::Code), QString("100001"));
        // The close box asks the same, once.
        Prompt::queueAnswer(Prompt::Answer::No);
        w.close();
        // One question came from the Close button and one from the close box. A third would mean
        // that a single attempt to close asked twice.
        QCOMPARE(messages().count("You have unsaved entry.  Do you wish to exit?"), 2);
        QVERIFY(w.isVisible());
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.close();
        QVERIFY(!w.isVisible());
    }
};

// The class has Q_OBJECT and is defined in a source file, so the moc output included below is
// needed as well; without it the meta-object that lets QTest find the slots would be missing at
// link time.
TABLORA_TEST(CashEntryWindow)
#include "tst_CashEntryWindow.moc"
