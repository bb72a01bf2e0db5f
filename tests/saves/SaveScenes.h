/*
 * Builds ready-to-save test scenes in a fixed order: database rows first, then the window, then
 * simulated typing and clicks, stopping just short of the command that writes. Each builder
 * returns a Scene whose two closures finish the work: save performs the write and shown reads the
 * result back as strings, so a caller can compare what is shown before and after. The closures
 * read live widgets, and many hold raw pointers into the window, so the Scene must stay alive
 * while they are used. Some builders also set globals or statics such as gMaxReceiptEntry,
 * gClientCode, gOptions and frmCashReport::ReportType, which live outside the Scene.
 */
#pragma once
// Every kind of save as a pharmacist leaves it before pressing Save: the
// rows its fixture needs, its window shown with its lines entered, its save
// command and what the window shows of the entry.
#include "cash/CashFixture.h"
#include "dispensing/TakeHomeFixture.h"
#include "main/MainWindowDriver.h"
#include "posting/CompanyFixture.h"
#include "posting/EmployeeFixture.h"
#include "posting/ManualFixture.h"
#include "posting/PostedListFixture.h"
#include "returns/ReturnFixture.h"
#include "saves/SavingWindows.h"

#include "app/UserSettingFixture.h"

#include "app/clsPharmaSwitches.h"
#include "app/frmOptions.h"
#include "app/frmUserSetting.h"
#include "cash/builddiscount/frmBuildDiscount.h"
#include "cash/cashreport/frmCashReport.h"
#include "cash/creditadvice/CreditAdviceLines.h"
#include "cash/creditadvice/frmPostedOR.h"
#include "cash/creditadvice/frmReturnCash.h"
#include "cash/invoices/frmChangeInvoiceNumber.h"
#include "cash/invoices/frmSICancellation.h"
#include "cash/invoices/frmSIList.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/frmCashReplace.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/frmEntryCash.h"
#include "cash/surcharge/Surcharge.h"
#include "cash/surcharge/frmSurcharge.h"
#include "cash/surcharge/frmSurchargeList.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntryOP.h"
#include "dispensing/unitdose/UnitDoseGrid.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "main/dialogs/frmClearPatient.h"
#include "posting/company/frmEntryOPMarkUp.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/frmEmployee.h"
#include "posting/employee/frmEmployeeList.h"
#include "posting/manual/ManualEntry.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "posting/posted/frmListPosted.h"
#include "reports/dialogs/frmReportsRange.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/frmReturn.h"
#include "returns/station/frmListPharmaCommunication.h"
#include "returns/station/frmPostReturn.h"
#include "shared/clsCardType.h"
#include "suite/OptionsService.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "support/SourcePaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

namespace tablora::test {

// A window with its entry ready for Save, as the user left it.
struct Scene {
    // Declared first and so destroyed last: the closures and the window let go of their references
    // before the Scene drops its hold on the database they use.
    std::shared_ptr<test::Fixture> fixture;
    // Null in cardType, so code that handles scenes in general has to test it before touching the
    // widget.
    std::shared_ptr<QWidget> window;     // none for a save no window of this program makes
    // May queue the answer to a prompt before it presses. Each run queues again, so an answer that
    // no prompt takes up could be left for a later one.
    std::function<void()> save;          // the user's press of the save command
    // Evaluated at each call, not captured when the scene is built, so it can be called on both
    // sides of save.
    std::function<QStringList()> shown;  // what the window shows of the entry
};

// The lines a window shows: item, quantity, amount and the posted mark.
inline QStringList entryOf(const EntryLines& lines) {
    // Lines count from 1, so the loop runs from 1 to Rows() - 1. An unposted line with item I01,
    // issued 3 and amount 30 gives "I01 3 30", and the posted one gives "I01 3 30 posted". Blank
    // lines are skipped, so a position in the result is not a row number.
    QStringList shown;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (!l.isBlank())
            shown << l.itemCode.trimmed() + u' ' + l.text(EntryField::Issued) + u' ' + l.text(EntryField::Amount) +
                         (l.posted ? QStringLiteral(" posted") : QString());
    }
    return shown;
}

// Common ending for windows that keep their entry in a lines member. Windows without one, or
// scenes that must show more than the lines, fill in the Scene themselves.
template <class F, class W>
Scene scene(const std::shared_ptr<F>& f, const std::shared_ptr<W>& w, std::function<void()> save) {
    // The pointer is read once, here. The window therefore has to keep the same EntryLines object
    // through the save, and the Scene's hold on the window keeps it valid.
    EntryLines* lines = w->lines;
    return {f, w, std::move(save), [lines] { return entryOf(*lines); }};
}

// --- dispensing ---

inline Scene wardRequest(bool print) {
    auto f = std::make_shared<test::RequestFixture>();
    // Both requests are stored before the window is opened, so they are there for it to load.
    f->request("R1", "I01", 3);
    f->request("R2", "00077", 1);
    auto w = std::make_shared<frmCommEntry>();
    test::openRequest(*w);
    // Brings the buttons into step with the loaded lines; a disabled push button ignores a press.
    w->refreshSaveButtons();
    // The closure keeps only this raw pointer. The button belongs to the window, which the Scene
    // holds.
    QPushButton* button = print ? w->cmdPrintSave : w->cmdSave;
    return scene(f, w, [button] { click(button); });
}

inline Scene visitRequest() {
    auto f = std::make_shared<test::RequestFixture>();
    // The helper takes the fixture along with the item and the quantity, so no request row is
    // added here as it is for the ward.
    auto w = test::openVisitRequest(*f, "I02", 5);
    w->refreshSaveButtons();
    return scene(f, w, [w] { click(w->cmdSave); });
}

inline Scene takeHome() {
    auto f = std::make_shared<test::TakeHomeFixture>();
    // Set after the fixture is constructed, so nothing in that constructor can overwrite it, and
    // before the window opens.
    gMaxReceiptEntry = 20;
    f->homeMed("H1", "I01", 3);
    f->homeMed("H2", "I02", 4);
    auto w = std::make_shared<frmCommEntryPres>();
    test::openTakeHome(*w);
    test::typeInto(*w, 2, thcol::Issued, "1");
    return scene(f, w, [w] { click(w->cmdSave); });
}

// An out-patient's issued quantity typed, its prescription printed.
inline Scene visitPrescription() {
    auto f = std::make_shared<test::RequestFixture>();
    // Report setup comes before the window is opened, so it is in place whenever the print command
    // runs.
    test::useSourceReports();
    auto w = test::openVisitRequest(*f, "I01", 5);
    // 2 typed against the 5 asked for, so the prescription is printed with the line only partly
    // issued.
    test::commitCell(*w, 1, col::Issued, "2");
    return scene(f, w, [w] { click(w->cmdPrintPrescription); });
}

// The take-home's issued quantity typed, its prescription printed: the ward's rows take the quantities first.
inline Scene takeHomePrescription() {
    auto f = std::make_shared<test::TakeHomeFixture>();
    test::useSourceReports();
    f->homeMed("H1", "I01", 3);
    // The same item also stands in the ward's requests, with 9 against the take-home's 3. Without
    // this row there would be no ward line to compete for the 2 typed below.
    f->request("R1", "I01", 9);
    auto w = std::make_shared<frmCommEntryPres>();
    test::openTakeHome(*w);
    // setText fills the box without key events, so handlers that wait for editing to finish do not
    // run for it.
    w->txtDocCode->setText("D1");
    test::typeInto(*w, 1, thcol::Issued, "2");
    return scene(f, w, [w] { click(w->cmdPrintPrescription); });
}

inline Scene unitDose() {
    auto f = std::make_shared<test::RequestFixture>();
    // There is no WHERE clause, so every item in the table becomes 'O', including both I01 and I02
    // used below.
    f->exec("UPDATE tbInvMaster SET OralOrInjectible = 'O'");
    // Two doses of the same patient and station: 2 for 20 and 3 for 12, which is 10 and 4 apiece.
    // Both placeholders take the patient's number.
    f->exec(
        "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, StationID) "
        "VALUES (?, 'I01', 'OD', 2, 20, 'NS1'), (?, 'I02', 'TID', 3, 12, 'NS1')",
        {test::RequestFixture::kPatient, test::RequestFixture::kPatient});
    auto w = std::make_shared<frmUDEntry>();
    // The patient has to be known before Form_Load runs, since nothing later in the scene sets it.
    w->PatientID = QString::fromLatin1(test::RequestFixture::kPatient);
    w->Form_Load();
    showAndWait(*w);
    w->flexMSEntry->setCurrentCell(0, udcol::Code);
    w->refreshButtons();
    return scene(f, w, [w] { click(w->cmdSave); });
}

// A ward's request line withdrawn from the request window: cancelled, or delayed.
inline Scene requestWithdrawn(bool cancel) {
    auto f = std::make_shared<test::RequestFixture>();
    f->request("R1", "I01", 3);
    auto w = std::make_shared<frmCommEntry>();
    test::openRequest(*w);
    // The withdraw commands have no argument naming a line, so the line to withdraw is made
    // current first.
    w->grdItemList->setCurrentCell(0, col::Description);
    QPushButton* button = cancel ? w->cmdCancel : w->cmdDelay;
    return {f, w,
            [button] {
                // The prompt comes up inside the click, so its answer must already be waiting;
                // queued afterwards it would be too late.
                Prompt::queueAnswer(Prompt::Answer::Yes);
                click(button);
            },
            [w] { return entryOf(*w->lines) << QString::number(int(w->lines->line(1).mark)); }};
}

// --- manual and account postings ---

// Saved, or saved and its charge slip printed.
template <class W>
inline Scene manual(QLineEdit* (*idBox)(W&), const QString& id, bool print) {
    auto f = std::make_shared<test::ManualFixture>();
    auto w = test::openManualWindow(idBox, id);
    // Types one cell the way a user does. Rows are given from 1, as the editor counts them, while
    // setCurrentCell counts from 0, so row 2 becomes grid row 1.
    const auto type = [w](int row, int column, const QString& text) {
        w->grdItemList->setCurrentCell(row - 1, column);
        // Return may leave the entry box open for the next cell, so it is opened by hand only when
        // it is not already showing.
        if (!w->txtEntry->isVisible()) w->editor->openOn(row, column);
        // With the old text selected the keys replace it; otherwise they would be inserted into
        // it.
        w->txtEntry->selectAll();
        QTest::keyClicks(w->txtEntry, text);
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    };
    // Two full lines, each entered code first, so the item is on the line before its dosage and
    // quantity are given. Every cell is committed with Return before the next is begun.
    for (const auto& [row, code, dosage, quantity] :
         {std::tuple{1, "10001", "TID", "4"}, std::tuple{2, "00077", "OD", "2"}}) {
        type(row, mcol::Code, code);
        type(row, mcol::Dosage, dosage);
        type(row, mcol::Quantity, quantity);
    }
    QPushButton* button = print ? w->cmdPrintSave : w->cmdSave;
    return scene(f, w, [button] { click(button); });
}

inline Scene manualInpatientEntry(bool print) {
    // The window type is named explicitly so that the captureless lambda can convert to a plain
    // function pointer; left to deduce it from the lambda, the compiler would reject the call.
    return manual<frmEntry>([](frmEntry& w) { return w.txtFind; }, test::ManualFixture::kAdmission, print);
}

inline Scene manualOutpatientEntry(bool print) {
    return manual<frmEntryOP>([](frmEntryOP& w) { return w.txtIDNum; }, test::ManualFixture::kVisit, print);
}

// These four fix the print flag, so each can be passed on as a function without arguments.
inline Scene manualInpatient() { return manualInpatientEntry(false); }
inline Scene manualInpatientPrinted() { return manualInpatientEntry(true); }
inline Scene manualOutpatient() { return manualOutpatientEntry(false); }
inline Scene manualOutpatientPrinted() { return manualOutpatientEntry(true); }

// Saved, or saved and its charge slip printed.
inline Scene employeeEntry(bool print) {
    auto f = std::make_shared<test::EmployeeFixture>();
    auto w = std::make_shared<frmEmployee>();
    test::openOnVisit(*w);
    // Qt gives keyboard focus to widgets of the active window, so this one is made active before
    // its cells are entered.
    QApplication::setActiveWindow(w.get());
    // The order matters: the code puts the item on the line, then the dosage and quantity are
    // given for it.
    test::commitCell(*w, 1, empcol::Code, "100001");
    test::commitCell(*w, 1, empcol::Dosage, "TID");
    test::commitCell(*w, 1, empcol::Quantity, "4");
    QPushButton* button = print ? w->cmdPrintSave : w->cmdSave;
    return scene(f, w, [button] { click(button); });
}

inline Scene employee() { return employeeEntry(false); }
inline Scene employeePrinted() { return employeeEntry(true); }

// Serves both account windows, which differ in how the patient is looked up. The find argument
// fills in the number and presses the matching button; the rest needs W to have txtMarkUp, cmdSave
// and lines.
template <class W>
inline Scene company(const std::function<void(W&)>& find) {
    auto f = std::make_shared<test::CompanyFixture>();
    auto w = std::make_shared<W>();
    showAndWait(*w);
    find(*w);
    // The mark-up is set before any line is entered, so both lines are entered with 10 in place.
    w->txtMarkUp->setText("10");
    test::enterLine(*w, 1, "101", "3");
    test::enterLine(*w, 2, "103", "2");
    return scene(f, w, [w] { click(w->cmdSave); });
}

inline Scene companyInpatient() {
    return company<frmEntryMarkup>([](frmEntryMarkup& w) {
        w.txtFind->setText(test::CompanyFixture::kAdmission);
        click(w.cmdFind);
    });
}

inline Scene companyOutpatient() {
    return company<frmEntryOPMarkUp>([](frmEntryOPMarkUp& w) {
        w.txtHospNum->setText(test::CompanyFixture::kVisit);
        click(w.cmdHospNum);
    });
}

// An employee's visit registered from the employee list.
inline Scene employeeVisit() {
    auto f = std::make_shared<test::EmployeeFixture>();
    // OR REPLACE lets this row take the place of a counter already stored under the same key, so
    // the last number is known whatever the fixture put there.
    f->exec("INSERT OR REPLACE INTO PATIENT_DATA..tbPatientIDCounter (Kind, LastNumber) VALUES ('OPD', 2026000048)");
    auto w = std::make_shared<frmEmployeeList>();
    w->Form_Load(QStringLiteral("LU"));
    showAndWait(*w);
    w->flexMSHList->setRow(2);
    // The result is the visit the window reports as registered, not an entry line, so it is
    // meaningful after the press.
    return {f, w, [w] { click(w->cmdRegister); }, [w] { return QStringList{w->registeredVisit()}; }};
}

// The in-patient's posted list found, and one of its writes: the senior card, the senior mark or "Patients Med".
inline Scene postedListWrite(const std::function<void(frmListPosted&)>& act,
                             const std::function<void(frmListPosted&)>& enter = {}) {
    // The act argument becomes the save itself and runs only when the Scene's save is called,
    // whereas enter runs now, while the scene is being built.
    auto f = std::make_shared<test::Fixture>();
    test::seedPostedListPatient(*f);
    auto w = std::make_shared<frmListPosted>();
    showAndWait(*w);
    w->txtFind->setText(QString::fromLatin1(test::kPostedListPatient));
    w->cmdFind_Click();
    // An empty std::function tests false, so a scene with nothing to type can leave it out;
    // calling it empty would throw. It runs after the search so that the typed text goes over what
    // the search has shown.
    if (enter) enter(*w);
    return {f, w, [w, act] { act(*w); },
            [w] {
                // The ticks become "1" or "0", so a card SC-99 with the senior mark set and the
                // other clear reads "SC-99", "1", "0".
                return QStringList{w->txtSCID->text(), QString::number(w->chkSenior->isChecked()),
                                   QString::number(w->chkPatientsMed->isChecked())};
            }};
}

inline Scene seniorCard() {
    return postedListWrite([](frmListPosted& w) { click(w.cmdUpdateSC); },
                           [](frmListPosted& w) {
                               // Selecting first makes the typed number replace the patient's
                               // present card number instead of being added to it.
                               w.txtSCID->selectAll();
                               QTest::keyClicks(w.txtSCID, QStringLiteral("SC-99"));
                           });
}

// --- returns ---

inline Scene patientReturn(bool inPatient, int mode) {
    auto f = std::make_shared<test::ReturnFixture>();
    const QString patient = inPatient ? test::ReturnFixture::kInPatient : test::ReturnFixture::kOutPatient;
    // Both items go on one slip, so the item has to be picked as well as the slip when a return
    // line is entered.
    f->issue("CS0001", "I01", 5, 10, patient);
    f->issue("CS0001", "I02", 5, 10, patient);
    auto w = std::make_shared<frmReturn>(inPatient ? ReturnTwin::inPatientWindow() : ReturnTwin::outPatientWindow());
    // The mode and the window variant are both settled before Form_Load, so the load can depend on
    // them.
    w->ReturnOrAdjustment = qint16(mode);
    w->Form_Load();
    showAndWait(*w);
    w->txtFind->setText(patient);
    QTest::keyClick(w->txtFind, Qt::Key_Return);
    for (int row : {1, 2}) {
        const QString item = row == 1 ? QStringLiteral("I01") : QStringLiteral("I02");
        // The two variants reach the item differently. An in-patient line starts at the code and
        // picks slip and item together; an out-patient line picks the slip first and then the item
        // on it.
        w->flexMSEntry->setCurrentCell(row - 1, inPatient ? rcol::Code : rcol::ChargeSlip);
        if (!inPatient) {
            // The choice is set up before the button is clicked, because the list opens within the
            // click.
            test::pickRow("CS0001");
            w->cmdEntry->click();
            w->flexMSEntry->setCurrentCell(row - 1, rcol::Code);
        }
        test::pickRow(inPatient ? "CS0001  " + item : item);
        w->cmdEntry->click();
        w->flexMSEntry->setCurrentCell(row - 1, rcol::Quantity);
        // 2 go back out of the 5 issued, so each line is a partial return.
        w->txtEntry->setText("2");
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    }
    w->txtRemarks->setPlainText("WRONG STRENGTH");
    return scene(f, w, [w] { click(w->cmdSave); });
}

// A station's return request of two slip lines, its posting window open.
inline Scene stationReturnRequest(const std::function<void(frmPostReturn&)>& press) {
    auto f = std::make_shared<test::ReturnFixture>();
    f->issue("CS0001", "I01", 5, 10);
    f->issue("CS0001", "I02", 5, 10);
    // Both rows carry memo NCM1 and slip CS0001, so opening the window on that memo gives it two
    // lines. The 5 in qtyi agrees with the quantity issued above.
    for (const char* item : {"I01", "I02"})
        f->exec(
            "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, qtyr, "
            "Amount, userid, Remarks, isPosted, RecordStatus, StationID, TransDate) VALUES ('NCM1', 'CS0001', ?, 'H1', "
            "?, 'PC', 5, 3, 99, 'N01', 'NOT GIVEN', 0, '', 'NS1', '2026-12-12 06:40:00')",
            {item, test::ReturnFixture::kInPatient});
    auto w = std::make_shared<frmPostReturn>();
    // The window is told which patient and memo to open through these fields. They must agree with
    // the inserted rows and be set before Form_Load.
    w->IDNum = test::ReturnFixture::kInPatient;
    w->HospNum = "H1";
    w->CMSlip = "NCM1";
    // Keep the apostrophe: it ends a quoted SQL literal unless it is doubled or bound, so the name
    // exercises that case.
    w->PatientName = "O'BRIEN, MARK";
    w->Form_Load();
    showAndWait(*w);
    return scene(f, w, [w, press] {
        // The same answer is queued for saving and for clearing, ahead of the press that brings up
        // the prompt.
        Prompt::queueAnswer(Prompt::Answer::Ok);
        press(*w);
    });
}

inline Scene stationReturn() {
    return stationReturnRequest([](frmPostReturn& w) { click(w.cmdSave); });
}

inline Scene stationReturnCancelled() {
    return stationReturnRequest([](frmPostReturn& w) { click(w.cmdClearRow); });
}

// A ward's discharge notice cleared at the pharmacy, with the pharmacist's remarks.
inline Scene dischargeClearance() {
    auto f = std::make_shared<test::ReturnFixture>();
    f->exec(
        "INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID, NoticeDate, DischargeNurse) "
        "VALUES (?, 'PH', '2026-12-12 06:30:00', 'BERNARDO, JOY P.')",
        {test::ReturnFixture::kInPatient});
    auto w = std::make_shared<frmClearPatient>(NoticeAnnouncer{});
    // This scene makes no Form_Load call of its own, so the patient has to be set before the
    // window is shown.
    w->IDNum = test::ReturnFixture::kInPatient;
    showAndWait(*w);
    QTest::keyClicks(w->txtClearRemarks, "SIGNED AT THE COUNTER");
    return {f, w, [w] { click(w->cmdSave); },
            [w] {
                return QStringList{w->txtClearedBy->text(), w->txtClearRemarks->toPlainText()};
            }};
}

// A station's return of a slip line confirmed as received at the pharmacy.
inline Scene stationReturnConfirmation() {
    auto f = std::make_shared<test::ReturnFixture>();
    f->issue("CS0001", "I01", 5, 10);
    f->exec(
        "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, qtyr, "
        "Amount, userid, Remarks, isPosted, RecordStatus, StationID, TransDate) VALUES ('NCM1', 'CS0001', 'I01', "
        "'H1', ?, 'PC', 5, 3, 99, 'N01', 'NOT GIVEN', 0, '', 'NS1', '2026-12-12 06:40:00')",
        {test::ReturnFixture::kInPatient});
    auto w = std::make_shared<frmListPharmaCommunication>();
    showAndWait(*w);
    // Grid row 0 here is the row that TextMatrix calls 1, so the closure below reads back the line
    // that was confirmed.
    w->gdList->setCurrentCell(0, 0);
    return {f, w,
            [w] {
                Prompt::queueAnswer(Prompt::Answer::Yes);
                // Calls the handler directly, so the confirmation does not depend on the button
                // being enabled or visible.
                w->cmdConfirm_Click();
            },
            [w] { return QStringList{w->gdList->TextMatrix(1, 3)}; }};
}

// --- cash ---

inline Scene assessment(bool print, bool standAlone) {
    // The two flags are independent: one picks the save command and the other is handed to the
    // helper that opens the window, which gives four scenes.
    auto f = std::make_shared<test::CashFixture>();
    test::useSourceReports();
    auto w = test::openCashEntry(*f, standAlone);
    test::enterLine(*w, 1, "100001", "10");
    test::enterLine(*w, 2, "100002", "2");
    QPushButton* button = print ? w->cmdPrintSave : w->cmdSave;
    return scene(f, w, [button] { click(button); });
}

inline Scene invoiceCancellation() {
    auto f = std::make_shared<test::CashFixture>();
    // Two stock rows of 10 each under SI000010 add up to the invoice's Total of 20. Change one and
    // the other has to follow.
    for (const char* item : {"100001", "100002"})
        f->exec(
            "INSERT INTO tbInvStockCard (SummaryCode, ItemID, RefNum, Quantity, QuantityRec, Amount, RevenueID, "
            "LocationID, UserID) VALUES ('PH', ?, 'SI000010', 2, 2, 10, 'PH', '20', '1001')",
            {item});
    f->exec(
        "INSERT INTO tbInvSalesInvoice (SINumber, Total, Discount, Payee, CashierID, TransDate) "
        "VALUES ('SI000010', 20, 0, 'SANTOS, ANA', '1001', '12/12/2026 09:00:00')");
    auto w = std::make_shared<frmSICancellation>();
    showAndWait(*w);
    // The handler must be queued before Find is clicked, since the list opens inside that click.
    // The cast is unchecked, so the next dialog to open has to be the invoice list.
    Prompt::queueDialog([](QDialog* d) { static_cast<frmSIList*>(d)->cmdSelect->click(); });
    click(w->cmdFind);
    return {f, w, [w] { click(w->cmdCancelSI); },
            [w] {
                QStringList shown{w->txtSINumber->text(), w->lblTotalAmount->text()};
                // Column 0 of each grid line follows the number and the total, so the result grows
                // with the number of lines listed.
                for (int row = 1; row < w->grdItemList->Rows(); ++row) shown << w->grdItemList->TextMatrix(row, 0);
                return shown;
            }};
}

inline Scene noteSale() {
    auto f = std::make_shared<test::CashFixture>();
    auto w = test::openNoteSale(*f, {"100001"}, 10);
    // Return on the code cell opens the item list, so the pick is queued before that key is sent.
    Prompt::queueDialog([](QDialog* d) { test::pickItem(d, "100001"); });
    w->flexMSEntry->setCurrentCell(0, salecol::Code);
    w->editor->openOn(1, salecol::Code);
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    // The item list has just taken and given up activation, so the window is made active again
    // before keys are typed into it.
    QApplication::setActiveWindow(w.get());
    // No cell is chosen between the pick and the quantity: the scene relies on the window moving
    // its entry box on to the quantity by itself.
    w->txtEntry->selectAll();
    QTest::keyClicks(w->txtEntry, "10");
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    return scene(f, w, [w] { click(w->cmdPrintSave); });
}

inline Scene cashReplacement() {
    auto f = std::make_shared<test::CashFixture>();
    auto w = test::openReplacement(*f, 30);
    w->flexMSEntry->setCurrentCell(0, repcol::Code);
    w->editor->openOn(1, repcol::Code);
    // setText replaces the whole text, so nothing has to be selected first. The second Return
    // below commits the quantity in the cell the window has moved on to.
    w->txtEntry->setText("100003");
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    w->txtEntry->setText("2");
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    return scene(f, w, [w] { click(w->cmdSave); });
}

inline Scene creditAdvice() {
    auto f = std::make_shared<test::CashFixture>();
    // One paid line whose figures agree: 5 at 6 each is 30. Its ORNumber is the one typed into the
    // window below.
    f->exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
        "ORNumber) "
        "VALUES ('PH000001', 'SANTOS, ANA', '100001', 'PH', 5, 30, 6, 'OR-77')");
    // Fixes the counters so that the number given to the advice is predictable. An UPDATE changes
    // nothing in an empty table, so the row must already be there from the fixture.
    f->exec("UPDATE BILLING..tbAssessmentNum SET CMAdviseNum = 41, CMNumber = 0");
    auto w = std::make_shared<frmReturnCash>();
    showAndWait(*w);
    w->txtORNumber->setText("OR-77");
    QTest::keyClick(w->txtORNumber, Qt::Key_Return);
    w->flexMSEntry->setCurrentCell(0, acol::Code);
    // The next Return opens the list of posted lines; the handler waiting here selects from it.
    Prompt::queueDialog([](QDialog* d) { static_cast<frmPostedOR*>(d)->cmdSelect->click(); });
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    QApplication::setActiveWindow(w.get());
    w->txtEntry->selectAll();
    // 2 of the 5 paid for are returned.
    QTest::keyClicks(w->txtEntry, "2");
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    return scene(f, w, [w] { click(w->cmdSave); });
}

inline Scene surcharge() {
    auto f = std::make_shared<test::CashFixture>();
    auto w = std::make_shared<frmSurcharge>();
    showAndWait(*w);
    // New is pressed before the amount is typed, so that starting a new surcharge cannot clear it.
    click(w->cmdNew);
    // Typed key by key, so a validator or edit handler on the box sees it as user input. The
    // amount has centavos, which a whole number would not exercise.
    QTest::keyClicks(w->txtAmount, "80.55");
    return {f, w, [w] { click(w->cmdSave); },
            [w] {
                return QStringList{w->txtChargeSlip->text(), w->txtAmount->text(), w->txtTotalAmount->text()};
            }};
}

// The series' next cash slip number typed over and entered, ready for OK.
inline Scene cashSlipNumber() {
    auto f = std::make_shared<test::CashFixture>();
    auto w = std::make_shared<frmChangeInvoiceNumber>(QStringLiteral("PH00000123"));
    showAndWait(*w);
    w->txtCashNumber->clear();
    QTest::keyClicks(w->txtCashNumber, "130");
    // Return commits the typed number before OK is pressed. The scene then shows both the box's
    // text and number(), so a difference between what was typed and what was accepted can be seen.
    QTest::keyClick(w->txtCashNumber, Qt::Key_Return);
    return {f, w, [w] { click(w->cmdOK); }, [w] { return QStringList{w->txtCashNumber->text(), w->number()}; }};
}

// A surcharge not yet paid, revoked from the surcharge list.
inline Scene surchargeRevoked() {
    auto f = std::make_shared<test::CashFixture>();
    // Takes no connection as an argument, so the fixture has to exist before it is called.
    SaveSurcharge(100, 10);
    auto w = std::make_shared<frmSurchargeList>();
    showAndWait(*w);
    // The filter is chosen before the revoke, so the list is showing the surcharges of that choice
    // when the command runs.
    w->optSurcharge[0]->click();
    return {f, w,
            [w] {
                Prompt::queueAnswer(Prompt::Answer::Ok);
                click(w->cmdRevoke);
            },
            [w] {
                QStringList shown;
                for (int row = 1; row < w->fgSurchargeList->Rows(); ++row)
                    shown << w->fgSurchargeList->TextMatrix(row, 1);
                return shown;
            }};
}

// The discount rates typed over, ready for Save.
inline Scene discountRates() {
    auto f = std::make_shared<test::CashFixture>();
    auto w = std::make_shared<frmBuildDiscount>();
    // The stored rates are loaded before the new ones are put in; loading afterwards would
    // overwrite them.
    w->Form_Load();
    showAndWait(*w);
    // Two of the four rates change and two stay as loaded. All four are shown, so a save that
    // disturbs an untouched rate is noticed too.
    w->txtCash->setText(QStringLiteral("5"));
    w->txtSC->setText(QStringLiteral("20"));
    return {f, w, [w] { click(w->cmdSave); },
            [w] {
                QStringList shown;
                for (const QLineEdit* box : {w->txtCash, w->txtEmployee, w->txtSC, w->txtVAT}) shown << box->text();
                return shown;
            }};
}

// --- the main window's commands ---

// The main window on a list, its first row selected, as a pharmacist with every right opens it.
inline std::shared_ptr<frmPharma> mainWindowOn(test::Fixture& f, const QString& node) {
    // The hospital row and the rights are stored before the window is constructed, so they are
    // there when it opens.
    f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, PHCSRIdleTime) VALUES ('HOSPITAL', 300)");
    test::allRights(f);
    auto w = std::make_shared<frmPharma>();
    test::openMainWindow(*w);
    // The pharmacist works on it: it is the active window.
    w->activateWindow();
    // Activation is asynchronous, so this waits for it up to Qt's default timeout. A failure is
    // only warned about and the scene goes on, which makes the warning the first thing to look for
    // when a key press later has no effect.
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("the main window did not become active");
    test::clickNode(*w, node);
    // The row is set after the node is clicked, because changing the list can change the
    // selection. Row 0 holds the headings, so 1 is the first line of data.
    w->flexMSHList->setRow(1);
    return w;
}

// Reads row 1 whatever row is selected, so if a command removes that line the result describes the
// line that moved up.
inline QStringList firstRow(const frmPharma& w) {
    QStringList row;
    for (int c = 0; c < w.flexMSHList->Cols(); ++c) row << w.flexMSHList->TextMatrix(1, c);
    return row;
}

// A patient of the unit-dose list marked for Rx with the Delete key.
inline Scene rxMark() {
    auto f = std::make_shared<test::Fixture>();
    // Set before the main window is built, so the window sees this value from its start.
    gClientCode = QStringLiteral("TEZOL");
    f->exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName) VALUES ('2026000101', '000458', "
        "'DELA CRUZ', 'JUAN')");
    // The dose row carries the same number as the patient inserted above, which ties the two
    // together. RecordStatus starts as NULL, so the patient is not yet marked.
    f->exec(
        "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, StationID, RecordStatus) VALUES ('2026000101', "
        "'100001', 'NS2', NULL)");
    auto w = mainWindowOn(*f, QStringLiteral("_3.1"));
    // The key is sent straight to the list, so it arrives there even if another widget has the
    // focus.
    return {f, w, [w] { QTest::keyClick(w->flexMSHList, Qt::Key_Delete); }, [w] { return firstRow(*w); }};
}

// An unpaid cash assessment revoked from the toolbar.
inline Scene assessmentRevoked() {
    auto f = std::make_shared<test::Fixture>();
    f->exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, Quantity, Amount, userid, UnitPrice, TransDate) "
        "VALUES ('PH000125', 'SANTOS, ANA', '100001', 2, 50, 'U77', 25, ?)",
        {QDateTime(f->db().serverNow().date(), QTime(8, 0))});
    // The time is 08:00 on the server's current date, so the assessment belongs to today whenever
    // the test runs. The figures agree: 2 at 25 is 50.
    auto w = mainWindowOn(*f, QStringLiteral("_4.2.1"));
    return {f, w,
            [w] {
                Prompt::queueAnswer(Prompt::Answer::Yes);
                // trigger does nothing on a disabled action, so the tool button must be enabled
                // for the selected row.
                w->toolButton(18)->trigger();
            },
            [w] { return firstRow(*w); }};
}

// --- reprints and report runs: their print buffers and report tables refilled in a unit of work ---

// A posted slip's charge slip, or a credit memo, reprinted from the in-patient's posted list.
inline Scene postedReprint(bool memo) {
    auto f = std::make_shared<test::Fixture>();
    test::useSourceReports();
    test::seedPostedListPatient(*f);
    // One statement serves both rows; the placeholders after the patient carry what differs: the
    // summary code, the post or return value, the slip and the memo.
    const char* line =
        "INSERT INTO tbInvStockCard (IdNum, ItemID, TransDate, SummaryCode, PostOrReturn, RefNum, CreditMemoNum, "
        "Quantity, Amount, UserID, DosageID, RoomID) VALUES (?, '100001', '2026-12-11 14:05:00', ?, ?, ?, ?, 2, 20, "
        "'1001', 'BID', '301')";
    // The empty QVariant binds NULL, so the posted slip has no memo number.
    f->exec(line, {test::kPostedListPatient, "PH", 1, "CS-5", QVariant()});
    // The memo's row repeats slip CS-5 and adds CM-1, so it stays linked to the posting it
    // reverses.
    if (memo) f->exec(line, {test::kPostedListPatient, "PC", 2, "CS-5", "CM-1"});
    auto w = std::make_shared<frmListPosted>(QString::fromLatin1(test::kPostedListPatient));
    showAndWait(*w);
    // Looks the row up by its text, so the scene does not depend on the list's order. There is no
    // break, so the last match wins, and if nothing matches the selection stays where it was.
    for (int row = 1; row < w->flexMSHList->Rows(); ++row)
        if (w->flexMSHList->TextMatrix(row, 1).trimmed() == (memo ? QLatin1String("CM-1") : QLatin1String("CS-5")))
            w->flexMSHList->setRow(row);
    return {f, w, [w] { click(w->cmdPrint); },
            [w] { return QStringList{w->flexMSHList->TextMatrix(w->flexMSHList->Row(), 1)}; }};
}

// An unpaid cash assessment reprinted from the main window's menu.
inline Scene assessmentReprinted() {
    auto f = std::make_shared<test::Fixture>();
    test::useSourceReports();
    f->exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, Quantity, Amount, userid, UnitPrice, TransDate) "
        "VALUES ('PH000125', 'SANTOS, ANA', '100001', 2, 50, 'U77', 25, ?)",
        {QDateTime(f->db().serverNow().date(), QTime(8, 0))});
    // The node and the row inserted are the same as for the revoked assessment, so both commands
    // start from an equal list.
    auto w = mainWindowOn(*f, QStringLiteral("_4.2.1"));
    return {f, w, [w] { w->menuAction(QStringLiteral("mnuReprintAssess"))->trigger(); }, [w] { return firstRow(*w); }};
}

// The day's cash report: the hospital's report table emptied and refilled, then the report shown.
inline Scene cashReport() {
    auto f = std::make_shared<test::Fixture>();
    test::useSourceReports();
    f->exec(
        "INSERT INTO BILLING..tbCashAssessment (IDNum, Name, RefNum, ItemID, Description, Quantity, Amount, Discount, "
        "ORNumber, RevenueID, userid, TransDate) VALUES ('CASH', 'WALK IN', 'A-1', '100001', 'BIOGESIC', 1, 100, 0, "
        "'OR-1', 'PH', '1001', '2026-12-11 09:00:00')");
    // A static member, not a field of one window, so it is set before the window is constructed
    // and keeps its value for windows opened later.
    frmCashReport::ReportType = 1;
    auto w = std::make_shared<frmCashReport>();
    showAndWait(*w);
    // Must match the day of the row inserted above, or the report would have no sale to show.
    w->dpReportDate->setDate(QDate(2026, 12, 11));
    w->optAll->setChecked(true);
    return {f, w,
            [w] {
                // The handler does nothing with the report's dialog, but it has to be queued so
                // that the dialog is dealt with without a user.
                Prompt::queueDialog([](QDialog*) {});
                click(w->cmdGenerate);
            },
            [w] { return QStringList{w->dpReportDate->date().toString(Qt::ISODate)}; }};
}

// The income summary: the summary tables loaded for the period, then the report shown.
inline Scene incomeSummary() {
    auto f = std::make_shared<test::Fixture>();
    test::useSourceReports();
    test::seedPostedListPatient(*f);
    f->exec(
        "INSERT INTO tbInvStockCard (IdNum, ItemID, TransDate, SummaryCode, PostOrReturn, RefNum, Quantity, Amount, "
        "UserID, LocationID, RoomID, InOut) VALUES (?, '100001', '2026-12-10 14:05:00', 'PH', 1, 'CS-5', 2, 20, "
        "'1001', '20', '301', 'I')",
        {test::kPostedListPatient});
    auto w = std::make_shared<frmReportsRange>(1);
    showAndWait(*w);
    // The period from 1 to 11 December takes in the posting of 10 December inserted above; moving
    // either date past it would leave the summary empty.
    w->dpStartDate->setDate(QDate(2026, 12, 1));
    w->dpEndDate->setDate(QDate(2026, 12, 11));
    w->cboLocation->setCurrentIndex(w->cboLocation->findData(QString()));
    return {f, w,
            [w] {
                Prompt::queueDialog([](QDialog*) {});
                click(w->cmdGenerate);
            },
            [w] { return QStringList{w->dpStartDate->date().toString(Qt::ISODate)}; }};
}

// --- settings ---

inline Scene options() {
    auto f = std::make_shared<test::Fixture>();
    f->exec("INSERT INTO tbPharmaOptions (CommunicationTimer, SeniorCitizenDiscount) VALUES (5, 20)");
    // The service is created and connected before the options window is constructed, so the window
    // never meets it unconnected.
    gOptions = new OptionsService;
    // qFail records the failure but does not leave the function, so the scene is still built. The
    // QFAIL macro cannot be used here, because it returns without a value.
    if (!gOptions->InitConnection(f->db().connectionString()))
        QTest::qFail("options not connected", __FILE__, __LINE__);
    auto w = std::make_shared<frmOptions>();
    showAndWait(*w);
    // Only the refresh rate is changed. The discount is shown as well, so its loaded value of 20
    // can be checked after the save.
    w->txtRefreshRate->setText("9");
    return {f, w, [w] { click(w->cmdOK); },
            [w] {
                return QStringList{w->txtRefreshRate->text(), w->txtSCDiscount->text()};
            }};
}

// The supervisor's change of an employee's rights.
inline Scene userRights() {
    auto f = std::make_shared<test::UserSettingFixture>();
    f->employees();
    auto w = std::make_shared<frmUserSetting>();
    showAndWait(*w);
    // The employee is selected before the box is clicked, so the change applies to that employee's
    // rights and is not overwritten by loading them.
    clickEmployee(*w, "1002");
    // A click toggles, so the outcome depends on the right the employee had before.
    QTest::mouseClick(w->chkCorrection, Qt::LeftButton);
    return {f, w, [w] { click(w->cmdSave); },
            [w] {
                QString ticked;
                // One character per check box in the order findChildren returns them, so four
                // boxes with only the second ticked give "0100". The strings compare well for one
                // window, but adding or moving a box shifts the positions.
                for (const QCheckBox* b : w->findChildren<QCheckBox*>()) ticked += b->isChecked() ? u'1' : u'0';
                return QStringList{ticked};
            }};
}

// A new discount-card type saved on its own connection: what it shows is its code, its name and
// whether its last save answered stored.
inline Scene cardType() {
    auto f = std::make_shared<test::Fixture>();
    f->exec("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (1, 'SENIOR', 'A')");
    // Keeps the card type and the outcome of its save together. Both closures share one object
    // through a shared_ptr; with copies, shown would never see what save changed.
    struct Saving {
        clsCardType type;
        bool stored = false;
    };
    auto saving = std::make_shared<Saving>();
    // Passes the address of the fixture's connection, so the fixture has to outlive the saving,
    // which the Scene sees to.
    saving->type.setActiveConnection(&f->db());
    saving->type.Description = QStringLiteral("PWD");
    saving->type.Status = QStringLiteral("A");
    return {f, nullptr, [saving] { saving->stored = saving->type.Update(); },
            [saving] {
                // Before save has run, stored is still false and the last string reads "not
                // stored", the same as after a save that failed.
                return QStringList{QString::number(saving->type.Code), saving->type.Description,
                                   saving->stored ? QStringLiteral("stored") : QStringLiteral("not stored")};
            }};
}

}  // namespace tablora::test
