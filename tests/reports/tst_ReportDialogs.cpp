/*
 * Works the report dialogs through their own widgets and checks the request each one hands to the
 * report window. Most tests set the boxes, call generate to press the button, and compare the
 * copied frmViewInputs with the expected code, dates, shift and filters. Refusals and pick-lists
 * are read from the list of prompts shown, in order. The dialogs also depend on globals, such as
 * the site code and the look-up services, which a test must set before the dialog uses them.
 */
#include "app/mdlMain.h"
#include "platform/Prompt.h"
#include "reports/ReportFixture.h"
#include "reports/ReportTestSupport.h"
#include "reports/dialogs/frmDispReport.h"
#include "reports/dialogs/frmEmployeeReport.h"
#include "reports/dialogs/frmLocDateRange.h"
#include "reports/dialogs/frmPDEA.h"
#include "reports/dialogs/frmPostedDrugs.h"
#include "reports/dialogs/frmReportDateRange.h"
#include "reports/dialogs/frmReportEcart.h"
#include "reports/dialogs/frmReports.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/dialogs/frmVerification.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

// What the report window was given when a dialog opened it (WhatReport 0: not opened).
frmViewInputs generate(QPushButton* button) {
    // Returned by value, so the request can still be checked after the shared report window has
    // been closed or given another one.
    frmViewInputs sent;
    // Queued before the click, because the window opens and closes within it. The assignment
    // copies just the frmViewInputs part of the window, and the cast needs the next dialog to be
    // the report window.
    Prompt::queueDialog([&](QDialog* d) { sent = static_cast<frmViewInputs&>(*static_cast<frmView*>(d)); });
    QTest::mouseClick(button, Qt::LeftButton);
    return sent;
}

// Taken once when the program starts, in the form the dialogs send their dates; it is what an
// untouched date box is expected to give.
const QString kToday = QDate::currentDate().toString("MM/dd/yyyy");

// The employee-medicines dialog on the fixture's company and class, shown and active.
struct EmployeeReportDialog {
    // Built before the constructor's body runs, and so before the class, the address and the
    // company services below are put in place.
    frmEmployeeReport dialog;
    explicit EmployeeReportDialog(Fixture& f) {
        // Ties the fixture's company AC1 to class 01, so that a search by either one leads to the
        // same employees.
        f.exec("UPDATE BUILD_FILE..tbCoCompany SET BusinessClass = '01' WHERE AccountNum = 'AC1'");
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoBusinessClass (Code, Description, isMedicine) VALUES ('01', 'FIXTURE "
            "EMPLOYEES', 1)");
        gHospitalAddress = QStringLiteral("MAIN ROAD");
        gCompany = new CompanyService;
        gCompanyList = new CompanyPicker;
        gCompany->InitConnection(f.db().connectionString());
        gCompanyList->InitConnection(f.db().connectionString());
        dialog.dtpBeginningDate->setDate(QDate(2026, 3, 1));
        dialog.show();
        // Focus and the Alt keys work only in the active window, so showing the dialog is not
        // enough for the access key test.
        QApplication::setActiveWindow(&dialog);
    }
};

}  // namespace

// Widgets are set directly where only the value matters; keys and clicks are sent where the dialog
// must react as it would to a user.
class ReportDialogs : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    // The selector names the kind of report and the two check boxes move it to another code. Cash
    // sales, for example, go from 29 to 38 per shift and to 48 as a summary.
    void rangeDialogSelectorGivesCodeAndValues_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("perShift");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shift");
        QTest::newRow("doctors' consumption") << 2 << false << false << 25 << "";
        QTest::newRow("cash sales") << 8 << false << false << 29 << "";
        QTest::newRow("cash sales per shift") << 8 << false << true << 38 << "2";
        // Both boxes are ticked: the summary decides the code, and the shift is still sent with
        // it.
        QTest::newRow("cash sales summary") << 8 << true << true << 48 << "2";
        QTest::newRow("out-patient detailed") << 9 << false << false << 39 << "";
        QTest::newRow("out-patient detailed per shift") << 9 << false << true << 40 << "2";
        QTest::newRow("in-patient summary") << 12 << false << false << 45 << "";
        QTest::newRow("in-patient summary per shift") << 12 << false << true << 46 << "2";
        QTest::newRow("census") << 13 << false << false << 47 << "";
        QTest::newRow("consumption") << 22 << false << false << 78 << "";
        QTest::newRow("per item out-patient") << 24 << false << false << 97 << "";
        QTest::newRow("tabulated") << 93 << false << false << 93 << "";
    }
    // The classification, dispenser and in-or-out values at the end are the same for every row, so
    // they show what a dialog sends when the user leaves those choices alone.
    void rangeDialogSelectorGivesCodeAndValues() {
        QFETCH(int, selector);
        QFETCH(bool, summary);
        QFETCH(bool, perShift);
        QFETCH(int, code);
        QFETCH(QString, shift);
        Fixture f;
        frmReportsRange dialog(selector);
        dialog.chkSummary->setChecked(summary);
        dialog.chkShift->setChecked(perShift);
        dialog.cboShift->setCurrentText("2");  // chosen, but sent only per shift
        const frmViewInputs sent = generate(dialog.cmdGenerate);
        QCOMPARE(int(sent.WhatReport), code);
        // Shift 2 is picked in all rows, so an empty value here shows that the list is ignored
        // while its check box is off.
        QCOMPARE(sent.Shift, shift);
        QCOMPARE(sent.StartDate, kToday);
        QCOMPARE(sent.ItemClassificationID, QString("%"));
        QCOMPARE(sent.DispenserCode, QString());
        QCOMPARE(int(sent.IN_OR_OUT), 1);
    }

    // Follows two optional filters, first the drug class and then the dispenser, and checks that
    // each reaches the request only under its own condition.
    void rangeDialogClassificationAndDispenser() {
        Fixture f;
        addReportFixture(f);
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName) VALUES "
            "('1001', 'SANTOS', 'ANA', 'B'), ('3001', 'ABAD', 'LEO', 'C')");
        // The two employees differ in department: 1001 is in 15 and 3001 in 10. The first alone
        // should turn up in the list of dispensers.
        f.exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, DepartmentID) VALUES ('1001', '15'), ('3001', '10')");
        // Set before the dialog is built, as the class list is expected to be there from the start
        // at this site.
        gClientCode = QStringLiteral("LOBIX");
        frmReportsRange dialog(22);
        QVERIFY(!dialog.cboClass->isHidden());
        QCOMPARE(generate(dialog.cmdGenerate).ItemClassificationID, QString("%"));  // none chosen: every class
        dialog.cboClass->setCurrentIndex(0);
        QCOMPARE(generate(dialog.cmdGenerate).ItemClassificationID, QString("C1"));
        // One click on the check box and the request goes back to "%", every class, although C1
        // was sent just before.
        QTest::mouseClick(dialog.chkClass, Qt::LeftButton);
        QCOMPARE(generate(dialog.cmdGenerate).ItemClassificationID, QString("%"));

        frmReportsRange cash(8);
        QCOMPARE(cash.cboDispenser->itemText(0), QString("(ALL USERS)"));
        QCOMPARE(cash.cboDispenser->count(), 2);  // department 10 has no pharmacy log-in
        // Row 0 is "(ALL USERS)", so row 1 is the one employee listed, 1001.
        cash.cboDispenser->setCurrentIndex(1);
        QCOMPARE(generate(cash.cmdGenerate).DispenserCode, QString());  // frame hidden
        // The choice in the list has not changed since the last request; showing its frame is what
        // makes 1001 go out.
        cash.fraDispenser->show();
        QCOMPARE(generate(cash.cmdGenerate).DispenserCode, QString("1001"));
    }

    // The work table is rebuilt under this connection's own key: another running copy's rows stay, whatever
    // workstation it runs on; rows made over a day before, or by an earlier version that kept no date, are swept.
    void incomeSummaryRebuildsThisCopysRows() {
        // Puts four older rows in the work table, lets the dialog rebuild it, and counts what is
        // left. The rows differ in owner and age, so each count tells one rule from another.
        Fixture f;
        addReportFixture(f);
        // A fixed clock makes the one-day limit exact. Seen from 11 March 09:00, the row made on
        // 10 March at 09:01 is within a day and stays, and the one made at 08:59 is over it and
        // goes.
        f.db().setClock([] { return QDateTime(QDate(2026, 3, 11), QTime(9, 0)); });
        // The key that marks this connection's rows, always 30 characters here. The stale row is
        // stored under it to show that a rebuild replaces its own old rows however recent they
        // are.
        const QString own = f.db().workKey();
        QCOMPARE(own.size(), 30);
        f.exec(
            "INSERT INTO tbPharmaIncomeSummary (HostID, MadeOn, PatientType, ItemName, NetAmount) VALUES "
            "('OTHER-COPY', '2026-03-10 09:01:00', 'I', 'OTHER ROW', 5), (?, '2026-03-11 08:30:00', 'I', 'STALE ROW', "
            "9), ('GONE-COPY', '2026-03-10 08:59:00', 'I', 'GONE ROW', 7), ('WS-TEST', NULL, 'I', 'EARLIER ROW', 3)",
            {own});
        frmReportsRange dialog(1);
        QCOMPARE(dialog.windowTitle(), QString("Income Summary Report"));
        QVERIFY(!dialog.chkType->isHidden());
        dialog.dpStartDate->setDate(kReportDay);
        dialog.dpEndDate->setDate(kReportDay);
        // The rebuild happens as part of this click, so the counts are taken after it.
        const frmViewInputs sent = generate(dialog.cmdGenerate);
        QCOMPARE(int(sent.WhatReport), 6);
        QCOMPARE(int(sent.ReportType), 1);
        QCOMPARE(f.count("tbPharmaIncomeSummary", "HostID = 'OTHER-COPY'"), 1);
        // Three rows gone for three reasons: STALE ROW carries this copy's key, GONE ROW is too
        // old, and EARLIER ROW has no date.
        QCOMPARE(f.count("tbPharmaIncomeSummary", "ItemName IN ('STALE ROW', 'GONE ROW', 'EARLIER ROW')"), 0);
        QCOMPARE(f.count("tbPharmaIncomeSummary", "HostID = ? AND PatientType = 'C'", {own}), 1);
        // Two issues, a return and a correction.
        QCOMPARE(f.count("tbPharmaIncomeSummary", "HostID = ? AND PatientType IN ('I', 'O')", {own}), 4);
        // All five new rows, one cash sale and the four others, carry the clock's time, which a
        // later sweep will judge them by.
        QCOMPARE(f.count("tbPharmaIncomeSummary", "HostID = ? AND MadeOn = '2026-03-11 09:00:00'", {own}), 5);
        // Five rows of this copy and the one of OTHER-COPY make six, so nothing else was added or
        // left behind.
        QCOMPARE(f.count("tbPharmaIncomeSummary"), 6);
    }

    // Selectors react differently to the shift box. The in-patient report moves from code 4 to 34,
    // the discharge report stays on 2 and sends no shift, and selector 12 sends its shift with the
    // box off.
    void dayDialogSelectorGivesCodeAndValues_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<bool>("perShift");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("title");
        QTest::newRow("in-patient") << 1 << false << 4 << ""
                                    << "Daily Income Report";
        QTest::newRow("in-patient per shift") << 1 << true << 34 << "3"
                                              << "Daily Income Report";
        QTest::newRow("discharge") << 2 << true << 2 << ""
                                   << "Daily Discharge Report";
        QTest::newRow("out-patient per shift") << 4 << true << 36 << "3"
                                               << "OPD Daily Income Report";
        QTest::newRow("summarized") << 6 << false << 27 << ""
                                    << "Daily Income Report Summarized";
        QTest::newRow("out-patient summarized per shift") << 7 << true << 37 << "3"
                                                          << "OPD Daily Income Report Summarized";
        QTest::newRow("statement of account") << 11 << false << 60 << ""
                                              << "Reports";
        QTest::newRow("standard format, always per shift") << 12 << false << 64 << "3"
                                                           << "Reports";
    }
    void dayDialogSelectorGivesCodeAndValues() {
        QFETCH(int, selector);
        QFETCH(bool, perShift);
        QFETCH(int, code);
        QFETCH(QString, shift);
        QFETCH(QString, title);
        Fixture f;
        frmReports dialog(selector);
        QCOMPARE(dialog.windowTitle(), title);
        // The box starts disabled for each selector tested, so the test enables it itself before
        // ticking it.
        QVERIFY(!dialog.chkShift->isEnabled());
        dialog.chkShift->setEnabled(true);
        dialog.chkShift->setChecked(perShift);
        dialog.cboShift->setCurrentText("3");
        dialog.dpReportDate->setDate(kReportDay);
        const frmViewInputs sent = generate(dialog.cmdGenerate);
        QCOMPARE(int(sent.WhatReport), code);
        QCOMPARE(sent.Shift, shift);
        // This dialog sends its day as a date value, not as text like the start and end of a
        // range.
        QCOMPARE(sent.ReportDate, kReportDay);
        // No later day than today can be chosen. For that reason kReportDay must not lie in the
        // future either, or the date box would hold it at today and the line above would fail.
        QCOMPARE(dialog.dpReportDate->maximumDate(), QDate::currentDate());
    }

    // The summary box does not shift the code the same way everywhere: it leads from 54 to 55 for
    // in-patients, from 53 down to 52 for out-patients, and has no effect on the senior logbook.
    void dateRangeAndEcartDialogs_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<int>("code");
        QTest::newRow("in-patient") << 1 << false << 54;
        QTest::newRow("in-patient summary") << 1 << true << 55;
        QTest::newRow("out-patient") << 2 << false << 53;
        QTest::newRow("out-patient summary is the lower code") << 2 << true << 52;
        QTest::newRow("cash summary") << 3 << true << 51;
        QTest::newRow("senior logbook ignores summary") << 4 << true << 62;
        QTest::newRow("admission list") << 6 << false << 77;
    }
    void dateRangeAndEcartDialogs() {
        QFETCH(int, selector);
        QFETCH(bool, summary);
        QFETCH(int, code);
        Fixture f;
        frmReportDateRange dialog(selector);
        dialog.chkSummary->setChecked(summary);
        const frmViewInputs sent = generate(dialog.cmdGenerate);
        QCOMPARE(int(sent.WhatReport), code);
        // The end date was never touched, so this is the dialog's own default.
        QCOMPARE(sent.EndDate, kToday);

        // The second dialog has no data columns of its own; its one case is repeated with each
        // row. The third patient type must be sent as the text "OPD".
        frmReportEcart ecart;
        ecart.optPType[2]->setChecked(true);
        const frmViewInputs cart = generate(ecart.cmdGenerate);
        QCOMPARE(int(cart.WhatReport), 80);
        QCOMPARE(cart.PatientType, QString("OPD"));
    }

    // The test picks location 21 each time, so a row that expects another value shows where the
    // dialog overrides the choice or leaves it out.
    void locationDialogSendsLocationOrClassification_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("byClass");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("classification");
        QTest::newRow("fast summary, chosen location") << 83 << "" << false << "21"
                                                       << "%";
        // Location 21 is chosen in an enabled list, but at this site 20 is sent instead.
        QTest::newRow("fast summary at T7QX") << 83 << "T7QX" << false << "20"
                                              << "%";
        QTest::newRow("by classification has no location") << 84 << "" << false << ""
                                                           << "%";
        QTest::newRow("consumption filtered by class") << 91 << "ZOB" << true << ""
                                                       << "C1";
    }
    void locationDialogSendsLocationOrClassification() {
        QFETCH(int, code);
        QFETCH(QString, site);
        QFETCH(bool, byClass);
        QFETCH(QString, location);
        QFETCH(QString, classification);
        Fixture f;
        addReportFixture(f);
        // Set before the dialog is built, since both the dialog and the request may depend on the
        // site.
        gClientCode = site;
        frmLocDateRange dialog(code);
        // Only two codes let the user choose a location; the rows for 84 and 91 therefore expect
        // an empty one.
        QCOMPARE(dialog.cbLocation->isEnabled(), code == 83 || code == 85);
        // Selected by code even when the list is disabled, which shows that a disabled list's
        // value is not sent.
        dialog.cbLocation->setCurrentIndex(dialog.cbLocation->findData("21"));
        dialog.cbClassification->setCurrentIndex(0);
        // The first class, C1, is selected in all rows and goes out only when this box is ticked;
        // otherwise "%" does.
        dialog.chkClassification->setChecked(byClass);
        const frmViewInputs sent = generate(dialog.cmdOK);
        QCOMPARE(int(sent.WhatReport), code);
        QCOMPARE(sent.LocationID, location);
        QCOMPARE(sent.ItemClassificationID, classification);
    }

    // Uses one dialog for both its modes, a single day with a shift and then a range without one,
    // and ends with a dispenser code that was not looked up again.
    void dispenserDialogDayOrRange() {
        Fixture f;
        addReportFixture(f);
        // The dialog finds dispensers through these two globals, so both are made and connected to
        // the fixture's database before it is used.
        gDispenser = new DispenserService;
        gDispenserList = new DispenserPicker;
        QVERIFY(gDispenser->InitConnection(f.db().connectionString()));
        QVERIFY(gDispenserList->InitConnection(f.db().connectionString()));
        frmDispReport dialog;
        QVERIFY(dialog.dpEndDate->isHidden());
        dialog.txtIssued->setText("7");
        QTest::mouseClick(dialog.cmdSearch, Qt::LeftButton);
        QCOMPARE(dialog.lblIssued->text(), QString("FIXTURE DISPENSER"));
        dialog.chkShift->setChecked(true);
        // Ticking the box selects the first shift by itself, so a shift is chosen even if the user
        // picks none.
        QVERIFY(dialog.optFirst->isChecked());
        QTest::mouseClick(dialog.optSecond, Qt::LeftButton);
        frmViewInputs sent = generate(dialog.cmdGenerate);
        // The day mode is code 11 and sends ReportDate; the range mode below is code 20 and sends
        // StartDate.
        QCOMPARE(int(sent.WhatReport), 11);
        QCOMPARE(sent.DispenserCode, QString("7"));
        QCOMPARE(sent.Shift, QString("2"));
        QCOMPARE(sent.ReportDate, QDate::currentDate());
        dialog.chkShift->setChecked(false);
        // The second option switches to a range, which brings up the end date that was hidden
        // until now.
        QTest::mouseClick(dialog.optDaily[1], Qt::LeftButton);
        QVERIFY(!dialog.dpEndDate->isHidden());
        sent = generate(dialog.cmdGenerate);
        QCOMPARE(int(sent.WhatReport), 20);
        QCOMPARE(sent.Shift, QString());
        QCOMPARE(sent.StartDate, kToday);

        // A code edited after its look-up names no dispenser until it is looked up again.
        dialog.txtIssued->clear();
        // Typed by key and not by setText, because Qt reports an edit by the user only for typed
        // text. The old name must disappear with it.
        QTest::keyClicks(dialog.txtIssued, "8");
        QVERIFY(dialog.lblIssued->text().isEmpty());
        Prompt::queueDialog([](QDialog*) {});  // the dispenser pick-list, closed without a choice
        QTest::mouseClick(dialog.cmdGenerate, Qt::LeftButton);
        // The last prompt is a dialog other than the report window: the unknown code led to the
        // pick-list, and closing that ended the request.
        QCOMPARE(Prompt::shown().last().kind, QString("dialog"));
        QVERIFY(Prompt::shown().last().text != "frmView");
    }

    // A dangerous drug is found by its code; text typed after the look-up needs a new look-up.
    void pdeaItemResolution() {
        Fixture f;
        addReportFixture(f);
        // Defines the class that makes a drug count as dangerous in this dialog, since the item
        // added next belongs to it.
        f.exec(
            "INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status) "
            "VALUES ('DD', 'Dangerous Drugs', 'A')");
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID) VALUES ('100018', 'MORPHINE', "
            "'10MG/ML', 'DD')");
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('100018', '20', 4)");
        frmPDEA dialog;
        // This drug exists in the fixture but in another class, so the search must fail and leave
        // the box empty.
        QVERIFY(!dialog.FindPDEAItem("900001"));  // not a dangerous drug
        QVERIFY(dialog.txtDRUG->text().isEmpty());
        QTest::keyClicks(dialog.txtDRUG, "100018");
        QTest::mouseClick(dialog.cmdSearch, Qt::LeftButton);
        QCOMPARE(dialog.txtDRUG->text(), QString("MORPHINE 10MG/ML"));
        // After a look-up the box shows the name and its Tag keeps the code. The report later
        // needs both, as ItemID and ItemName.
        QCOMPARE(dialog.txtDRUG->property("Tag").toString(), QString("100018"));

        // Moves the end to yesterday, which must be refused as a wrong date even though the drug
        // is resolved.
        dialog.DTEndDate->setDate(QDate::currentDate().addDays(-1));
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QString("Invalid date!"));
        // Put right again so that the next refusal can only be about the drug.
        dialog.DTEndDate->setDate(QDate::currentDate());

        // One more character after the name is enough to undo the choice, though the text still
        // begins with a valid name.
        QTest::keyClicks(dialog.txtDRUG, "X");
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QString("No item selected!"));
        // Neither of the two refused requests may have opened the report window.
        QVERIFY(!frmView::instance().isVisible());

        dialog.FindPDEAItem("100018");
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        // Here the window stays open after the click instead of running as a queued dialog, so it
        // is read directly.
        frmView& view = frmView::instance();
        QVERIFY(view.isVisible());
        QCOMPARE(int(view.WhatReport), 87);
        QCOMPARE(view.ItemID, QString("100018"));
        QCOMPARE(view.ItemName, QString("MORPHINE 10MG/ML"));
        // The instance is shared with later tests and has to be closed by hand, as no dialog loop
        // does it here.
        view.close();
    }

    // Clicking an option runs the check at once; there is no separate button to confirm. The first
    // reference does not exist and the second does.
    void verificationChecksTheReference() {
        Fixture f;
        addReportFixture(f);
        frmVerification dialog(18);
        QTest::keyClicks(dialog.txtRefNum, "ph0000x'");
        QCOMPARE(dialog.txtRefNum->text(), QString("PH0000X"));  // upper-cased, apostrophe dropped
        QTest::mouseClick(dialog.optOptions[0], Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QString("Document doesn't exist!"));
        // A reference that was not found must stop before the report window, not open it empty.
        QVERIFY(!Prompt::shownTexts().contains("frmView"));
        // The blanks on both sides must be gone from the reference that is sent.
        dialog.txtRefNum->setText(" PH000009 ");
        const frmViewInputs sent = generate(dialog.optOptions[0]);
        QCOMPARE(int(sent.WhatReport), 18);
        QCOMPARE(sent.vlRefnum, QString("PH000009"));
    }

    // Follows the Generate button through a whole use: off at first, on after a drug is found, and
    // off again once the code is edited.
    void drugDistributionFindsTheDrug() {
        Fixture f;
        addReportFixture(f);
        gDrug = new DrugService;
        gDrugList = new DrugPicker;
        QVERIFY(gDrug->InitConnection(f.db().connectionString()));
        QVERIFY(gDrugList->InitConnection(f.db().connectionString()));
        // A stock of 40 in another location, far from the 5 expected below, so that reading the
        // wrong location or adding the two would show.
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('900001', '21', 40)");
        frmPostedDrugs dialog;
        QVERIFY(!dialog.cmdGenerate->isEnabled());
        QTest::keyClicks(dialog.txtFind, "999999");
        QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QString("Drug code not found!"));
        dialog.txtFind->clear();
        QTest::keyClicks(dialog.txtFind, "900001");
        QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
        QCOMPARE(dialog.lblDrugName[0]->text(), QString("FIXTUREMOL"));
        // The stock on hand of the outlet the report covers, not another location's.
        QCOMPARE(dialog.lblDrugName[3]->text(), QString("5"));
        QVERIFY(dialog.cmdGenerate->isEnabled());
        // A period that starts after it ends prints no report.
        dialog.dpEnd->setDate(dialog.dpStart->date().addDays(-1));
        // Counting the prompts before and after proves that the click led to one message and
        // nothing else, so no report window opened behind it.
        const int shown = Prompt::shown().size();
        QTest::mouseClick(dialog.cmdGenerate, Qt::LeftButton);
        QCOMPARE(Prompt::shown().size(), shown + 1);
        QCOMPARE(Prompt::shown().last().text, QString("Invalid report period..."));
        // Start and end on the same day is the shortest period accepted.
        dialog.dpEnd->setDate(dialog.dpStart->date());
        const frmViewInputs sent = generate(dialog.cmdGenerate);
        QCOMPARE(int(sent.WhatReport), 7);
        QCOMPARE(sent.DrugCode, QString("900001"));
        // The name sent is put together from the item's name, its description and the supplier in
        // brackets.
        QCOMPARE(sent.DrugName, QString("FIXTUREMOL 500MG TAB (FIXTURE SUPPLY)"));
        QCOMPARE(sent.OnHand, QString("5"));
        QVERIFY(!sent.Checked);
        QTest::keyClicks(dialog.txtFind, "9");
        QVERIFY(!dialog.cmdGenerate->isEnabled());  // edited after the find
    }

    // The on hand beside the period is the stock at its end, as the stock card's balances tell it:
    // what came back after the period is not counted.
    void drugDistributionOnHandIsTheStockAtThePeriodsEnd_data() {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("onHand");
        QTest::newRow("March, before the return of 2 April") << QDate(2026, 3, 31) << "946";
        // The return was made at 10:00 on the end day itself, so the whole of that day belongs to
        // the period.
        QTest::newRow("up to the return") << QDate(2026, 4, 2) << "947";
        QTest::newRow("before the card's first line") << QDate(2026, 2, 27) << "0";
    }
    void drugDistributionOnHandIsTheStockAtThePeriodsEnd() {
        QFETCH(QDate, end);
        QFETCH(QString, onHand);
        Fixture f;
        addReportFixture(f);
        gClientCode = QStringLiteral("TEZOL");
        gDrug = new DrugService;
        gDrugList = new DrugPicker;
        QVERIFY(gDrug->InitConnection(f.db().connectionString()));
        QVERIFY(gDrugList->InitConnection(f.db().connectionString()));
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemStatus) VALUES ('AMX01', 'AMOXICILLIN', "
            "'500MG CAP', 0)");
        // The present stock is 947, so the row that expects 946 cannot be met by reading this
        // table.
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('AMX01', '20', 947), ('AMX01', '21', 40)");
        // Received 950, issued 4, returned 1, all at location 20. The transfer at location 21
        // falls within March and has a balance of 40, which must not be taken for the outlet's.
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, ItemID, LocationID, TransDate, RefNum, Quantity, Balance) VALUES "
            "('RR', 'AMX01', '20', '2026-03-01 08:00:00', 'RR-1', 950, 950), "
            "('PH', 'AMX01', '20', '2026-03-15 09:00:00', 'CS0100', 4, 946), "
            "('TI', 'AMX01', '21', '2026-03-20 09:00:00', 'TR-1', 40, 40), "
            "('PC', 'AMX01', '20', '2026-04-02 10:00:00', 'CS0100', 1, 947)");
        frmPostedDrugs dialog;
        // Early enough to lie before every end date in the data, including 27 February, so none is
        // refused as an invalid period.
        dialog.dpStart->setDate(QDate(2026, 2, 1));
        dialog.dpEnd->setDate(end);
        QTest::keyClicks(dialog.txtFind, "AMX01");
        // Return in the box does the same as pressing the find button.
        QTest::keyClick(dialog.txtFind, Qt::Key_Return);
        QTEST(dialog.lblDrugName[3]->text(), "onHand");
        QString printed;
        // The text has to be taken while the window is open. It stays empty if there was no
        // report, and then the check below fails.
        Prompt::queueDialog([&printed](QDialog* d) {
            if (ReportPtr r = static_cast<frmView*>(d)->report()) printed = r->document().text();
        });
        QTest::mouseClick(dialog.cmdGenerate, Qt::LeftButton);
        QVERIFY2(printed.contains(QStringLiteral("On hand: ") + onHand), qPrintable(printed));
        // Another end chosen after the find shows that day's stock.
        dialog.dpEnd->setDate(QDate(2026, 3, 14));
        // No new find was made: changing the date alone must refresh the figure. On 14 March the
        // issue of the 15th has not happened yet, so it is 950.
        QCOMPARE(dialog.lblDrugName[3]->text(), QString("950"));
    }

    // Alt+O runs the report with the focus still in the box just typed in: the
    // box is checked first, as leaving it would, and the report follows it.
    void employeeMedicinesByAccessKey_data() {
        // A row says what is typed, how a pick-list is answered, and what name, messages and
        // report should follow. An unknown company stops the report, while an unknown business
        // class is told to the user and the report still runs.
        QTest::addColumn<bool>("byClass");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pickList");  // what the check's pick-list is answered: "" when none opens
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("reported");  // the code the report was given; "-": no report
        // The blank before the name is part of what the box shows.
        QTest::newRow("company code") << false << "AC1"
                                      << ""
                                      << " FIXTURE COMPANY" << QStringList() << "AC1";
        QTest::newRow("company name, its one account taken") << false << "FIXTURE"
                                                             << "accepted"
                                                             << " FIXTURE COMPANY" << QStringList() << "AC1";
        QTest::newRow("unknown company") << false << "ZZ9"
                                         << "closed"
                                         << "" << QStringList() << "-";
        QTest::newRow("business class") << true << "01"
                                        << ""
                                        << "FIXTURE EMPLOYEES" << QStringList() << "01";
        // The report is still given the code as typed, although the class was not found and its
        // name stays empty.
        QTest::newRow("unknown business class") << true << "NOPE"
                                                << "closed"
                                                << "" << QStringList{"Business Class doesn't exists."} << "NOPE";
    }
    void employeeMedicinesByAccessKey() {
        QFETCH(bool, byClass);
        QFETCH(QString, typed);
        QFETCH(QString, pickList);
        QFETCH(QString, shownName);
        QFETCH(QStringList, told);
        QFETCH(QString, reported);
        Fixture f;
        addReportFixture(f);
        EmployeeReportDialog d(f);
        // The test cannot go on before the window system has made the dialog active, or the keys
        // would not reach it.
        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        if (byClass) QTest::mouseClick(d.dialog.chkBC, Qt::LeftButton);
        // Box 3 takes the class code and box 0 the company's code; the names found appear in boxes
        // 2 and 1.
        QLineEdit* box = d.dialog.txtAccount[byClass ? 3 : 0];
        box->setFocus();
        QTest::keyClicks(box, typed);
        QString listShown;
        // Queued ahead of the report's callback because the pick-list opens first. Where no list
        // is expected nothing is queued, so the first dialog to open must be the report.
        if (!pickList.isEmpty())
            Prompt::queueDialog([&](QDialog* list) {
                listShown = list->objectName();
                if (pickList == "accepted")
                    list->accept();
                else
                    list->reject();
            });
        bool reportShown = false;
        Prompt::queueDialog([&](QDialog*) { reportShown = true; });
        QTest::keyClick(box, Qt::Key_O, Qt::AltModifier);
        // For this row no report may follow. The box gets the focus back and is emptied, ready for
        // another code.
        if (reported == "-") {
            // Waits by running the event loop, as the list may not have opened yet when the key
            // press returns.
            QTRY_VERIFY(!listShown.isEmpty());
            // The focus the dialog gets back as the list closes.
            QCOMPARE(d.dialog.focusWidget(), box);
            QVERIFY(!reportShown);
            QCOMPARE(box->text(), QString());
        } else {
            QTRY_VERIFY(reportShown);
            // A list must have opened exactly in the rows that expect one.
            QCOMPARE(!listShown.isEmpty(), !pickList.isEmpty());
            // The first of the report's values is the company's account and the eighth is the
            // class code, so the one that was typed is compared.
            QCOMPARE(d.dialog.reportValues().value(byClass ? 7 : 0).toString(), reported);
        }
        QCOMPARE(d.dialog.txtAccount[byClass ? 2 : 1]->text(), shownName);
        // The prompts shown also include the dialogs, so the plain messages are picked out before
        // they are compared.
        QStringList messages;
        for (const Prompt::Shown& shown : Prompt::shown())
            if (shown.kind == "message") messages << shown.text;
        QCOMPARE(messages, told);
    }

    // Calls the dialog's checks directly instead of through the focus, and then reads the printed
    // report, first by company and then by business class.
    void employeeMedicinesByCompanyOrBusinessClass() {
        Fixture f;
        addReportFixture(f);
        f.exec("UPDATE BUILD_FILE..tbCoCompany SET BusinessClass = '01' WHERE AccountNum = 'AC1'");
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoBusinessClass (Code, Description, isMedicine) VALUES ('01', 'FIXTURE "
            "EMPLOYEES', 1)");
        gHospitalAddress = QStringLiteral("MAIN ROAD");
        gCompany = new CompanyService;
        gCompanyList = new CompanyPicker;
        QVERIFY(gCompany->InitConnection(f.db().connectionString()));
        QVERIFY(gCompanyList->InitConnection(f.db().connectionString()));
        frmEmployeeReport dialog;
        dialog.dtpBeginningDate->setDate(QDate(2026, 3, 1));
        dialog.txtAccount[0]->setText("AC1");
        QVERIFY(dialog.companyValidate());
        QCOMPARE(dialog.txtAccount[1]->text(), QString(" FIXTURE COMPANY"));
        dialog.optAll->setChecked(true);
        // In order: account, hospital address, company name, company address, first day, last day,
        // patient type and class. The type is "A" for all patients, and the company name goes
        // without the blank its box shows.
        QCOMPARE(dialog.reportValues(),
                 QVariantList({"AC1", "MAIN ROAD", "FIXTURE COMPANY", "MAIN ST", "03/01/2026", kToday, "A", ""}));
        QString text;
        // A QCOMPARE that fails in here leaves only the callback. The text then stays empty, and
        // the check after the click fails too.
        Prompt::queueDialog([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Employee Medicines"));
            text = viewerReport(d)->document().text();
        });
        QTest::mouseClick(dialog.optOptions[0], Qt::LeftButton);
        QVERIFY2(text.contains("FIXTURE COMPANY") && text.contains("FIXTUREMOL"), qPrintable(text));
        QVERIFY2(text.contains("Total: 28.00"), qPrintable(text));  // 21 + 14 issued, 7 returned

        // Switching to the class search empties and disables the company's box, so the two
        // searches cannot be mixed.
        QTest::mouseClick(dialog.chkBC, Qt::LeftButton);
        QVERIFY(dialog.txtAccount[0]->text().isEmpty() && !dialog.txtAccount[0]->isEnabled());
        dialog.txtAccount[3]->setText("01");
        dialog.businessClassValidate();
        QCOMPARE(dialog.txtAccount[2]->text(), QString("FIXTURE EMPLOYEES"));
        dialog.optInPatient->setChecked(true);
        // The company's three values are now empty and the class code fills the last place; the
        // type is "I" for in-patients.
        QCOMPARE(dialog.reportValues(), QVariantList({"", "MAIN ROAD", "", "", "03/01/2026", kToday, "I", "01"}));
        Prompt::queueDialog([&](QDialog* d) { text = viewerReport(d)->document().text(); });
        QTest::mouseClick(dialog.optOptions[0], Qt::LeftButton);
        // The out-patient belongs to the same company and is left out by the patient type alone.
        QVERIFY2(text.contains("PATIENTIN") && !text.contains("PATIENTOUT"), qPrintable(text));
        dialog.txtAccount[3]->setText("NOPE");
        Prompt::queueDialog([](QDialog*) {});  // the class pick-list, closed without a choice
        dialog.businessClassValidate();
        // The message comes after the pick-list was closed without a choice, so it is the last
        // prompt shown.
        QCOMPARE(Prompt::shown().last().text, QString("Business Class doesn't exists."));
    }
};

TABLORA_TEST(ReportDialogs)
#include "tst_ReportDialogs.moc"
