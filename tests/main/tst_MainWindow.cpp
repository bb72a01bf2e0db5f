#include "MainWindowDriver.h"
#include "app/frmLogOff.h"
#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "main/PharmaCommands.h"
#include "main/ProcessingWindows.h"
#include "main/frmPharma.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace tablora;

namespace {

void request(test::Fixture& f, const QString& id, const QString& hosp, const QString& inOut, const QString& station,
             const QString& date, int stat = 0, const QString& status = QString()) {
    f.exec(
        "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, HospNum, InOut, RevenueID, ItemID, StationID, RoomID, "
        "isStat, RequestDate, RecordStatus) VALUES (?, ?, ?, 'PH', '100001', ?, '201', ?, ?, ?)",
        {id, hosp, inOut, station, stat, date, status});
}

void seed(test::Fixture& f) {
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES ('NS2', '2ND FLOOR', 'A'), ('ICU', "
        "'ICU', 'A')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, BillingDate) VALUES "
        "('2026000101', '000458', 'DELA CRUZ', 'JUAN', NULL), ('2026000102', '000731', 'D''ANGELO', 'MARIA', NULL), "
        "('2026000107', '001533', 'VILLANUEVA', 'LIZA', '2026-12-11 15:00:00')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, LastName, FirstName, ERNum) VALUES "
        "('2026000045B', '001701', 'AQUINO', 'JOSE', 0)");
    request(f, "2026000101", "000458", "I", "NS2", "2026-12-12 07:10:00");
    request(f, "2026000101", "000458", "I", "NS2", "2026-12-12 07:11:00", 0, "P");
    request(f, "2026000102", "000731", "I", "ICU", "2026-12-12 07:00:00", 1);
    request(f, "2026000107", "001533", "I", "NS2", "2026-12-12 07:30:00", 0, " ");
    request(f, "2026000045B", "001701", "O", "ICU", "2026-12-12 08:00:00");
    f.exec("INSERT INTO tbPharmaUserSettings (EmployeeID, canProcessRequest, canUnitDose) VALUES ('1001', 1, 1)");
}

// An employee who can unlock the lock screen; 1002 has no rights row.
void unlockableBy(test::Fixture& f, const QString& employee, const QString& password) {
    f.exec(
        "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
        "VALUES (?, ?, '15', 'U', 'U')",
        {employee, PasswordCipher("E", kPasswordKey, password)});
}

// Locks with "&Log-Off" and unlocks as the employee; whileLocked looks at the window behind the lock.
void unlockAs(frmPharma& w, const QString& employee, const QString& password,
              const std::function<void()>& whileLocked = {}) {
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Prompt::queueDialog([=](QDialog* d) {
        if (whileLocked) whileLocked();
        auto* lock = qobject_cast<frmLogOff*>(d);
        lock->txtEmplNo->setText(employee);
        lock->txtPassword->setText(password);
        QTest::mouseClick(lock->Image1[0], Qt::LeftButton);
    });
    w.menuAction("mnuLogOff")->trigger();
}

struct Window {
    explicit Window(test::Fixture& f) {
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, PHCSRIdleTime) VALUES ('HOSPITAL', 300)");
        test::openMainWindow(w);
    }
    void click(const QString& key) { test::clickNode(w, key); }
    void doubleClickRow(int row) { test::doubleClickRow(w, row); }
    QStringList column(int c) const { return test::listColumn(w, c); }
    frmPharma w;
};

}  // namespace

class MainWindow : public QObject {
    Q_OBJECT
private slots:
    void loadWritesTheLoginLineAndBuildsTheTree() {
        test::Fixture f;
        seed(f);
        Window win(f);
        QCOMPARE(f.scalar("SELECT LogText FROM tbInvUserLog").toString(), QString("Login User : DELA CRUZ, JUAN"));
        QCOMPARE(win.w.node("@ICU")->parent(), win.w.node("_1.2"));
        QCOMPARE(win.w.treCategory->currentItem(), win.w.node("_1"));
        QVERIFY(!win.w.mnuPending->isEnabled());
        QCOMPARE(win.w.windowTitle(), QString("Tablora"));
        QCOMPARE(win.w.menuAction("mnuPending")->shortcut(), QKeySequence("Ctrl+P"));
        QCOMPARE(win.w.toolButton(18)->toolTip(), QString("Revoke Assessment Request"));
        // The company-medicine window is wired: its entry opens it.
        QVERIFY(win.w.menuAction("mnuCompanyMeds")->isEnabled());
        QCOMPARE(win.w.lblLocation->text(), QString("Pharmacy Main"));
    }

    void opensMaximisedWithEveryButtonAndBadgeInSight() {
        test::Fixture f;
        seed(f);
        Window win(f);
        QVERIFY(win.w.windowState() & Qt::WindowMaximized);
        win.w.setWindowState(Qt::WindowNoState);
        win.w.resize(1366, 800 - 60);
        QTest::qWait(50);
        for (auto* bar : win.w.findChildren<QToolBar*>()) {
            for (QAction* a : bar->actions()) {
                if (!a->isVisible() || a->isSeparator()) continue;
                QWidget* shown = bar->widgetForAction(a);
                QVERIFY2(shown && shown->isVisible(), qPrintable(a->toolTip()));
                QVERIFY2(bar->rect().contains(shown->geometry()), qPrintable(a->toolTip()));
            }
        }
        for (const char* badge : {"lblPendingBlue", "lblPendingBlueIn", "lblPendingBlueOut", "lblCountInReq"})
            QVERIFY2(win.w.findChild<QLabel*>(badge)->isVisible(), badge);
        QCOMPARE(win.w.toolButton(16)->toolTip(), QString("Assessment Entry - Cash"));
    }

    void theEmptyListIsSizedLikeAFilledOne() {
        test::Fixture f;
        seed(f);
        Window win(f);
        win.w.setWindowState(Qt::WindowNoState);
        win.w.resize(1366, 740);
        QTest::qWait(50);
        FlexGrid& grid = *win.w.flexMSHList;
        const int sixth = grid.width() / 6;
        QVERIFY2(qAbs(grid.columnWidth(0) - sixth) <= 1, qPrintable(QString::number(grid.columnWidth(0))));
        QCOMPARE(grid.columnWidth(2), 3 * grid.columnWidth(0));
        const int before = grid.columnWidth(2);
        win.click("_1.1");
        QCOMPARE(grid.columnWidth(2), before);
    }

    void toolbarDropDownsFollowTheirMenuEntries_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("inPatient");
        QTest::addColumn<QString>("outPatient");
        QTest::addColumn<QString>("window");  // registered for the test, "" for none
        QTest::addColumn<bool>("enabled");
        QTest::newRow("manual posting") << 4 << "mnuManualInPatient"
                                        << "mnuManualOutPatient"
                                        << "" << true;
        QTest::newRow("returns") << 7 << "mnuPostInPatient"
                                 << "mnuPostOutPatient"
                                 << "" << true;
        QTest::newRow("returns, in-patient window") << 7 << "mnuPostInPatient"
                                                    << "mnuPostOutPatient"
                                                    << "frmReturn" << true;
        QTest::newRow("posted lists") << 10 << "mnuListInPatient"
                                      << "mnuListOutPatient"
                                      << "" << true;
    }
    void toolbarDropDownsFollowTheirMenuEntries() {
        QFETCH(int, button);
        QFETCH(QString, inPatient);
        QFETCH(QString, outPatient);
        QFETCH(QString, window);
        test::Fixture f;
        seed(f);
        f.exec("UPDATE tbPharmaUserSettings SET canManualPosting = 1, canReturned = 1, canViewPostedMeds = 1");
        if (!window.isEmpty()) setProcessingWindow(window, [](const QMap<QString, QString>&) { return false; });
        Window win(f);
        if (!window.isEmpty()) setProcessingWindow(window, {});
        const QList<QAction*> entries = win.w.toolButton(button)->menu()->actions();
        const bool in = win.w.menuAction(inPatient)->isEnabled(), out = win.w.menuAction(outPatient)->isEnabled();
        QTEST(in, "enabled");
        QCOMPARE(entries.at(0)->isEnabled(), in);
        QCOMPARE(entries.at(1)->isEnabled(), out);
        QCOMPARE(win.w.toolButton(button)->isEnabled(), in || out);
    }

    void inPatientListShowsPendingPatientsWithStatMarks() {
        test::Fixture f;
        seed(f);
        Window win(f);
        win.click("_1.1");
        QCOMPARE(win.column(1), (QStringList{"2026000102", "2026000101", "2026000107"}));
        QCOMPARE(win.column(2).first(), QString("D'ANGELO, MARIA"));
        QCOMPARE(win.column(7).first(), QString("*"));
        QVERIFY(win.w.flexMSHList->item(0, 3)->font().bold());
        QVERIFY(!win.w.flexMSHList->item(1, 3)->font().bold());
        QCOMPARE(win.column(8).at(1), QString("1"));
        QVERIFY(win.w.mnuPending->isEnabled());
        win.click("@NS2");
        QCOMPARE(win.column(1), (QStringList{"2026000101", "2026000107"}));
        win.click("_2.1");
        QCOMPARE(win.column(1), QStringList{"2026000045B"});
    }

    void theHospitalNumberIsThePatientsOwnElseTheRequests() {
        test::Fixture f;
        seed(f);
        request(f, "2026000101", "000999", "I", "NS2", "2026-12-12 07:20:00");
        request(f, "2026000199", "009999", "I", "NS2", "2026-12-12 07:40:00");
        Window win(f);
        win.click("_1.1");
        // Sorted by name: the patient without a record has none and comes first.
        QCOMPARE(win.column(1), (QStringList{"2026000199", "2026000102", "2026000101", "2026000107"}));
        QCOMPARE(win.column(0), (QStringList{"009999", "000731", "000458", "001533"}));
        win.click("_2.1");
        QCOMPARE(win.column(0), QStringList{"001701"});
    }

    // The room the request window shows: the patient's record's, else the one the request came from.
    void theRoomIsThePatientsOwnElseTheRequests() {
        test::Fixture f;
        seed(f);
        f.exec("UPDATE PATIENT_DATA..tbPatient SET RoomID = '305' WHERE IDNum = '2026000101'");
        Window win(f);
        win.click("_1.1");
        QCOMPARE(win.column(1), (QStringList{"2026000102", "2026000101", "2026000107"}));
        QCOMPARE(win.column(3), (QStringList{"201", "305", "201"}));
        win.click("_2.1");
        QCOMPARE(win.column(3), QStringList{"201"});
    }

    void aNodeWithoutListShowsTheEmptyLayoutAndRoutesNothing() {
        test::Fixture f;
        seed(f);
        Window win(f);
        int opened = 0;
        setProcessingWindow("frmCommEntry", [&](const QMap<QString, QString>&) { return ++opened, false; });
        win.click("_1.1");
        win.click("_1.2");
        QCOMPARE(win.w.flexMSHList->Rows(), 2);
        QCOMPARE(win.w.flexMSHList->TextMatrix(0, 0), QString("Hospital # "));
        QVERIFY(!win.w.flexMSHList->isEnabled());
        win.w.flexMSHList_DblClick();
        QCOMPARE(opened, 0);
    }

    void doubleClickOpensTheRequestWindowAndReloadsAtOnceWhenSaved() {
        test::Fixture f;
        seed(f);
        Window win(f);
        win.click("_1.1");
        QMap<QString, QString> given;
        bool cancel = true;
        setProcessingWindow("frmCommEntry", [&](const QMap<QString, QString>& p) -> bool {
            given = p;
            f.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P' WHERE IDNum = ?",
                   {p.value("PatientID")});
            return cancel;
        });
        win.doubleClickRow(2);
        QCOMPARE(given.value("PatientID"), QString("2026000101"));
        QCOMPARE(given.value("RequestedStationID"), QString("NS2"));
        win.w.Form_Activate();
        QCOMPARE(win.w.flexMSHList->Rows(), 4);  // cancelled: not reloaded

        cancel = false;
        win.doubleClickRow(2);
        QCOMPARE(win.column(1), (QStringList{"2026000102", "2026000107"}));
        QCOMPARE(win.w.flexMSHList->Row(), 0);  // the patient served is gone: nobody else is selected
        win.w.Form_Activate();
        QCOMPARE(win.column(1), (QStringList{"2026000102", "2026000107"}));
        QCOMPARE(win.w.statusPanel(1)->text(), QString("DELA CRUZ, JUAN"));
    }

    // Another workstation serves patients while the list shows: a reload keeps the pharmacist's patient
    // selected wherever the list now puts it, and selects nobody once that patient is gone, so Enter never
    // opens a patient the pharmacist did not choose.
    void aReloadKeepsTheSelectedPatient() {
        test::Fixture f;
        f.exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES ('NS2', '2ND FLOOR', 'A')");
        f.exec("INSERT INTO tbPharmaUserSettings (EmployeeID, canProcessRequest, canUnitDose) VALUES ('1001', 1, 1)");
        f.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName) "
            "SELECT 2026000000 + i, printf('%06d', i), printf('PATIENT %04d', i), 'ANA' FROM n");
        f.exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, HospNum, InOut, RevenueID, ItemID, StationID, "
            "RoomID, isStat, RequestDate) SELECT IDNum, HospNum, 'I', 'PH', '100001', 'NS2', '201', 0, "
            "'2026-12-12 07:00:00' FROM PATIENT_DATA..tbPatient");
        Window win(f);
        QStringList opened;
        setProcessingWindow("frmCommEntry",
                            [&](const QMap<QString, QString>& p) { return opened << p.value("PatientID"), true; });
        win.click("_1.1");
        QCOMPARE(win.w.flexMSHList->Rows(), 3001);
        const QString chosen = win.w.flexMSHList->TextMatrix(2500, 1);
        win.w.flexMSHList->scrollToItem(win.w.flexMSHList->item(2499, 2));
        QTest::mouseClick(win.w.flexMSHList->viewport(), Qt::LeftButton, {},
                          win.w.flexMSHList->visualRect(win.w.flexMSHList->model()->index(2499, 2)).center());
        const QString served = win.w.flexMSHList->TextMatrix(10, 1);
        f.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P' WHERE IDNum = ?", {served});
        win.click("_1.1");
        QCOMPARE(win.w.flexMSHList->Rows(), 3000);
        QCOMPARE(win.w.flexMSHList->Row(), 2499);
        QCOMPARE(win.w.flexMSHList->TextMatrix(win.w.flexMSHList->Row(), 1), chosen);
        QTest::keyClick(win.w.flexMSHList, Qt::Key_Return);
        QCOMPARE(opened, QStringList{chosen});

        f.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P' WHERE IDNum = ?", {chosen});
        win.click("_1.1");
        QCOMPARE(win.w.flexMSHList->Rows(), 2999);
        QCOMPARE(win.w.flexMSHList->Row(), 0);
        win.w.flexMSHList->setFocus();
        QTest::keyClick(win.w.flexMSHList, Qt::Key_Return);
        win.w.flexMSHList_DblClick();
        QCOMPARE(opened, QStringList{chosen});
        // The pharmacist chooses again.
        QTest::keyClick(win.w.flexMSHList, Qt::Key_Down);
        QCOMPARE(win.w.flexMSHList->Row(), 1);
    }

    void theListFollowsTheNodeReachedWithTheArrowKeys() {
        test::Fixture f;
        seed(f);
        Window win(f);
        QStringList opened;
        setProcessingWindow("frmCommEntry",
                            [&](const QMap<QString, QString>& p) { return opened << p.value("PatientID"), false; });
        win.click("_1.1");
        QCOMPARE(win.w.flexMSHList->Rows(), 4);
        win.w.treCategory->setFocus();
        QTest::keyClick(win.w.treCategory, Qt::Key_Down);
        QCOMPARE(win.w.treCategory->currentItem(), win.w.node("_1.2"));
        QVERIFY(!win.w.flexMSHList->isEnabled());
        win.w.flexMSHList_DblClick();
        QVERIFY(opened.isEmpty());
        QTest::keyClick(win.w.treCategory, Qt::Key_Up);
        QCOMPARE(win.column(1), (QStringList{"2026000102", "2026000101", "2026000107"}));
        win.w.flexMSHList->setRow(2);
        QTest::keyClick(win.w.flexMSHList, Qt::Key_Return);
        QCOMPARE(opened, QStringList{"2026000101"});
    }

    void enterOnAClosedBillIsRefused() {
        test::Fixture f;
        seed(f);
        Window win(f);
        int opened = 0;
        setProcessingWindow("frmCommEntry", [&](const QMap<QString, QString>&) { return ++opened, false; });
        win.click("_1.1");
        win.w.flexMSHList->setFocus();
        win.w.flexMSHList->setRow(3);
        QTest::keyClick(win.w.flexMSHList, Qt::Key_Return);
        QCOMPARE(opened, 0);
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"Patient's bill has been closed.  Please verify with Billing section."});
        QCOMPARE(Prompt::shown().last().title, QString("MESSAGE"));
    }

    // 1 January 1900 is the server's empty date: the bill is open, as the charging windows read it.
    void enterOnABillDatedTheEmptyDayOpensTheRequest() {
        test::Fixture f;
        seed(f);
        f.exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '1900-01-01 00:00:00' WHERE IDNum = '2026000107'");
        Window win(f);
        QStringList opened;
        setProcessingWindow("frmCommEntry",
                            [&](const QMap<QString, QString>& p) { return opened << p.value("PatientID"), false; });
        win.click("_1.1");
        win.w.flexMSHList->setFocus();
        win.w.flexMSHList->setRow(3);
        QCOMPARE(win.column(1).value(2), QString("2026000107"));
        QTest::keyClick(win.w.flexMSHList, Qt::Key_Return);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(opened, QStringList{"2026000107"});
    }

    void aUserWithoutTheRightSeesTheListButRoutesNothing() {
        test::Fixture f;
        seed(f);
        f.exec("UPDATE tbPharmaUserSettings SET canProcessRequest = 0");
        Window win(f);
        int opened = 0;
        setProcessingWindow("frmCommEntry", [&](const QMap<QString, QString>&) { return ++opened, false; });
        win.click("_1.1");
        QCOMPARE(win.w.flexMSHList->Rows(), 4);
        QVERIFY(!win.w.mnuPending->isEnabled());
        win.doubleClickRow(1);
        QCOMPARE(opened, 0);
    }

    // Toolbar button 1 is usable exactly when its menu entry is: a request list with rows, for a user with the right.
    void processButtonFollowsTheList_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("in-patient requests") << "_1.1" << true << true;
        QTest::newRow("without the right") << "_1.1" << false << false;
        QTest::newRow("no out-patient request") << "_2.1" << true << false;
        QTest::newRow("a station's empty list") << "@ICU" << true << false;
        QTest::newRow("assessments") << "_4.2.1" << true << false;
    }
    void processButtonFollowsTheList() {
        QFETCH(QString, node);
        QFETCH(bool, right);
        QFETCH(bool, enabled);
        test::Fixture f;
        seed(f);
        f.exec("DELETE FROM STATION..tbNurseCommunicationFile WHERE InOut = 'O' OR StationID = 'ICU'");
        f.exec("UPDATE tbPharmaUserSettings SET canProcessRequest = ?", {right ? 1 : 0});
        Window win(f);
        QVERIFY(!win.w.toolButton(1)->isEnabled());
        win.click(node);
        QCOMPARE(win.w.mnuPending->isEnabled(), enabled);
        QCOMPARE(win.w.toolButton(1)->isEnabled(), enabled);
    }

    void unlockingWithoutTheRightLeavesNoWayToProcess() {
        test::Fixture f;
        seed(f);
        unlockableBy(f, "1002", "DISPENSE");
        Window win(f);
        int opened = 0;
        setProcessingWindow("frmCommEntry", [&](const QMap<QString, QString>&) { return ++opened, false; });
        win.click("_1.1");
        QVERIFY(win.w.toolButton(1)->isEnabled());
        unlockAs(win.w, "1002", "DISPENSE");
        QCOMPARE(gUserCode, QString("1002"));
        QVERIFY(!win.w.toolButton(1)->isEnabled());
        QVERIFY(!win.w.mnuPending->isEnabled());
        // The command checks the right itself, whoever calls it.
        win.w.flexMSHList->setRow(2);
        win.w.commands().tbrPharma_ButtonClick(1);
        win.w.mnuPending_Click();
        QCOMPARE(opened, 0);
    }

    void aLockedWorkstationShowsNoPatient() {
        test::Fixture f;
        seed(f);
        unlockableBy(f, "1001", "PHARMA");
        Window win(f);
        win.click("_1.1");
        QVERIFY(win.w.flexMSHList->isVisible());
        bool listShown = true, treeShown = true;
        unlockAs(win.w, "1001", "PHARMA", [&] {
            listShown = win.w.flexMSHList->isVisible();
            treeShown = win.w.treCategory->isVisible();
        });
        QCOMPARE(gUserCode, QString("1001"));
        QVERIFY(!listShown);
        QVERIFY(!treeShown);
        QVERIFY(win.w.flexMSHList->isVisible());
        QCOMPARE(win.column(1), (QStringList{"2026000102", "2026000101", "2026000107"}));
    }

    // The face of "List Posted Medicines" runs what its drop-down last ran.
    void postedListButtonRunsTheLastChoice() {
        test::Fixture f;
        seed(f);
        f.exec("UPDATE tbPharmaUserSettings SET canViewPostedMeds = 1");
        Window win(f);
        QAction* button = win.w.toolButton(10);
        QVERIFY(button->isEnabled());
        const QList<QAction*> drop = button->menu()->actions();
        const auto shownWindows = [] {
            QStringList windows;
            for (const Prompt::Shown& s : Prompt::shown())
                if (s.kind == "dialog") windows << s.text;
            Prompt::reset();
            return windows;
        };
        Prompt::reset();
        button->trigger();
        QCOMPARE(shownWindows(), QStringList{"frmListPosted"});
        drop.at(1)->trigger();
        button->trigger();
        QCOMPARE(shownWindows(), (QStringList{"frmListPostedOP", "frmListPostedOP"}));
        drop.at(0)->trigger();
        button->trigger();
        QCOMPARE(shownWindows(), (QStringList{"frmListPosted", "frmListPosted"}));
    }

    void searchFindsANameWithAnApostrophe() {
        test::Fixture f;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd 08:00:00");
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, Amount, IDNum, TransDate, RecordStatus) VALUES "
            "('PH000007', 'D''ANGELO, ROSA', 10, 'CASH', ?, ''), ('PH000008', 'LOPEZ, RICARDO', 12, 'CASH', ?, '')",
            {today, today});
        Window win(f);
        win.click("_4.2.1");
        QCOMPARE(win.w.flexMSHList->Rows(), 3);
        win.w.menuAction("mnuHelpSearch")->trigger();
        QVERIFY(win.w.pictSearch->isVisible());
        QTest::keyClicks(win.w.txtSearch, "D'ANGELO");
        QTest::keyClick(win.w.txtSearch, Qt::Key_Return);
        QCOMPARE(win.column(0), QStringList{"PH000007"});
        QCOMPARE(win.column(1), QStringList{"D'ANGELO, ROSA"});
    }

    void aKoviraSatelliteKeepsItsLocation() {
        test::Fixture f;
        gClientCode = "KOVIRA";
        f.exec("INSERT INTO tbPharmaComputerLocation (HostID, LocationID, isSatelite) VALUES ('WS-TEST', '256', 1)");
        Window win(f);
        gLocationID = "256";
        win.w.Form_Activate();
        QCOMPARE(gLocationID, QString("256"));
        QCOMPARE(win.w.lblLocation->text(), QString("Pharmacy Satelite"));
        QVERIFY(win.w.menuAction("mnuPackageRequest")->isVisible());
        QCOMPARE(win.w.menuAction("mnuDischarge")->text(), QString("Discharge List Report"));
    }

    void splitterKeepsTheCategoryPaneBetweenAQuarterAndAHalf() {
        test::Fixture f;
        Window win(f);
        win.w.resize(1200, 700);
        QTest::qWait(10);
        const int outer = win.w.frameGeometry().width();
        QTest::mousePress(win.w.imgSplitter, Qt::RightButton, {}, QPoint(2, 10));
        QVERIFY(win.w.fraSplitter->isVisible());
        QTest::mouseMove(win.w.imgSplitter, QPoint(-2000, 10));
        QTest::mouseRelease(win.w.imgSplitter, Qt::RightButton, {}, QPoint(-2000, 10));
        QVERIFY(!win.w.fraSplitter->isVisible());
        QCOMPARE(win.w.fraCategory->width(), qRound(outer / 4.0));
        QCOMPARE(win.w.imgSplitter->x(), win.w.fraCategory->width());
        QVERIFY(win.w.flexMSHList->ColWidth(4) == 0 && win.w.flexMSHList->ColWidth(2) > 0);
    }

    void theDemoShowsItsPendingRequestsAfterSignIn() {
        test::Fixture f("1002", "PASCUAL, ANGELICA R.");
        gCurrentUser->useDatabase(Database::openEmbedded(QString(), true));
        gPatient = new PatientService;
        gPatient->InitConnection(gCurrentUser->SQLConnection()->connectionString());
        frmPharma w;
        w.Form_Load();
        w.show();
        QVERIFY(Prompt::shown().isEmpty());
        QCOMPARE(w.treCategory->topLevelItem(0)->text(0), QString("Communication File"));
        w.treCategory->setCurrentItem(w.node("_1.1"));
        w.treCategory_NodeClick(w.node("_1.1"));
        QStringList ids;
        for (int r = 1; r < w.flexMSHList->Rows(); ++r) ids << w.flexMSHList->TextMatrix(r, 1);
        QCOMPARE(ids, (QStringList{"2026000102", "2026000101", "2026000104", "2026000103"}));
        QVERIFY(w.mnuPending->isEnabled());
        w.treCategory->setCurrentItem(w.node("_2.1"));
        w.treCategory_NodeClick(w.node("_2.1"));
        ids.clear();
        for (int r = 1; r < w.flexMSHList->Rows(); ++r) ids << w.flexMSHList->TextMatrix(r, 1);
        QCOMPARE(ids, (QStringList{"2026000045B", "2026000046B"}));
    }

    void theFirstActivationAsksForTheShiftOnce() {
        test::Fixture f;
        seed(f);
        Window win(f);
        gFirstShiftPrompt = true;
        Prompt::queueDialog([](QDialog* d) {
            auto* shift = static_cast<frmShift*>(d);
            shift->optSecond->setChecked(true);
            QTest::mouseClick(shift->cmdOk, Qt::LeftButton);
        });
        win.w.Form_Activate();
        QCOMPARE(int(gShift), 2);
        QVERIFY(win.w.windowTitle().startsWith("Tablora (Second Shift) v."));
        QVERIFY(!gFirstShiftPrompt);
        QVERIFY(win.w.isVisible());
        QCOMPARE(win.w.statusPanel(1)->text(), QString("DELA CRUZ, JUAN"));
        win.w.Form_Activate();
        int dialogs = 0;
        for (const Prompt::Shown& s : Prompt::shown()) dialogs += s.text == "frmShift" ? 1 : 0;
        QCOMPARE(dialogs, 1);
    }

    void leavingAtTheLockScreenClosesTheWindowWithoutAsking() {
        test::Fixture f;
        const QString folder = test::tempFolder();
        gCurrentUser->useDatabase(Database::openEmbedded(folder, false));
        Window win(f);
        QVERIFY(win.w.LogOff().isUnlocked());
        Prompt::queueDialog([&](QDialog*) {
            Prompt::queueAnswer(Prompt::Answer::Yes);
            QTest::keyClick(win.w.LogOff().txtEmplNo, Qt::Key_Escape);
        });
        Prompt::exec(&win.w.LogOff());
        QVERIFY(!win.w.LogOff().isUnlocked());
        win.w.Form_Activate();
        QVERIFY(!win.w.isVisible());
        QVERIFY(!Prompt::shownTexts().contains("Are you sure to close this program?"));
        auto files = Database::openEmbedded(folder, false);
        QCOMPARE(files
                     ->scalar("SELECT count(*) FROM tbInvUserLog WHERE LogText = CAST(? AS VARCHAR(255))",
                              {"Logout User : DELA CRUZ, JUAN"})
                     .toInt(),
                 1);
    }

    void closingAsksAndLogsTheUserOut() {
        test::Fixture f;
        const QString folder = test::tempFolder();
        gCurrentUser->useDatabase(Database::openEmbedded(folder, false));
        Window win(f);
        Prompt::queueAnswer(Prompt::Answer::No);
        QApplication::setActiveWindow(&win.w);
        win.w.treCategory->setFocus();
        QTest::keyClick(win.w.treCategory, Qt::Key_Escape);
        QCOMPARE(Prompt::shownTexts(), QStringList{"Are you sure to close this program?"});
        QVERIFY(!programEndRequested());
        Prompt::queueAnswer(Prompt::Answer::Yes);
        win.w.close();
        QVERIFY(programEndRequested());
        QVERIFY(!gCurrentUser && !gPatient);
        auto files = Database::openEmbedded(folder, false);
        QCOMPARE(files
                     ->scalar("SELECT count(*) FROM tbInvUserLog WHERE LogText = CAST(? AS VARCHAR(255))",
                              {"Logout User : DELA CRUZ, JUAN"})
                     .toInt(),
                 1);
    }
};

TABLORA_TEST(MainWindow)
#include "tst_MainWindow.moc"
