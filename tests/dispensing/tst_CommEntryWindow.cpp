/*
 * Drives the communication-file entry window through its widgets against a test database and
 * checks the grid text, the prompts, the button states and the rows written. A test seeds requests
 * and settings through a fixture, opens the window, types or clicks as a user would, then reads
 * back cells and tables. Dialogs block the call that raises them, so the answers are queued with
 * Prompt before the keystroke or click that needs them. Settings and patient changes are also made
 * before opening. Much of the arithmetic rests on the fixture's stock: I01 at 10 with 50 on hand,
 * I02 at 4 with 100 on hand, and 00077 at 100.50 with 20 on hand.
 */
#include "RequestFixture.h"
#include "app/LinePricing.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "main/ProcessingWindows.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmMessageBoxBarCode.h"
#include "shared/frmPriceInOut.h"
#include "support/GenericLookUp.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace tablora;

namespace {
// Held as a QString so it can be assigned to PatientID and compared with label text without
// converting it in each test.
const QString kPatient = QString::fromLatin1(test::RequestFixture::kPatient);

// The patient and station are set before Form_Load, which fills the window from them. The wait for
// exposure matters because later steps send mouse and key events and ask whether widgets are
// visible. A failed QVERIFY marks the test as failed but returns from this helper only.
void open(frmCommEntry& w, const QString& station = QStringLiteral("NS1")) {
    w.PatientID = kPatient;
    w.RequestedStationID = station;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Rows here count from 1 for the first request line, with row 0 as the heading. That is why a grid
// holding three lines reports Rows() as 4.
QString cell(frmCommEntry& w, int row, int c) { return w.grdItemList->TextMatrix(row, c); }

// Opens the editor on a line's cell and commits the text as Enter would.
void commit(frmCommEntry& w, int row, int c, const QString& text) {
    w.grdItemList->setCurrentCell(row - 1, c);
    w.editor->openOn(row, c);
    w.txtEntry->setText(text);
    // The Return key sends the text through the window's own checks, so any dialog it raises runs
    // inside this call. A test must have queued its answer by now.
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

// Sends a real double click to the middle of a cell; row is the grid row, starting at 1, as in
// commit().
void doubleClickCell(frmCommEntry& w, int row, int c) {
    const QModelIndex index = w.grdItemList->model()->index(row - 1, c);
    w.grdItemList->setCurrentCell(row - 1, c);
    // Scrolling comes before visualRect, which gives viewport coordinates. For a column off to the
    // right the centre would otherwise lie outside the viewport and the click would miss the cell.
    w.grdItemList->scrollTo(index);
    QTest::mouseDClick(w.grdItemList->viewport(), Qt::LeftButton, {}, w.grdItemList->visualRect(index).center());
}

// Returns the log texts in LogID order, so a test can compare the whole list and catch a missing,
// extra or misplaced entry at once.
QStringList auditLines(test::Fixture& f) {
    QStringList lines;
    Recordset rs = f.db().open("SELECT LogText FROM tbInvUserLog ORDER BY LogID");
    for (; !rs.eof(); rs.MoveNext()) lines << rs.text("LogText");
    return lines;
}
}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one of the same name. The fixture is declared before the window in these tests, so the window is
// destroyed first, while the fixture still exists.
class CommEntryWindow : public QObject {
    Q_OBJECT
private slots:
    // The window is kept between patients: each opening starts at the first column.
    void aSecondOpeningStartsAtTheFirstColumn() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        // The size is fixed so that the columns do not all fit and the grid has something to
        // scroll.
        w.resize(900, 700);
        open(w);
        QScrollBar* across = w.grdItemList->horizontalScrollBar();
        const QModelIndex last = w.grdItemList->model()->index(0, w.grdItemList->Cols() - 1);
        w.grdItemList->scrollTo(last);
        across->setValue(across->maximum());
        // Proves the grid really was scrolled away. Without this the final comparison with 0 would
        // also pass on a grid that never moved.
        QVERIFY(across->value() > 0);
        // The same window object is hidden and loaded again, so the scroll position would carry
        // over if loading did not put it back.
        w.hide();
        open(w);
        QCOMPARE(across->value(), 0);
    }

    void headerAndPricedLines() {
        test::RequestFixture f;
        // The arguments are the request number, the item, the quantity, the doctor and a mark for
        // a request by generic name. Where the doctor is left out the request falls under D1, as
        // the header check below shows.
        f.request("R1", "I01", 3);
        f.request("R2", "I02", 3, "D2");   // another doctor: stays pending, not shown
        f.request("R3", "7", 2, "D1", 1);  // requested by generic name
        f.request("R4", "NOPE", 1);        // not stocked here
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        QCOMPARE(w.windowTitle(), QString("Communication File Entry ( IN-PATIENT )"));
        // The caption's access key is underlined, never shown as "&".
        QLabel* admissionCaption = nullptr;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == "&Admission No.") admissionCaption = l;
        // A QLabel treats "&" as an access key only when it has a buddy; without one the character
        // is drawn as it stands. The search above matches the raw text, which keeps the "&" in
        // either case.
        QVERIFY(admissionCaption && admissionCaption->buddy());
        QCOMPARE(w.lblPatInfo[7]->text(), kPatient);
        QCOMPARE(w.lblPatInfo[2]->text(), QString("O'BRIEN, MARK T"));
        QCOMPARE(w.lblPatInfo[1]->text(), QString("NS1 - NURSE STATION 1"));
        QCOMPARE(w.lblPatInfo[4]->text(), QString("NS1 (101)"));
        QCOMPARE(w.lblPatInfo[10]->text(), QString("M"));
        QCOMPARE(w.lblPatInfo[5]->text(), QString("00000001"));
        QCOMPARE(w.txtDocCode->text(), QString("D1"));
        QCOMPARE(w.lblPatInfo[3]->text(), QString(" DR. SANTOS, ANA"));

        FlexGrid& g = *w.grdItemList;
        // The heading plus R1, R3 and R5. R2 belongs to another doctor and R4 is not stocked, so
        // neither takes a line or a number.
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(cell(w, 1, col::Number), QString("1"));
        QCOMPARE(cell(w, 1, col::Description), QString("PARACETAMOL 500 MG"));
        QCOMPARE(cell(w, 1, col::Issued), QString("3"));
        QCOMPARE(cell(w, 1, col::SellPriceIn), QString("10"));
        QCOMPARE(cell(w, 1, col::Amount), QString("30.00"));
        QCOMPARE(cell(w, 1, col::RequestNumber), QString("R1"));
        // The "+" marks a line that still needs a product chosen. Until then its stock and price
        // read "n/a" and its amount stays empty, not zero.
        QCOMPARE(cell(w, 2, col::Number), QString("2+"));
        QCOMPARE(cell(w, 2, col::Description), QString("G: PARACETAMOL"));
        QCOMPARE(cell(w, 2, col::Stock), QString("n/a"));
        QCOMPARE(cell(w, 2, col::SellPriceIn), QString("n/a"));
        QCOMPARE(cell(w, 2, col::GenericMark), QString("*"));
        QCOMPARE(cell(w, 2, col::Amount), QString());
        QCOMPARE(cellPicture(g, 2, col::SCDiscount), CellPicture::DiscountOff);
        QCOMPARE(cell(w, 3, col::Code), QString("00077"));
        QCOMPARE(cell(w, 3, col::Amount), QString("100.50"));
        // 30.00 + 100.50, with the unpriced generic line adding nothing. After loading, the total
        // is a plain number behind a space, so the trailing zero of 130.50 is dropped.
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 130.5"));
        QCOMPARE(g.ColWidth(col::Stock), 0);
        QCOMPARE(g.ColWidth(col::GenericName), 2400);
        QVERIFY(w.cmdCancel->isEnabled());
        QVERIFY(!w.cmdSave->isEnabled());
        QVERIFY(!w.lines->canSave(false));  // the generic line has no drug yet
        QVERIFY(Prompt::shown().isEmpty());
    }

    // The two rows differ only in the billing date. The first falls on the day the window takes as
    // today and the second on an earlier day, which changes the message but not the locked state
    // that follows.
    void closedBillLeavesNothingPostable_data() {
        QTest::addColumn<QString>("billed");
        QTest::addColumn<QString>("message");
        QTest::newRow("closed today") << "2026-12-12 08:00:00"
                                      << "Patient's bill has been closed today.  Please verify with Billing section.";
        QTest::newRow("closed earlier") << "2026-12-01 08:00:00"
                                        << "Patient bill is closed.  You are not allowed to enter charges.";
    }

    void closedBillLeavesNothingPostable() {
        test::RequestFixture f;
        QFETCH(QString, billed);
        // Set before the window opens, since the bill is checked while the patient loads and the
        // message must already have been shown when open() returns.
        f.exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ?", {billed});
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        QFETCH(QString, message);
        QCOMPARE(Prompt::shownTexts(), QStringList{message});
        QCOMPARE(Prompt::shown().first().title, QString("MESSAGE"));
        // The heading and one blank line: the pending request R1 is not listed, so nothing is left
        // that could be posted.
        QCOMPARE(w.grdItemList->Rows(), 2);
        QVERIFY(w.lines->line(1).isBlank());
        QVERIFY(!w.grdItemList->isEnabled());
        QVERIFY(!w.cmdCancel->isEnabled());
        QVERIFY(!w.cmdSave->isEnabled());
        QVERIFY(!w.cmdPrintSave->isEnabled());
        QVERIFY(!w.patientLoaded());
        // Refusing the patient must leave the request itself pending, with its status still empty.
        QCOMPARE(f.status("R1"), QString());
    }

    // An unknown patient raises no message; the empty name and the disabled controls are the only
    // signs. The window is never shown here, as loading alone settles them.
    void unknownPatientOpensEmptyAndReadOnly() {
        test::RequestFixture f;
        frmCommEntry w;
        w.PatientID = "NOBODY";
        w.Form_Load();
        QVERIFY(Prompt::shown().isEmpty());
        QCOMPARE(w.lblPatInfo[2]->text(), QString());
        QVERIFY(!w.grdItemList->isEnabled());
        QVERIFY(!w.cmdDelay->isEnabled());
    }

    // Each row types a quantity over a request of 3 at 10 with 50 on hand. A refused entry must
    // leave 3 and 30.00 in place, while an accepted one is priced afresh, so 5 gives 50.00. The
    // values 50 and 51 sit on either side of the stock limit.
    void typedQuantity_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("allowZeroOnHand");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("issued");
        QTest::addColumn<QString>("amount");
        QTest::newRow("zero") << "0" << false << "Quantity is invalid."
                              << "3"
                              << "30.00";
        QTest::newRow("negative") << "-3" << false << "Quantity is invalid."
                                  << "3"
                                  << "30.00";
        QTest::newRow("letters") << "abc" << false << "Quantity is invalid."
                                 << "3"
                                 << "30.00";
        QTest::newRow("fraction") << "2.5" << false << "Invalid quantity because of the decimal."
                                  << "3"
                                  << "30.00";
        QTest::newRow("accepted") << "5" << false << ""
                                  << "5"
                                  << "50.00";
        QTest::newRow("all the stock") << "50" << false << ""
                                       << "50"
                                       << "500.00";
        QTest::newRow("over the stock, refused")
            << "51" << true
            << "Stock is not available to fill Prescription. Please enter quantity not greater than the stock onhand."
            << "3"
            << "30.00";
    }

    void typedQuantity() {
        test::RequestFixture f;
        QFETCH(bool, allowZeroOnHand);
        // Set before opening. With the flag on, 51 against a stock of 50 is refused with a plain
        // message, with none of the choices that overStockAnswers works through.
        gAllowZeroOnHand = allowZeroOnHand;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        QFETCH(QString, typed);
        commit(w, 1, col::Issued, typed);
        QFETCH(QString, message);
        // Joining the texts lets one comparison cover both cases: no prompt gives an empty string,
        // and an unexpected second prompt makes the text differ.
        QCOMPARE(Prompt::shownTexts().join("|"), message);
        QTEST(cell(w, 1, col::Issued), "issued");
        QTEST(cell(w, 1, col::Amount), "amount");
        const bool accepted = message.isEmpty();
        // Refused: the box stays on the quantity; accepted: Enter moved on.
        QCOMPARE(w.grdItemList->Col() == col::Issued, !accepted);
        if (accepted) {
            // After an edit the total takes the amount's own form, such as "50.00", without the
            // leading space and shortened decimals it has after loading.
            QCOMPARE(w.lblPatInfo[6]->text(), cell(w, 1, col::Amount));
        }
    }

    // Follows one line through the answers to a quantity above the stock of 50: proceed with 60,
    // back within stock at 4, then a cancelled 150.
    void overStockAnswers() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        // Proceed: written, the choice kept for the posting's log.
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
        commit(w, 1, col::Issued, "60");
        QCOMPARE(cell(w, 1, col::Issued), QString("60"));
        QCOMPARE(cell(w, 1, col::Amount), QString("600.00"));
        QCOMPARE(cell(w, 1, col::OverStockChoice), QString("Proceed with Transaction"));
        // Within the stock again: the choice is cleared.
        commit(w, 1, col::Issued, "4");
        QCOMPARE(cell(w, 1, col::OverStockChoice), QString());
        // Cancel: nothing written, no over-quantity question; the line keeps its own choice.
        Prompt::reset();
        Prompt::setScripted(true);
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        // 150 is above the stock and also large enough to raise the over-quantity question at this
        // price. A count of one shows that cancelling the first dialog ends the entry before the
        // second is reached.
        commit(w, 1, col::Issued, "150");
        QCOMPARE(cell(w, 1, col::Issued), QString("4"));
        QCOMPARE(cell(w, 1, col::OverStockChoice), QString());
        QCOMPARE(Prompt::shown().size(), 1);
        // The editor stays open after a cancel, so the user can type another quantity at once.
        QVERIFY(w.txtEntry->isVisible());
    }

    // Two dialogs open one after the other in a single commit, so their handlers are queued in
    // that order: first the choice to substitute, then the list of products.
    void substituteIsPricedAndStockChecked() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        // Over the stock of I01 (50): substitute I02 (stock 100, price 4).
        Prompt::queueDialog([](QDialog* d) {
            QTest::keyClick(d, Qt::Key_Down);
            QTest::keyClick(d, Qt::Key_Return);
        });
        Prompt::queueDialog([](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            // The product is found by the code stored with each entry, so the test does not depend
            // on the list's order or wording.
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toString() == "I02") list->setCurrentRow(i);
            d->accept();
        });
        // 80 exceeds the 50 of I01 but fits the 100 of I02, so the typed quantity is kept and
        // priced at the substitute's 4, giving 320.00. The code first requested stays in
        // RequestedCode.
        commit(w, 1, col::Issued, "80");
        QCOMPARE(cell(w, 1, col::Code), QString("I02"));
        QCOMPARE(cell(w, 1, col::Description), QString("AMOXICILLIN 500 MG"));
        QCOMPARE(cell(w, 1, col::Stock), QString("100"));
        QCOMPARE(cell(w, 1, col::SellPriceIn), QString("4"));
        QCOMPARE(cell(w, 1, col::Issued), QString("80"));
        QCOMPARE(cell(w, 1, col::Amount), QString("320.00"));
        QCOMPARE(cell(w, 1, col::RequestedCode), QString("I01"));
    }

    void overQuantityAsks() {
        test::RequestFixture f;
        // Stock is raised well above the quantities used, so the stock dialog cannot appear and
        // the only possible question is the one about a large quantity.
        f.exec("UPDATE tbInvent SET OnHand = 1000 WHERE ItemID = 'I01'");
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        commit(w, 1, col::Issued, "100");  // 100 at 10: asks nothing
        QCOMPARE(Prompt::shown().size(), 0);
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });  // "no"
        // One more than the last accepted quantity is enough to ask. Answering no puts nothing in
        // the grid, so the line keeps 100.
        commit(w, 1, col::Issued, "101");
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(cell(w, 1, col::Issued), QString("100"));
    }

    // Covers cancelling and delaying, which look alike in the grid but differ in the database: a
    // cancel sets the request's status to R, while a delay leaves it empty.
    void cancelWithdrawsOnlyThatRequest() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        f.request("R9", "I01", 2, "D1", 0);
        // R9 asks for the same drug for the same patient but from another station. If the cancel
        // matched on patient and item alone, R9 would be withdrawn together with R1.
        f.exec("UPDATE STATION..tbNurseCommunicationFile SET StationID = 'NS9' WHERE RequestNumber = 'R9'");
        frmCommEntry w;
        open(w);
        w.grdItemList->setCurrentCell(0, col::Description);
        Prompt::queueAnswer(Prompt::Answer::No);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        QCOMPARE(f.status("R1"), QString());
        QCOMPARE(cell(w, 1, col::Amount), QString("30.00"));

        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().last(), QString("Are you sure to cancel the request?"));
        QCOMPARE(f.status("R1"), QString("R"));
        QCOMPARE(f.status("R9"), QString());
        QCOMPARE(f.status("R5"), QString());
        QCOMPARE(cell(w, 1, col::Dosage), QString("CANCELLED"));
        QCOMPARE(cell(w, 1, col::Remarks), QString("CANCELLED"));
        // The columns from Requested through Amount are all overwritten, so no old figure can be
        // read as still valid. The description stays, to show what was cancelled.
        for (int c = col::Requested; c <= col::Amount; ++c) QCOMPARE(cell(w, 1, c), QString("XXX"));
        QCOMPARE(cell(w, 1, col::Description), QString("PARACETAMOL 500 MG"));
        QCOMPARE(cellPicture(*w.grdItemList, 1, col::SCDiscount), CellPicture::Greyed);
        // The cancelled line's 30.00 leaves the total at once, taking 130.5 down to 100.5.
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 100.5"));

        w.grdItemList->setCurrentCell(1, col::Description);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdDelay, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().last(), QString("Are you sure to delay this item?"));
        QCOMPARE(cell(w, 2, col::Dosage), QString("DELAYED"));
        // The delayed request remains pending in the database, although its line no longer counts
        // towards the total.
        QCOMPARE(f.status("R5"), QString());
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 0"));
        QCOMPARE(auditLines(f), QStringList({"Cancelled Request ItemID# : I01 | Under Patient : O'BRIEN, MARK T",
                                             "Delayed Request ItemID# : 00077 | Under Patient : O'BRIEN, MARK T"}));
        // Withdrawn lines do not hold up saving, even when no other line is left.
        QVERIFY(w.lines->canSave(false));
        // A cancelled line opens no editor.
        w.grdItemList->setCurrentCell(0, col::Issued);
        QVERIFY(!w.txtEntry->isVisible());
        QVERIFY(!w.cmdCancel->isEnabled());
    }

    // The discount is a toggle on the line. OldAmount keeps the amount before discount, and both
    // switching off and changing the quantity work from it, so discounts never pile up.
    void seniorDiscountFollowsTheBaseAmount() {
        test::RequestFixture f;
        f.exec("UPDATE PATIENT_DATA..tbMaster SET SeniorCitizenID = 'SC-1'");
        gSeniorDiscountPercent = 20;
        f.request("R1", "I01", 10);
        f.request("R3", "7", 2, "D1", 1);
        frmCommEntry w;
        open(w);
        // With this patient and these settings the stock column is visible and Cancel is disabled,
        // the reverse of what headerAndPricedLines finds.
        QVERIFY(w.grdItemList->ColWidth(col::Stock) > 0);
        QVERIFY(!w.cmdCancel->isEnabled());
        // 10 at 10 is 100.00, and 20 percent off leaves 80.00. The base moves to OldAmount and
        // Mark becomes "*".
        doubleClickCell(w, 1, col::SCDiscount);
        QCOMPARE(cell(w, 1, col::Amount), QString("80.00"));
        QCOMPARE(cell(w, 1, col::OldAmount), QString("100.00"));
        QCOMPARE(cell(w, 1, col::Mark), QString("*"));
        QCOMPARE(cellPicture(*w.grdItemList, 1, col::SCDiscount), CellPicture::DiscountOn);
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 80"));
        // A new quantity keeps the discount, on the new base amount.
        commit(w, 1, col::Issued, "5");
        QCOMPARE(cell(w, 1, col::OldAmount), QString("50.00"));
        QCOMPARE(cell(w, 1, col::Amount), QString("40.00"));
        // The second double click switches the discount off and brings back the full 50.00.
        doubleClickCell(w, 1, col::SCDiscount);
        QCOMPARE(cell(w, 1, col::Amount), QString("50.00"));
        QCOMPARE(cell(w, 1, col::Mark), QString());
        QCOMPARE(cellPicture(*w.grdItemList, 1, col::SCDiscount), CellPicture::DiscountOff);
        // An unpriced generic line takes no discount.
        doubleClickCell(w, 2, col::SCDiscount);
        QCOMPARE(cell(w, 2, col::Mark), QString());
        QCOMPARE(cell(w, 2, col::Amount), QString());
    }

    void priceChangeFeedsTheNextQuantity() {
        test::RequestFixture f;
        gAllowPriceChange = true;
        f.request("R1", "I01", 4);
        frmCommEntry w;
        open(w);
        // The dialog is cast without a check, so the next one to open must be the price dialog. A
        // new price of 12.50 on a quantity of 4 gives 50.00.
        Prompt::queueDialog([](QDialog* d) {
            auto* dlg = static_cast<frmPriceInOut*>(d);
            dlg->txtNewPrice->setText("12.50");
            dlg->imgProceed_Click();
        });
        doubleClickCell(w, 1, col::Amount);
        QCOMPARE(cell(w, 1, col::Amount), QString("50.00"));
        QCOMPARE(w.lines->line(1).lastUnitPrice, 12.5);
        // The changed price reads with its centavos.
        QCOMPARE(cell(w, 1, col::LastUnitPrice), QString("12.50"));
        QCOMPARE(w.lblPatInfo[6]->text(), QString("50.00"));
        // The changed price must outlast a new quantity: 2 at 12.50 is 25.00, where the item's own
        // price of 10 would give 20.00.
        commit(w, 1, col::Issued, "2");
        QCOMPARE(cell(w, 1, col::Amount), QString("25.00"));
    }

    // With checking on, the code column takes a scanned barcode and compares it with the line's
    // drug. A line that fails can be retried, changed to the scanned drug or cancelled, and it
    // stays unverified until one scan is carried through.
    void barcodeCheck() {
        test::RequestFixture f;
        // Switched on before opening, as the lines already carry their unverified state and
        // picture when the window has loaded.
        gCheckBarcode = true;
        f.request("R1", "I01", 3);
        f.request("R2", "I02", 3);
        frmCommEntry w;
        open(w);
        FlexGrid& g = *w.grdItemList;
        QCOMPARE(cell(w, 1, col::BarcodeVerified), QString("0"));
        QCOMPARE(cellPicture(g, 1, col::Number), CellPicture::Uncheck);
        // A match: verified, and the editor moves to the next line.
        commit(w, 1, col::Code, "480001");
        QCOMPARE(cell(w, 1, col::BarcodeVerified), QString("1"));
        QCOMPARE(cellPicture(g, 1, col::Number), CellPicture::Check);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(w.txtEntry->text(), QString("I02"));
        // Retry: not verified, marked wrong.
        Prompt::queueDialog([](QDialog* d) { static_cast<frmMessageBoxBarCode*>(d)->cmdRetry->click(); });
        commit(w, 2, col::Code, "489999");
        QCOMPARE(cell(w, 2, col::BarcodeVerified), QString("0"));
        QCOMPARE(cellPicture(g, 2, col::Number), CellPicture::Wrong);
        // A change to a drug already on another line: refused and still not verified.
        Prompt::queueDialog([](QDialog* d) { static_cast<frmMessageBoxBarCode*>(d)->cmdChange->click(); });
        commit(w, 2, col::Code, "480001");
        QCOMPARE(Prompt::shownTexts().last(), QString("The same medicine was already requested"));
        QCOMPARE(cell(w, 2, col::BarcodeVerified), QString("0"));
        // A cancel answered no: still not verified.
        Prompt::queueDialog([](QDialog* d) { static_cast<frmMessageBoxBarCode*>(d)->cmdCancel->click(); });
        Prompt::queueAnswer(Prompt::Answer::No);
        commit(w, 2, col::Code, "489999");
        QCOMPARE(cell(w, 2, col::BarcodeVerified), QString("0"));
        // Called with true, canSave also wants the lines verified, so the one unverified line is
        // enough to block saving.
        QVERIFY(!w.lines->canSave(true));
        // A change to another drug: the line becomes it and is verified.
        Prompt::queueDialog([](QDialog* d) { static_cast<frmMessageBoxBarCode*>(d)->cmdChange->click(); });
        commit(w, 2, col::Code, "480077");
        QCOMPARE(cell(w, 2, col::Code), QString("00077"));
        QCOMPARE(cell(w, 2, col::Description), QString("CEFUROXIME 750 MG"));
        // The quantity of 3 survives the change of drug and is priced anew: 3 at 100.50 is 301.50.
        QCOMPARE(cell(w, 2, col::Amount), QString("301.50"));
        QCOMPARE(cell(w, 2, col::BarcodeVerified), QString("1"));
        QVERIFY(w.lines->canSave(true));
    }

    // The window is kept between requests; after loading, the editor waits on the first line for a scan.
    // Every completed check moves on to the next line, a change too.
    void aScanRightAfterOpeningWorksOnTheFirstLine() {
        test::RequestFixture f;
        gCheckBarcode = true;
        f.request("R1", "I01", 3);
        f.request("R2", "I02", 3);
        frmCommEntry w;
        open(w);
        // Verifies the second line in the first session, so the window holds a position and a
        // check that the next opening must not keep.
        commit(w, 2, col::Code, "480002");
        open(w);
        FlexGrid& g = *w.grdItemList;
        QCOMPARE(g.Row(), 1);
        QVERIFY(w.txtEntry->isVisible());
        // Retry: the same line waits for a new scan.
        Prompt::queueDialog([](QDialog* d) { static_cast<frmMessageBoxBarCode*>(d)->cmdRetry->click(); });
        // The text goes straight into the open editor. commit() would choose the line and open the
        // editor itself, hiding whether loading had already done so.
        w.txtEntry->setText("489999");
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QVERIFY(!programEndRequested());
        QCOMPARE(g.Row(), 1);
        // After a retry the box goes back to the line's own code, so the rejected barcode is not
        // left to mix with the next scan.
        QCOMPARE(w.txtEntry->text(), QString("I01"));
        QCOMPARE(cellPicture(g, 1, col::Number), CellPicture::Wrong);
        // A change: the line becomes the scanned drug and the check moves on to the next line.
        Prompt::queueDialog([](QDialog* d) { static_cast<frmMessageBoxBarCode*>(d)->cmdChange->click(); });
        w.txtEntry->setText("480077");
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(cell(w, 1, col::Code), QString("00077"));
        QCOMPARE(cell(w, 1, col::BarcodeVerified), QString("1"));
        QCOMPARE(cellPicture(g, 1, col::Number), CellPicture::Check);
        QCOMPARE(g.Row(), 2);
    }

    // The generic picked on a line is the drug another line holds: refused as a typed code is.
    void theSameDrugByItsGenericIsRefused() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R2", "I02", 3);
        test::lookUpByGeneric(f, "I01");
        frmCommEntry w;
        open(w);
        Prompt::queueDialog([](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toString() == "G01") list->setCurrentRow(i);
            d->accept();
        });
        // The text is not a complete code, so it opens the pick-list. The duplicate check has to
        // run on the drug the pick resolves to, not on what was typed.
        commit(w, 2, col::Code, "PARA");
        QCOMPARE(Prompt::shownTexts().last(), QString("The same medicine was already requested"));
        QCOMPARE(cell(w, 2, col::Code), QString("I02"));
        QCOMPARE(cell(w, 1, col::Code), QString("I01"));
    }

    void drugAndDosageLookups() {
        test::RequestFixture f;
        // A requested quantity of 0 leaves the field free for the dosage to fill; OD then sets it
        // to 1.
        f.request("R1", "I01", 0);
        f.request("R3", "7", 2, "D1", 1);
        // Gives generic 7 exactly two products, which is the count the pick-list must show below.
        f.exec("UPDATE tbInvMaster SET GenericID = '7' WHERE ItemID IN ('00077', 'I02')");
        frmCommEntry w;
        open(w);
        // The dosage: known code, and the frequency fills an empty request.
        commit(w, 1, col::Dosage, "OD");
        QCOMPARE(cell(w, 1, col::Dosage), QString("OD"));
        QCOMPARE(cell(w, 1, col::Requested), QString("1"));
        // A typed code already on another line.
        commit(w, 2, col::Code, "I01");
        // Generic line: the pick-list of the generic's products opens; the chosen drug resolves the line.
        Prompt::queueDialog([](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            QCOMPARE(list->count(), 2);
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toString() == "00077") list->setCurrentRow(i);
            d->accept();
        });
        // Choosing a product turns the generic line into an ordinary one: the "+" and the "*" go,
        // and 2 at 100.50 gives 201.00 with the product's own stock of 20.
        commit(w, 2, col::Code, "7");
        QCOMPARE(cell(w, 2, col::Code), QString("00077"));
        QCOMPARE(cell(w, 2, col::Number), QString("2"));
        QCOMPARE(cell(w, 2, col::GenericMark), QString());
        QCOMPARE(cell(w, 2, col::Amount), QString("201.00"));
        QCOMPARE(cell(w, 2, col::Stock), QString("20"));
        // Duplicate code typed on the other line.
        commit(w, 1, col::Code, "00077");
        QCOMPARE(Prompt::shownTexts().last(), QString("The same medicine was already requested"));
        QCOMPARE(cell(w, 1, col::Code), QString("I01"));
    }

    // A known code followed by Return fills in the doctor's name. If the lookup list is then
    // dismissed, the last resolved name stays, while the box keeps the unknown text as typed.
    void doctorLookup() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        w.txtDocCode->setText("D2");
        QTest::keyClick(w.txtDocCode, Qt::Key_Return);
        QCOMPARE(w.lblPatInfo[3]->text(), QString(" DR. REYES, JOSE"));
        w.txtDocCode->setText("XX");
        Prompt::queueDialog([](QDialog* d) { d->reject(); });
        QTest::mouseClick(w.cmdDocCode, Qt::LeftButton);
        QCOMPARE(w.lblPatInfo[3]->text(), QString(" DR. REYES, JOSE"));
        QCOMPARE(w.txtDocCode->text(), QString("XX"));
    }

    void escapeClosesAsCancelled() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        // A quantity of zero is refused, which leaves the editor open without changing the line.
        // The prompts are then cleared so that this refusal is not taken for a question on
        // closing.
        commit(w, 1, col::Issued, "0");  // leaves the editor open
        QVERIFY(w.txtEntry->isVisible());
        Prompt::reset();
        Prompt::setScripted(true);
        QTest::keyClick(w.txtEntry, Qt::Key_Escape);
        QVERIFY(w.CancelledForm);
        QVERIFY(!w.isVisible());
        // Nothing was changed: nothing to ask.
        QVERIFY(Prompt::shown().isEmpty());
    }

    // Text still in the editor counts as unsaved, just as a committed quantity does, so both must
    // bring up the question.
    void escapeWithUnsavedEditsAsksFirst_data() {
        QTest::addColumn<bool>("typedOnly");
        QTest::newRow("a committed quantity") << false;
        QTest::newRow("a quantity still being typed") << true;
    }
    void escapeWithUnsavedEditsAsksFirst() {
        QFETCH(bool, typedOnly);
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        if (!typedOnly) commit(w, 1, col::Issued, "5");
        w.grdItemList->setCurrentCell(0, col::Issued);
        w.editor->openOn(1, col::Issued);
        // Selecting everything first makes the key press replace the old quantity, so the box
        // holds "7" and not "37" or "57".
        w.txtEntry->selectAll();
        QTest::keyClicks(w.txtEntry, "7");
        // Answering no must leave everything as it was: the window open, the form not marked
        // cancelled and the half-typed text still in the box.
        Prompt::queueAnswer(Prompt::Answer::No);
        QTest::keyClick(w.txtEntry, Qt::Key_Escape);
        QCOMPARE(Prompt::shownTexts().last(), QString("You have unsaved entry.  Do you wish to exit?"));
        QVERIFY(w.isVisible());
        QVERIFY(!w.CancelledForm);
        QCOMPARE(w.txtEntry->text(), QString("7"));
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(w.CancelledForm);
        // Leaving without saving posts nothing to the stock card.
        QCOMPARE(f.count("tbInvStockCard"), 0);
    }

    void aDisabledSaveNamesTheLineThatBlocksIt() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R3", "7", 2, "D1", 1);
        f.exec("UPDATE STATION..tbNurseCommunicationFile SET DosageID = '' WHERE RequestNumber = 'R1'");
        f.exec("UPDATE tbInvMaster SET GenericID = '7' WHERE ItemID IN ('00077', 'I02')");
        frmCommEntry w;
        open(w);
        QVERIFY(!w.cmdPrintSave->isEnabled());
        QCOMPARE(w.cmdPrintSave->toolTip(),
                 QString("Line 1 (PARACETAMOL 500 MG) needs a dosage before the request can be saved."));
        QCOMPARE(w.cmdSave->toolTip(), w.cmdPrintSave->toolTip());
        commit(w, 1, col::Dosage, "OD");
        QVERIFY(!w.cmdPrintSave->isEnabled());
        QCOMPARE(w.cmdPrintSave->toolTip(),
                 QString("Line 2 (G: PARACETAMOL) needs a product chosen for its generic name before the request can "
                         "be saved."));
        Prompt::queueDialog([](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toString() == "00077") list->setCurrentRow(i);
            d->accept();
        });
        commit(w, 2, col::Code, "7");
        QVERIFY(w.cmdPrintSave->isEnabled());
        // With nothing left to block saving, each button goes back to its own tooltip.
        QCOMPARE(w.cmdPrintSave->toolTip(), QString("Print/Save Entry"));
        QCOMPARE(w.cmdSave->toolTip(), QString("Save Entry"));
    }

    void aDiscountedLineTakingAnotherDrugIsDiscountedAfresh() {
        test::RequestFixture f;
        f.exec("UPDATE PATIENT_DATA..tbMaster SET SeniorCitizenID = 'SC-1'");
        // Puts I02 at 2, so its amounts cannot be confused with those of I01: for a quantity of 2
        // the base is 4.00 against 20.00.
        f.exec("UPDATE tbInvent SET SellingPriceIn = 2 WHERE ItemID = 'I02'");
        gSeniorDiscountPercent = 20;
        f.request("R1", "I01", 2);
        frmCommEntry w;
        open(w);
        doubleClickCell(w, 1, col::SCDiscount);
        QCOMPARE(cell(w, 1, col::Amount), QString("16.00"));
        // "..." on the code: another drug, at its own price, with the discount on that price.
        Prompt::queueDialog([](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toString() == "I02") list->setCurrentRow(i);
            d->accept();
        });
        // The new drug brings its own base of 4.00 and the discount is taken from that, giving
        // 3.20. Keeping the old base would leave 16.00 on a drug worth far less.
        commit(w, 1, col::Code, "AMOX");
        QCOMPARE(cell(w, 1, col::Code), QString("I02"));
        QCOMPARE(cell(w, 1, col::OldAmount), QString("4.00"));
        QCOMPARE(cell(w, 1, col::Amount), QString("3.20"));
        QCOMPARE(cell(w, 1, col::Mark), QString("*"));
        // Switched off, the line is the new drug's own amount, and that is what posts.
        doubleClickCell(w, 1, col::SCDiscount);
        QCOMPARE(cell(w, 1, col::Amount), QString("4.00"));
        QCOMPARE(cell(w, 1, col::Mark), QString());
        // Saving after the switch-off shows that the figures on screen reach the stock card: the
        // new drug, at its undiscounted 4.00.
        w.cmdSave_Click();
        QCOMPARE(f.scalar("SELECT ItemID FROM tbInvStockCard").toString(), QString("I02"));
        QCOMPARE(f.scalar("SELECT Amount FROM tbInvStockCard").toDouble(), 4.0);
    }

    // As a pharmacist would: from the work queue of the demo database.
    void workQueueOpensTheDemoRequest() {
        test::RequestFixture f(true);
        // The window is reached by its name through the opener the work queue uses, not
        // constructed here, so parameter passing and the returned result are tested too.
        const ProcessingOpener opener = processingWindow("frmCommEntry");
        QVERIFY(opener);
        // The opener returns only when the window closes, so the whole session is queued as a
        // handler that ends with the close button. The window itself arrives as the dialog.
        Prompt::queueDialog([](QDialog* d) {
            auto* w = static_cast<frmCommEntry*>(d);
            QCOMPARE(w->lblPatInfo[2]->text(), QString("SANTOS, ANA REYES"));
            QCOMPARE(w->grdItemList->Rows(), 3);
            commit(*w, 2, col::Issued, "4");
            QCOMPARE(w->grdItemList->TextMatrix(2, col::Issued), QString("4"));
            w->grdItemList->setCurrentCell(0, col::Description);
            Prompt::queueAnswer(Prompt::Answer::Yes);
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
            QCOMPARE(w->grdItemList->TextMatrix(1, col::Dosage), QString("CANCELLED"));
            QCOMPARE(w->lblPatInfo[6]->text(),
                     QString(" ") + plainNumber(leadingNumber(w->grdItemList->TextMatrix(2, col::Amount))));
            // The line left unsaved is dropped: asked.
            Prompt::queueAnswer(Prompt::Answer::Yes);
            QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        });
        const bool cancelled = opener({{"PatientID", "2026000103"}, {"RequestedStationID", "NS4"}});
        QVERIFY(cancelled);
        // The cancel was written when it was confirmed, so closing without saving does not undo
        // it. The quantity typed on the other line is lost and its request stays pending.
        QCOMPARE(f.status("R261212007"), QString("R"));
        QCOMPARE(f.status("R261212008"), QString());
    }

    void nonMedicareLinesAreShadedOnEveryActivation() {
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET MedicareType = 'N' WHERE ItemID = 'I02'");
        f.request("R1", "I01", 2);
        f.request("R2", "I02", 2);
        frmCommEntry w;
        test::openRequest(w);
        // Activates the window a second time before looking, since shading that was applied on the
        // first activation alone could be lost here.
        test::reactivate(w);
        test::secondLineShadedAsNonMedicare(w, *w.grdItemList, {col::Code, col::GenericName});
    }
};

// Registers the class with the test runner. The .moc include that follows is needed because a
// class with Q_OBJECT is defined in a .cpp file, so its generated code has to be compiled here.
TABLORA_TEST(CommEntryWindow)
#include "tst_CommEntryWindow.moc"
