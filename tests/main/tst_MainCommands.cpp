#include "MainWindowDriver.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmLogOff.h"
#include "app/frmOptions.h"
#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "main/PharmaCommands.h"
#include "main/PharmaMonitors.h"
#include "main/ProcessingWindows.h"
#include "main/dialogs/PrinterSetup.h"
#include "main/frmPharma.h"
#include "platform/FlexGrid.h"
#include "platform/IdleTime.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "reports/dialogs/frmStockCard.h"
#include "reports/engine/LabelPrinter.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "shared/ScopedSettings.h"
#include "shared/frmChargeSlipCopies.h"
#include "suite/DrugPicker.h"
#include "suite/OptionsService.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/EmptyDates.h"
#include "support/Fixture.h"
#include "support/PrintServer.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace tablora;

namespace {

struct Opened {
    QString window;
    QMap<QString, QString> properties;
};

// Every window a command can reach records its opening; registered before the main window is built.
const QStringList kWindows{"frmEntry",           "frmEntryOP",
                           "frmEmployee",        "frmReturn",
                           "frmReturnOP",        "frmListPosted",
                           "frmListPostedOP",    "frmReportsRange",
                           "frmLocDateRange",    "frmReports",
                           "frmReportDateRange", "frmCashEntry",
                           "frmSISequence",      "frmUnpostedCreditAdvise",
                           "frmAuditTrail",      "frmSICancellation",
                           "frmSIRange",         "frmCardTransactions",
                           "frmBuildDiscount"};

struct Window {
    explicit Window(test::Fixture& f, const QString& site = QString()) {
        for (const QString& name : kWindows)
            setProcessingWindow(name, [this, name](const QMap<QString, QString>& p) {
                opened.push_back({name, p});
                return false;
            });
        gClientCode = site;
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, PHCSRIdleTime) VALUES ('HOSPITAL', 300)");
        w = std::make_unique<frmPharma>();
        test::openMainWindow(*w);
    }
    void select(const QString& key) {
        QTreeWidgetItem* item = w->node(key);
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        w->treCategory->setCurrentItem(item);
        w->treCategory_NodeClick(item);
    }
    void run(const QString& control) { w->menuAction(control)->trigger(); }
    std::unique_ptr<frmPharma> w;
    QVector<Opened> opened;
};

void assessment(test::Fixture& f, const QString& ref, const QString& idNum, const QString& orNumber,
                const QString& doctor) {
    const QString today = f.db().serverNow().toString("yyyy-MM-dd hh:mm:ss");
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, Quantity, Amount, userid, IDNum, Doctor, "
        "Description, "
        "UnitPrice, Discount, DiscountType, DiscountRate, VATExempt, TaxableAmount, VatAmount, ORNumber, TransDate) "
        "VALUES "
        "(?, 'SANTOS, ANA', '100001', 2, 50, 'U77', ?, ?, 'PARACETAMOL 500MG TAB', 25, 0, '', 0, 0, 44.64, 5.36, ?, "
        "?), "
        "(?, 'SANTOS, ANA', '100002', 1, 120, 'U77', ?, ?, 'AMOXICILLIN 500MG CAP', 120, 12, 'SC', 10, 1, NULL, NULL, "
        "?, ?)",
        {ref, idNum, doctor, orNumber, today, ref, idNum, doctor, orNumber, today});
}

int auditLines(test::Fixture& f, const QString& text) { return f.count("tbInvUserLog", "LogText = ?", {text}); }

}  // namespace

class MainCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }
    void cleanup() { setPrintSink({}); }

    void dropDownChoicesAreRememberedPerButton() {
        test::Fixture f;
        test::allRights(f);
        Window win(f);
        win.w->toolButton(8)->trigger();
        win.w->toolButton(8)->menu()->actions()[1]->trigger();
        win.w->toolButton(8)->trigger();
        win.w->toolButton(10)->trigger();
        win.w->toolButton(7)->menu()->actions()[1]->trigger();
        win.w->toolButton(7)->trigger();
        QStringList got;
        for (const Opened& o : win.opened)
            got << o.window + ":" + o.properties.value("ReturnOrAdjustment") + o.properties.value("IDNum");
        QCOMPARE(got, (QStringList{"frmReturn:2", "frmReturnOP:2", "frmReturnOP:2", "frmListPosted:", "frmReturnOP:1",
                                   "frmReturnOP:1"}));
        QCOMPARE(int(win.w->commands().CorrectionChoice), 2);
        QCOMPARE(int(win.w->commands().PostedListChoice), 1);
        QVERIFY(win.opened[3].properties.contains("IDNum"));
    }

    void menuCommandsOpenTheirWindows_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("dispenserSwitch");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("properties");
        QTest::newRow("manual in-patient") << "" << false << "mnuManualInPatient"
                                           << "frmEntry"
                                           << "";
        QTest::newRow("correction out") << "" << false << "mnuAdjustmentOutPatient"
                                        << "frmReturnOP"
                                        << "ReturnOrAdjustment=2";
        QTest::newRow("cash sales")
            << "" << false << "mnuDIRCashSales"
            << "frmReportsRange"
            << "ReportType=8|chkShift.Enabled=True|chkSummary.Visible=True|fraDispenser.Visible=False";
        QTest::newRow("cash sales by dispenser")
            << "" << true << "mnuDIRCashSales"
            << "frmReportsRange"
            << "ReportType=8|chkShift.Enabled=True|chkSummary.Visible=True|fraDispenser.Visible=True";
        QTest::newRow("consumption BOLVY")
            << "BOLVY" << false << "mnuConsReport"
            << "frmLocDateRange"
            << "FrameLoc.Visible=False|chkClassification.Visible=True|frameClassification.Visible=True|ReportType=91";
        QTest::newRow("consumption elsewhere") << "TEZOL" << false << "mnuConsReport"
                                               << "frmReportsRange"
                                               << "ReportType=22";
        QTest::newRow("fast moving T7QX")
            << "T7QX" << false << "mnuFastSummary"
            << "frmLocDateRange"
            << "Caption=Fast Moving Drugs|Label1.Visible=False|cbLocation.Visible=False|ReportType=83";
        QTest::newRow("slow moving ZOB")
            << "ZOB" << false << "mnuNotFastSummary"
            << "frmLocDateRange"
            << "Caption=Slow Moving Drugs|Label1.Visible=False|cbLocation.Visible=False|ReportType=89";
        QTest::newRow("slow moving elsewhere") << "" << false << "mnuNotFastSummary"
                                               << "frmLocDateRange"
                                               << "ReportType=85";
        QTest::newRow("tabulated") << "ZOB" << false << "mnuTabDetailed"
                                   << "frmReportsRange"
                                   << "Frame1.Visible=False|ReportType=92|chkShift.Enabled=True|chkShift.Visible=False";
        QTest::newRow("assessment") << "" << false << "mnuAssessment"
                                    << "frmCashEntry"
                                    << "isTransNote=False";
        QTest::newRow("sales invoice cancellation") << "" << false << "mnuSICancellation"
                                                    << "frmSICancellation"
                                                    << "";
        QTest::newRow("sales invoice range") << "" << false << "mnuDIRCashSalesSIRange"
                                             << "frmSIRange"
                                             << "";
        QTest::newRow("card transactions") << "" << false << "mnuCardTransactions"
                                           << "frmCardTransactions"
                                           << "";
        QTest::newRow("discount rates") << "" << false << "mnuDiscountType"
                                        << "frmBuildDiscount"
                                        << "";
    }
    void menuCommandsOpenTheirWindows() {
        QFETCH(QString, site);
        QFETCH(bool, dispenserSwitch);
        QFETCH(QString, control);
        QFETCH(QString, window);
        QFETCH(QString, properties);
        test::Fixture f;
        test::allRights(f);
        // The sales-invoice range report is shown in stand-alone cash mode only.
        if (control == "mnuDIRCashSalesSIRange") {
            f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1)");
            LoadSwitches();
        }
        Window win(f, site);
        PharmaSwitches().setEnableDailyIncomeCashSalesByDispenser(dispenserSwitch);
        // The assessment entry is hidden in the menu bar: the toolbar runs it.
        QAction* entry = control == "mnuAssessment" ? win.w->toolButton(16) : win.w->menuAction(control);
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QCOMPARE(win.opened.size(), 1);
        QCOMPARE(win.opened[0].window, window);
        QMap<QString, QString> expected;
        for (const QString& p : properties.split('|', Qt::SkipEmptyParts))
            expected.insert(p.section('=', 0, 0), p.section('=', 1));
        QCOMPARE(win.opened[0].properties, expected);
    }

    void commandsOfAbsentWindowsStayDisabled() {
        test::Fixture f;
        test::allRights(f);
        Window win(f);
        QVERIFY(!win.w->menuAction("mnuSurcharge")->isEnabled());
        // The report dialogs and reports are all there.
        for (const char* name : {"mnuPDEA", "mnuUnitDoseList", "mnuPHICList", "mnuAdmissionList", "mnuCensusStation"})
            QVERIFY2(win.w->menuAction(name)->isEnabled(), name);
        QVERIFY(win.w->toolButton(16)->isEnabled());
        win.w->toolButton(3)->trigger();
        QVERIFY(win.opened.isEmpty());
    }

    // The Admission List stays open on its own; every other request, and a slip previewed with switch 16,
    // shows and prints its own report.
    void eachReportRequestShowsItsOwnReport() {
        test::Fixture f;
        test::allRights(f);
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('16', 1)");
        Window win(f);
        win.run("mnuAdmissionList");
        frmView& list = frmView::modelessInstance();
        QVERIFY(list.isVisible());
        QCOMPARE(list.windowTitle(), QString("Admission List Report"));
        QString shown;
        Prompt::queueDialog([&](QDialog* d) { shown = d->windowTitle(); });
        win.run("mnuUnitDoseList");
        QCOMPARE(shown, QString("Unit Dose Report"));
        ReportPtr slip;
        ChargeSlipFields fields;
        fields.refNum = "C1";
        SetChargeSlipReport(slip, "ChargeSlip.rpt", fields);
        QVector<Report*> printed;
        setPrintSink([&](Report& r) { printed << &r; });
        Prompt::queueDialog([&](QDialog* d) {
            auto* view = static_cast<frmView*>(d);
            QCOMPARE(view->report(), slip);
            QTest::mouseClick(view->cmdPrint, Qt::LeftButton);
        });
        PrintSlipWithPreview(slip, 2);
        setPrintSink({});
        QCOMPARE(printed, QVector<Report*>{slip.get()});
        QCOMPARE(list.windowTitle(), QString("Admission List Report"));
        win.run("mnuPHICList");
        QCOMPARE(list.windowTitle(), QString("PHIC List of Available Medicines"));
        list.reject();
    }

    // At WEKARO the status panel names the server's role to everyone but user "8"; elsewhere the server.
    void statusPanelNamesTheServer_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        QTest::newRow("test server") << "WEKARO"
                                     << "1001"
                                     << "10.1.1.5"
                                     << "TEST SERVER";
        QTest::newRow("live server") << "WEKARO"
                                     << "1001"
                                     << "10.1.1.9"
                                     << "LIVE SERVER";
        QTest::newRow("unlisted server") << "WEKARO"
                                         << "1001"
                                         << "/srv/pharmacy"
                                         << "SERVER";
        QTest::newRow("user 8") << "WEKARO"
                                << "8"
                                << "/srv/pharmacy"
                                << "/srv/pharmacy";
        QTest::newRow("other site") << "ZOB"
                                    << "1001"
                                    << "10.1.1.5"
                                    << "10.1.1.5";
    }
    void statusPanelNamesTheServer() {
        QFETCH(QString, site);
        QFETCH(QString, user);
        QFETCH(QString, server);
        test::ScopedSettings settings;
        SaveSetting("Tablora", "Connection", "TestServer", "10.1.1.5");
        SaveSetting("Tablora", "Connection", "LiveServer", "10.1.1.9");
        test::Fixture f(user);
        test::allRights(f, user);
        gCurrentUser->ServerName = server;
        Window win(f, site);
        QTEST(win.w->statusPanel(2)->text(), "shown");
    }

    void reprintCreditAdvise_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("opened");
        QTest::newRow("default") << "OR" << 1;
        QTest::newRow("cancelled") << "" << 0;
    }
    void reprintCreditAdvise() {
        QFETCH(QString, typed);
        test::Fixture f;
        test::allRights(f);
        Window win(f);
        Prompt::queueInput(typed);
        win.run("mnuCashReprint");
        QVERIFY(!Prompt::shown().isEmpty());
        QCOMPARE(Prompt::shown().last().text, QString("Receipt Number"));
        QCOMPARE(Prompt::shown().last().title, QString("Reprint Credit Advise"));
        QTEST(int(win.opened.size()), "opened");
        if (!win.opened.isEmpty()) QCOMPARE(win.opened[0].properties.value("ORNumber"), QString("OR"));
    }

    void rightsOnTheControls_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("row");  // values of the nine rights and the two site columns, "-" for no row
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("incomeMenus");
        QTest::newRow("no row") << ""
                                << "-" << false << false << true;
        QTest::newRow("all false") << ""
                                   << "0,0,0,0,0,0,0,0,0,0,0" << false << false << true;
        QTest::newRow("all true") << ""
                                  << "1,1,1,1,1,1,1,1,1,1,1" << true << true << true;
        QTest::newRow("null rights") << ""
                                     << "NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL" << false << false
                                     << true;
        QTest::newRow("TEZOL income 1") << "TEZOL"
                                        << "1,1,1,1,1,1,1,1,1,1,0" << true << true << true;
        QTest::newRow("TEZOL income 0") << "TEZOL"
                                        << "1,1,1,1,1,1,1,1,1,0,0" << true << true << false;
        QTest::newRow("TEZOL income null") << "TEZOL"
                                           << "1,1,1,1,1,1,1,1,1,NULL,0" << true << true << false;
    }
    void rightsOnTheControls() {
        QFETCH(QString, site);
        QFETCH(QString, row);
        test::Fixture f;
        if (row != "-")
            f.exec(
                "INSERT INTO tbPharmaUserSettings (EmployeeID, canProcessRequest, canUnitDose, canManualPosting, "
                "canReturned, "
                "canCorrection, canViewPostedMeds, canDrugInquiry, canVerification, canViewReport, "
                "canViewIncomeReport, "
                "canViewListofCorectedReports) VALUES ('1001', " +
                row + ")");
        gCompanyMarkup = true;  // a hidden entry reads disabled
        Window win(f, site);
        QTEST(win.w->menu("mnuManualPosting")->menuAction()->isEnabled(), "manual");
        QTEST(win.w->toolButton(4)->isEnabled(), "manual");
        QTEST(win.w->toolButton(5)->isEnabled(), "manual");
        QTEST(win.w->menu("mnuReport")->menuAction()->isEnabled(), "reports");
        QTEST(win.w->toolButton(8)->isEnabled(), "manual");
        // A menu entry and its toolbar button follow one right.
        QTEST(win.w->menuAction("mnuEmployeesMeds")->isEnabled(), "manual");
        QTEST(win.w->menuAction("mnuCompany")->isEnabled(), "manual");
        QTEST(win.w->menuAction("mnuDrugsInquiry")->isEnabled(), "manual");
        QTEST(win.w->toolButton(11)->isEnabled(), "manual");
        QTEST(win.w->menu("mnuDailyIncome")->menuAction()->isVisible(), "incomeMenus");
        QTEST(win.w->menu("mnuMonthlyCash")->menuAction()->isVisible(), "incomeMenus");
        QCOMPARE(gCanProcessRequest, row.startsWith("1"));
    }

    void userSettingsReloadsTheRights_data() {
        QTest::addColumn<QString>("rightCode2");
        QTest::addColumn<bool>("shown");
        QTest::newRow("supervisor") << "S" << true;
        QTest::newRow("refused") << "U" << false;
    }
    void userSettingsReloadsTheRights() {
        QFETCH(QString, rightCode2);
        QFETCH(bool, shown);
        test::Fixture f;
        test::allRights(f);
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES ('1001', ?, '15', 'A', ?)",
            {PasswordCipher("E", kPasswordKey, "pharma"), rightCode2});
        gCurrentUser->PasswordDeptCode = "15";
        QVERIFY(gCurrentUser->signIn("1001", "pharma", nullptr));
        Window win(f);
        QVERIFY(win.w->toolButton(10)->isEnabled());
        bool editorShown = false;
        Prompt::queueDialog([&](QDialog* d) {
            editorShown = d->objectName() == "frmUserSetting";
            f.exec("UPDATE tbPharmaUserSettings SET canViewPostedMeds = 0 WHERE EmployeeID = '1001'");
        });
        win.run("mnuUserSetting");
        QCOMPARE(editorShown, shown);
        QCOMPARE(win.w->toolButton(10)->isEnabled(), !shown);
        if (!shown) Prompt::reset();
    }

    // User Settings and Audit Trail Logs open for a supervisor only: for anyone else they are disabled.
    void supervisorCommands_data() {
        QTest::addColumn<QString>("rightCode2");
        QTest::addColumn<bool>("supervisor");
        QTest::newRow("supervisor") << "S" << true;
        QTest::newRow("pharmacist") << "U" << false;
    }
    void supervisorCommands() {
        QFETCH(QString, rightCode2);
        QFETCH(bool, supervisor);
        test::Fixture f;
        test::allRights(f);
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES ('1001', ?, '15', 'A', ?)",
            {PasswordCipher("E", kPasswordKey, "pharma"), rightCode2});
        gCurrentUser->PasswordDeptCode = "15";
        QVERIFY(gCurrentUser->signIn("1001", "pharma", nullptr));
        Window win(f);
        QCOMPARE(win.w->menuAction("mnuUserSetting")->isEnabled(), supervisor);
        QCOMPARE(win.w->menuAction("mnuAuditTrail")->isEnabled(), supervisor);
        win.run("mnuAuditTrail");
        QCOMPARE(win.opened.size(), supervisor ? 1 : 0);
        if (supervisor) QCOMPARE(win.opened[0].window, QString("frmAuditTrail"));
    }

    void drugsInquiryShowsTheLocationsDrugs_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("menu") << true << false;
        QTest::newRow("F5") << true << true;
        QTest::newRow("F5 without the right") << false << true;
    }
    void drugsInquiryShowsTheLocationsDrugs() {
        QFETCH(bool, right);
        QFETCH(bool, byKey);
        test::Fixture f;
        test::allRights(f);
        f.exec("UPDATE tbPharmaUserSettings SET canDrugInquiry = ?", {right ? 1 : 0});
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('100001', 'BIOGESIC', "
            "'500MG FILM-COATED TABLET IN BLISTER PACKS OF TEN'), ('100002', 'AMOXIL', '500MG CAP')");
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('100001', '20', 10), ('100002', '21', 5)");
        gDrugList = new DrugPicker;
        f.connect({gDrugList});
        Window win(f);
        QCOMPARE(win.w->toolButton(11)->isEnabled(), right);
        QStringList listed;
        Prompt::queueDialog([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        });
        if (byKey) {
            QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
            QTest::keyClick(win.w.get(), Qt::Key_F5);
        } else {
            win.w->toolButton(11)->trigger();
        }
        // The drugs stocked at the pharmacy's own location, with their stock there.
        QCOMPARE(listed, right ? QStringList{"100001  BIOGESIC  500MG FILM-COATED TABLET IN BLISTER PACKS OF TEN  10"}
                               : QStringList());
        Prompt::reset();
    }

    void stockCardComesForwardWithItsItem() {
        test::Fixture f;
        test::allRights(f);
        Window win(f, "ZOB");
        QVERIFY(win.w->menuAction("mnuStockCard")->isVisible());
        const auto openCards = [] {
            QList<frmStockCard*> cards;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* card = qobject_cast<frmStockCard*>(w); card && card->isVisible()) cards << card;
            return cards;
        };
        win.run("mnuStockCard");
        QCOMPARE(openCards().size(), 1);
        frmStockCard* card = openCards().first();
        card->txtProdCode->setText("100001");
        card->showMinimized();
        win.run("mnuStockCard");
        QCOMPARE(openCards(), QList<frmStockCard*>{card});
        QCOMPARE(card->txtProdCode->text(), QString("100001"));
        QVERIFY(!card->isMinimized());
        card->close();
    }

    void logOffSetsTheIncomeSummary_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("visible");
        QTest::newRow("capital S") << "A"
                                   << "S" << true;
        QTest::newRow("small s") << "a"
                                 << "s" << false;
    }
    void logOffSetsTheIncomeSummary() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        test::Fixture f;
        test::allRights(f);
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES ('1002', ?, '15', ?, ?)",
            {PasswordCipher("E", kPasswordKey, "DISPENSE"), first, second});
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, Position) "
            "VALUES ('1002', 'PASCUAL', 'ANGELICA', 'PHARMACIST')");
        gCurrentUser->PasswordDeptCode = "15";
        Window win(f);
        QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
        bool unlockedAtShowing = true;
        Prompt::queueDialog([&](QDialog* d) {
            auto* lock = qobject_cast<frmLogOff*>(d);
            unlockedAtShowing = lock->isUnlocked();
            lock->txtEmplNo->setText("1002");
            lock->txtPassword->setText("DISPENSE");
            QTest::mouseClick(lock->Image1[0], Qt::LeftButton);
        });
        win.w->toolButton(12)->trigger();
        QVERIFY(!unlockedAtShowing);
        QCOMPARE(gUserCode, QString("1002"));
        QTEST(win.w->menuAction("mnuIncomeSummary")->isVisible(), "visible");
    }

    void unlockingAsAnotherEmployeeAppliesTheirRights() {
        test::Fixture f;
        test::allRights(f);
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES "
            "('1001', ?, '15', 'A', 'S'), ('1002', ?, '15', 'U', 'U')",
            {PasswordCipher("E", kPasswordKey, "PHARMA"), PasswordCipher("E", kPasswordKey, "DISPENSE")});
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, Position) "
            "VALUES ('1002', 'PASCUAL', 'ANGELICA', 'PHARMACIST')");
        gCurrentUser->PasswordDeptCode = "15";
        QVERIFY(gCurrentUser->signIn("1001", "PHARMA", nullptr));
        Window win(f);
        QVERIFY(win.w->toolButton(4)->isEnabled() && gCanProcessRequest && gCanUnitDose);
        QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
        Prompt::queueDialog([](QDialog* d) {
            auto* lock = qobject_cast<frmLogOff*>(d);
            lock->txtEmplNo->setText("1002");
            lock->txtPassword->setText("DISPENSE");
            QTest::mouseClick(lock->Image1[0], Qt::LeftButton);
        });
        win.run("mnuLogOff");
        QCOMPARE(gUserCode, QString("1002"));
        // The pharmacist has no rights row: nothing of the supervisor's stays enabled.
        QVERIFY(!win.w->menu("mnuManualPosting")->menuAction()->isEnabled());
        QVERIFY(!win.w->menu("mnuReport")->menuAction()->isEnabled());
        for (int button : {4, 5, 7, 8, 10, 11})
            QVERIFY2(!win.w->toolButton(button)->isEnabled(), qPrintable(QString::number(button)));
        QVERIFY(!gCanProcessRequest && !gCanUnitDose);
        QCOMPARE(gCurrentUser->EmployeeCode, QString("1002"));
        bool editorShown = false;
        Prompt::queueDialog([&](QDialog*) { editorShown = true; });
        win.run("mnuUserSetting");
        QVERIFY(!editorShown);
        Prompt::reset();
    }

    // Whoever unlocks, after the idle lock or a Log-Off, gets their own menus: the income summary by their
    // right codes, the site's income menus by their row (as at start-up when they have none).
    void menusFollowWhoeverUnlocks_data() {
        QTest::addColumn<bool>("idle");
        QTest::newRow("idle lock") << true;
        QTest::newRow("log-off") << false;
    }
    void menusFollowWhoeverUnlocks() {
        QFETCH(bool, idle);
        test::Fixture f;
        test::allRights(f);
        f.exec("UPDATE tbPharmaUserSettings SET canViewIncomeReport = 0");
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES ('1001', ?, '15', 'A', 'S'), ('1002', ?, '15', 'U', 'U')",
            {PasswordCipher("E", kPasswordKey, "PHARMA"), PasswordCipher("E", kPasswordKey, "DISPENSE")});
        gCurrentUser->PasswordDeptCode = "15";
        QVERIFY(gCurrentUser->signIn("1001", "PHARMA", nullptr));
        Window win(f, "TEZOL");
        QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
        QVERIFY(!win.w->menu("mnuDailyIncome")->menuAction()->isVisible());
        const auto unlockAs = [&](const QString& number, const QString& password) {
            Prompt::queueDialog([=](QDialog* d) {
                auto* lock = qobject_cast<frmLogOff*>(d);
                lock->txtEmplNo->setText(number);
                lock->txtPassword->setText(password);
                QTest::mouseClick(lock->Image1[0], Qt::LeftButton);
            });
            if (!idle) return win.run("mnuLogOff");
            const qint64 idleFor = qint64(win.w->monitors().IdleLimit() + 5) * 1000;
            setIdleSource([idleFor] { return idleFor; });
            win.w->monitors().TimerAutoLock_Timer();
            setIdleSource({});
        };
        unlockAs("1002", "DISPENSE");
        QCOMPARE(gUserCode, QString("1002"));
        QVERIFY(!win.w->menuAction("mnuIncomeSummary")->isVisible());
        QVERIFY(win.w->menu("mnuDailyIncome")->menuAction()->isVisible());
        unlockAs("1001", "PHARMA");
        QCOMPARE(gUserCode, QString("1001"));
        QVERIFY(win.w->menuAction("mnuIncomeSummary")->isVisible());
        QVERIFY(!win.w->menu("mnuDailyIncome")->menuAction()->isVisible());
    }

    void automaticDispensingNeedsTheRight_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("with the right") << true;
        QTest::newRow("without") << false;
    }
    void automaticDispensingNeedsTheRight() {
        QFETCH(bool, right);
        test::Fixture f;
        test::allRights(f);
        f.exec("UPDATE tbPharmaUserSettings SET canUnitDose = ?", {right ? 1 : 0});
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName) VALUES ('2026000101', '000458', "
            "'DELA CRUZ', 'JUAN')");
        f.exec(
            "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, StationID, RecordStatus) VALUES ('2026000101', "
            "'100001', 'NS2', NULL)");
        Window win(f, "TEZOL");
        win.select("_3.1");
        QCOMPARE(win.w->flexMSHList->Rows(), 2);
        QCOMPARE(win.w->menuAction("mnuAutoDispense")->isEnabled(), right);
    }

    // The server's empty date, as billing writes it, and the stations' texts of none: each patient is
    // still admitted and waits under Unit-Dose > All and under the station; a discharged one does not.
    void theUnitDoseQueueListsEveryFormOfNoDischarge() {
        test::Fixture f;
        test::allRights(f);
        f.exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES ('NS2', '2ND FLOOR', 'A')");
        QList<std::pair<QString, QVariant>> discharges;
        QStringList admitted;
        for (const QVariant& none : test::storedEmptyDates()) {
            discharges.append({QString::number(2026000101 + discharges.size()), none});
            admitted << discharges.last().first;
        }
        discharges.append({QString::number(2026000101 + discharges.size()), "2026-12-11 16:30:00"});
        for (const auto& [id, discharged] : discharges) {
            f.exec(
                "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, DCRDate) VALUES (?, ?, "
                "'PATIENT', ?, ?)",
                {id, id.right(6), id.right(3), discharged});
            f.exec(
                "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, StationID, RecordStatus) VALUES (?, '100001', "
                "'NS2', NULL)",
                {id});
        }
        Window win(f, "HOQ");
        for (const char* node : {"_3.1", "*NS2"}) {
            win.select(node);
            QCOMPARE(test::listColumn(*win.w, 1), admitted);
        }
    }

    void changeShiftSetsTheCaption() {
        test::Fixture f;
        test::allRights(f);
        Window win(f);
        f.exec(
            "INSERT INTO tbShiftDesc (FirstShift, SecondShift, ThirdShift, FirstHr, FirstMin, SecondHr, SecondMin, "
            "ThirdHr, "
            "ThirdMin) VALUES ('MORNING', 'AFTERNOON', 'NIGHT', 7, 0, 15, 0, 23, 0)");
        gShift = 1;
        gFirstShiftPrompt = false;
        gShiftChanged = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* shift = qobject_cast<frmShift*>(d);
            shift->optThird->setChecked(true);
            Prompt::queueAnswer(Prompt::Answer::Yes);
            QTest::mouseClick(shift->cmdOk, Qt::LeftButton);
        });
        win.run("mnuChangeShift");
        QVERIFY(win.w->windowTitle().startsWith("Tablora (Third Shift) v."));
        QVERIFY(gShiftChanged);
    }

    void optionDialogs() {
        test::Fixture f;
        test::allRights(f);
        gClientCode = "ZOB";
        Window win(f, "ZOB");
        bool fromMain = false;
        Prompt::queueDialog([&](QDialog* d) { fromMain = qobject_cast<frmChargeSlipCopies*>(d)->fromMain; });
        win.run("mnuChargeSlip");
        QVERIFY(fromMain);
        QString barcode;
        Prompt::queueDialog([&](QDialog* d) { barcode = d->objectName(); });
        win.run("mnuBarcodeSettings");
        QCOMPARE(barcode, QString("frmBarcodeSettings"));
        f.exec("INSERT INTO tbPharmaOptions (CommunicationTimer, SeniorCitizenDiscount) VALUES (5, 20)");
        gOptions = new OptionsService;
        QVERIFY(gOptions->InitConnection(f.db().connectionString()));
        win.run("mnuOptions");
        auto* options = win.w->findChild<frmOptions*>();
        QVERIFY(options && options->isVisible());
        options->close();
    }

    // Printer Setup lists the print server's queues, the system's default as the one in use, and what
    // prints next goes to the queue picked.
    void printerSetupChoosesTheCurrentPrinter() {
        test::Fixture f;
        test::allRights(f);
        Window win(f);
        test::PrintServer server({{"Front_Desk", true}, {"Pharmacy_Laser"}});
        QString title, inUse;
        QStringList listed;
        Prompt::queueDialog([&](QDialog* d) {
            auto* setup = qobject_cast<PrinterSetup*>(d);
            QCOMPARE(setup->findChild<QLabel*>()->buddy(), setup->cboPrinter);  // "&Name:" shows its access key
            QVERIFY(setup->lblServer->isHidden());
            title = setup->windowTitle();
            inUse = setup->cboPrinter->currentText();
            for (int i = 0; i < setup->cboPrinter->count(); ++i) listed << setup->cboPrinter->itemText(i);
            setup->cboPrinter->setCurrentIndex(listed.indexOf("Pharmacy_Laser"));
            QTest::mouseClick(setup->cmdOK, Qt::LeftButton);
        });
        win.run("mnuPrinterSetup");
        QCOMPARE(title, QString("Printer Setup"));
        QCOMPARE(listed, QStringList({"Front_Desk", "Pharmacy_Laser"}));
        QCOMPARE(inUse, QString("Front_Desk"));
        LabelPrinter& printer = LabelPrinter::current();
        QCOMPARE(printer.DeviceName(), QString("Pharmacy_Laser"));
        QVERIFY(printer.Print("TEST") && printer.EndDoc());
        const QList<test::PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().queue, QString("Pharmacy_Laser"));
    }

    // Printer Setup with a print server it cannot read (out of reach, or silent while the setup opens) or
    // that has no printer says so in its words, shows the printer chosen before and keeps it; the main
    // window's timers run while it waits.
    void printerSetupTellsWhatItCouldNotRead_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("told");
        QTest::newRow("out of reach") << "stopped"
                                      << "The print server cannot be reached, so no printer can be chosen now.";
        QTest::newRow("silent") << "frozen"
                                << "The print server does not answer, so no printer can be chosen now.";
        QTest::newRow("no printer") << "empty"
                                    << "No printer is installed.";
    }
    void printerSetupTellsWhatItCouldNotRead() {
        QFETCH(QString, server);
        QFETCH(QString, told);
        test::Fixture f;
        test::allRights(f);
        Window win(f);
        {
            const test::PrintServer before({{"Front_Desk", true}, {"Pharmacy_Laser"}});
            QVERIFY(LabelPrinter::current().selectPrinter("Pharmacy_Laser"));
        }
        const test::ShortPrintServerWaits waits;
        test::PrintServer now(server == "empty" ? QList<test::PrintServer::Queue>{}
                                                : QList<test::PrintServer::Queue>{{"Front_Desk", true}});
        if (server == "stopped") now.stop();
        if (server == "frozen") now.freeze();
        QString note, inUse;
        QStringList listed;
        bool noteShown = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* setup = qobject_cast<PrinterSetup*>(d);
            note = setup->lblServer->text();
            noteShown = !setup->lblServer->isHidden();
            inUse = setup->cboPrinter->currentText();
            for (int i = 0; i < setup->cboPrinter->count(); ++i) listed << setup->cboPrinter->itemText(i);
            QTest::mouseClick(setup->cmdOK, Qt::LeftButton);
        });
        const test::WindowTimer timer;
        win.run("mnuPrinterSetup");
        if (server == "frozen") QVERIFY(timer.fired);
        QCOMPARE(note, told + " The printer chosen before, Pharmacy_Laser, stays chosen.");
        QVERIFY(noteShown);
        QCOMPARE(listed, QStringList{"Pharmacy_Laser"});
        QCOMPARE(inUse, QString("Pharmacy_Laser"));
        QCOMPARE(LabelPrinter::current().DeviceName(), QString("Pharmacy_Laser"));
    }

    // A printer picked in Printer Setup is read again from the print server as OK chooses it: one the
    // server no longer lists, or cannot confirm, is told and not chosen, and the setup stays open with the
    // printer chosen before still chosen.
    void printerSetupChoosesOnlyAPrinterTheServerConfirms_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("told");
        QTest::newRow("queue removed") << "removed"
                                       << "The printer Pharmacy_Laser is no longer installed, so it was not chosen.";
        QTest::newRow("silent") << "frozen"
                                << "The print server does not answer, so the printer Pharmacy_Laser was not chosen.";
    }
    void printerSetupChoosesOnlyAPrinterTheServerConfirms() {
        QFETCH(QString, server);
        QFETCH(QString, told);
        test::Fixture f;
        test::allRights(f);
        Window win(f);
        const test::ShortPrintServerWaits waits;
        test::PrintServer printers({{"Front_Desk", true}, {"Pharmacy_Laser"}});
        QVERIFY(LabelPrinter::current().selectPrinter("Front_Desk"));
        bool accepted = true;
        Prompt::queueDialog([&](QDialog* d) {
            auto* setup = qobject_cast<PrinterSetup*>(d);
            setup->cboPrinter->setCurrentIndex(setup->cboPrinter->findText("Pharmacy_Laser"));
            if (server == "removed")
                printers.removeQueue("Pharmacy_Laser");
            else
                printers.freeze();
            QTest::mouseClick(setup->cmdOK, Qt::LeftButton);
            accepted = setup->result() == QDialog::Accepted;
            printers.thaw();
            QTest::mouseClick(setup->cmdCancel, Qt::LeftButton);
        });
        win.run("mnuPrinterSetup");
        QVERIFY(!accepted);
        QCOMPARE(test::shownMessages(), QStringList{told + " The printer chosen before, Front_Desk, stays chosen."});
        QCOMPARE(LabelPrinter::current().DeviceName(), QString("Front_Desk"));
    }

    void reprintFillsTheBufferAndPrintsOnce_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("orNumber");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("printInPreview");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<int>("printed");
        // Who assessed it and the patient, as the first print named them.
        QTest::addColumn<QString>("assessedBy");
        QTest::addColumn<QString>("patientNo");
        QTest::newRow("unpaid walk-in") << "_4.2.1"
                                        << ""
                                        << "" << false << false << "AssessSlip.rpt" << 1
                                        << "Assessed by: LIM, ROSA  PHARMACIST"
                                        << "Patient No.: CASH";
        QTest::newRow("paid in-patient") << "_4.1.1"
                                         << "OR5501"
                                         << "2026000101" << false << false << "AssessSlipInPatient.rpt" << 1
                                         << "Assessed by: LIM, ROSA"
                                         << "Patient No.: 2026000101";
        QTest::newRow("preview printed") << "_4.2.1"
                                         << ""
                                         << "" << true << true << "AssessSlip.rpt" << 1
                                         << "Assessed by: LIM, ROSA  PHARMACIST"
                                         << "Patient No.: CASH";
        QTest::newRow("preview closed") << "_4.2.1"
                                        << ""
                                        << "" << true << false << "AssessSlip.rpt" << 1
                                        << "Assessed by: LIM, ROSA  PHARMACIST"
                                        << "Patient No.: CASH";
    }
    void reprintFillsTheBufferAndPrintsOnce() {
        QFETCH(QString, node);
        QFETCH(QString, orNumber);
        QFETCH(QString, idNum);
        QFETCH(bool, preview);
        QFETCH(bool, printInPreview);
        test::Fixture f;
        test::allRights(f);
        gHospitalName = "ST. JUDE HOSPITAL";
        assessment(f, "PH000123", idNum, orNumber, "DR. REYES");
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, Position) "
            "VALUES ('U77', 'LIM', 'ROSA', 'PHARMACIST')");
        gUserPosition = "CASHIER";
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('16', ?)", {preview ? 1 : 0});
        // The stored amounts are the gross.
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('17', 1)");
        Window win(f);
        QStringList printed;
        QString printedText;
        setPrintSink([&](Report& r) {
            printed << QFileInfo(r.path()).fileName();
            printedText = r.document().text();
        });
        win.select(node);
        QCOMPARE(win.w->flexMSHList->Rows(), 2);
        win.w->flexMSHList->setRow(1);
        if (preview)
            Prompt::queueDialog([&](QDialog* d) {
                if (printInPreview) QTest::mouseClick(static_cast<frmView*>(d)->cmdPrint, Qt::LeftButton);
            });
        win.run("mnuReprintAssess");
        QTEST(int(printed.size()), "printed");
        QTEST(printed.value(0), "slip");
        QCOMPARE(f.count("tbPharmaChargePrint", "UserID = 'U77' AND Idnum = 'CASH' AND RefNum = 'PH000123'"), 2);
        QCOMPARE(f.scalar("SELECT TaxableAmount FROM tbPharmaChargePrint WHERE ItemID = '100002'").toDouble(), 120.0);
        QCOMPARE(f.scalar("SELECT DiscountPercentage FROM tbPharmaChargePrint WHERE ItemID = '100002'").toDouble(),
                 10.0);
        QCOMPARE(f.scalar("SELECT IsVATExempt FROM tbPharmaChargePrint WHERE ItemID = '100002'").toInt(), 1);
        QVERIFY(printedText.contains("DR. REYES"));
        QVERIFY(printedText.contains("SANTOS, ANA"));
        QVERIFY(printedText.contains("AMOXICILLIN"));
        // 170.00 gross less the 12.00 discount and the 5.36 VAT that senior-citizen pricing drops.
        QVERIFY2(printedText.contains("AMOUNT DUE  152.64"), qPrintable(printedText));
        QFETCH(QString, assessedBy);
        QFETCH(QString, patientNo);
        const auto lineOf = [&printedText](const QString& start) {
            for (const QString& line : printedText.split(u'\n'))
                if (line.trimmed().startsWith(start)) return line.trimmed();
            return QString();
        };
        QCOMPARE(lineOf("Assessed by:"), assessedBy);
        QCOMPARE(lineOf("Patient No.:").left(patientNo.size() + 1).trimmed(), patientNo);
        QCOMPARE(auditLines(f, "Reprint Assessment under Patient : SANTOS, ANA | Reference# : PH000123"), 1);
    }

    void reprintAmountDueIsWhatTheCustomerPays_data() {
        QTest::addColumn<int>("grossSwitch");
        QTest::addColumn<QString>("due");
        QTest::newRow("stored amounts are net") << 0 << "AMOUNT DUE  170.00";
        QTest::newRow("stored amounts are gross") << 1 << "AMOUNT DUE  152.64";
    }

    void reprintAmountDueIsWhatTheCustomerPays() {
        QFETCH(int, grossSwitch);
        test::Fixture f;
        test::allRights(f);
        assessment(f, "PH000126", "", "", "DR. REYES");
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('17', ?)", {grossSwitch});
        Window win(f);
        QString printedText;
        setPrintSink([&](Report& r) { printedText = r.document().text(); });
        win.select("_4.2.1");
        win.w->flexMSHList->setRow(1);
        win.run("mnuReprintAssess");
        QFETCH(QString, due);
        QVERIFY2(printedText.contains(due), qPrintable(printedText));
        setPrintSink({});
    }

    void reprintWithoutLinesSaysSo() {
        test::Fixture f;
        test::allRights(f);
        assessment(f, "PH000124", "", "", "DR. REYES");
        Window win(f);
        int printed = 0;
        setPrintSink([&](Report&) { ++printed; });
        win.select("_4.2.1");
        win.w->flexMSHList->setRow(1);
        f.exec("DELETE FROM BILLING..tbCashAssessment");
        win.run("mnuReprintAssess");
        QCOMPARE(printed, 0);
        QVERIFY(!Prompt::shown().isEmpty());
        QCOMPARE(Prompt::shown().last().text, QString("Assessment # PH000124 has no lines to reprint."));
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Reprint%'"), 0);
    }

    void revokeFromTheToolbar_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("logged");
        QTest::addColumn<QString>("told");
        QTest::newRow("yes") << true << ""
                             << "R" << 1 << "Request has been revoked.";
        QTest::newRow("no") << false << ""
                            << "" << 0 << "Are you sure to revoke this request?\r\n\r\nAssessment No.: PH000125";
        QTest::newRow("paid meanwhile") << true << "UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR1'"
                                        << "" << 0
                                        << "Assessment # PH000125 was not revoked: it was paid meanwhile (O.R. # OR1).";
        QTest::newRow("revoked at another workstation")
            << true << "UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R'"
            << "R" << 0 << "Assessment # PH000125 was not revoked: it was revoked at another workstation.";
        // One line was paid meanwhile: the pharmacist reads what went and what stays paid.
        QTest::newRow("one line paid meanwhile")
            << true << "UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR7' WHERE ItemID = '100001'"
            << "R" << 1
            << "Assessment # PH000125 was revoked except its paid lines.\r\n\r\nRevoked: AMOXICILLIN 500MG "
               "CAP\r\nStill paid: PARACETAMOL 500MG TAB (O.R. # OR7)";
    }
    void revokeFromTheToolbar() {
        QFETCH(bool, yes);
        QFETCH(QString, meanwhile);
        test::Fixture f;
        test::allRights(f);
        assessment(f, "PH000125", "", "", "DR. REYES");
        Window win(f);
        win.select("_4.1.1");
        QVERIFY(!win.w->toolButton(18)->isEnabled());
        win.select("_4.2.1");
        QVERIFY(win.w->toolButton(18)->isEnabled());
        win.w->flexMSHList->setRow(1);
        if (!meanwhile.isEmpty()) f.exec(meanwhile);
        Prompt::queueAnswer(yes ? Prompt::Answer::Yes : Prompt::Answer::No);
        win.w->toolButton(18)->trigger();
        QVERIFY(!Prompt::shown().isEmpty());
        QCOMPARE(Prompt::shown().first().text,
                 QString("Are you sure to revoke this request?\r\n\r\nAssessment No.: PH000125"));
        QTEST(f.scalar("SELECT ifnull(max(RecordStatus), '') FROM BILLING..tbCashAssessment").toString(), "status");
        QTEST(auditLines(f, "Revoked Assessment. AssessSlip# : PH000125"), "logged");
        QTEST(Prompt::shown().last().text, "told");
        // The list is reloaded: a revoked or paid assessment leaves the unpaid list.
        QCOMPARE(win.w->flexMSHList->isEnabled(), !yes);
        QCOMPARE(win.w->toolButton(18)->isEnabled(), !yes);
    }

    void aRevokedAssessmentIsNotReprinted() {
        test::Fixture f;
        test::allRights(f);
        assessment(f, "PH000127", "", "", "DR. REYES");
        Window win(f);
        int printed = 0;
        setPrintSink([&](Report&) { ++printed; });
        win.select("_4.2.1");
        win.w->flexMSHList->setRow(1);
        f.exec("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R'");
        win.run("mnuReprintAssess");
        setPrintSink({});
        QCOMPARE(printed, 0);
        QVERIFY(!Prompt::shown().isEmpty());
        QCOMPARE(Prompt::shown().last().text, QString("Assessment # PH000127 has no lines to reprint."));
        QCOMPARE(f.count("tbPharmaChargePrint", "RefNum = 'PH000127'"), 0);
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Reprint%'"), 0);
    }

    void automaticDispensingChecksTheBillFirst_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString who = "DELA CRUZ, JUAN ( with Admission # 2026000101 ) ";
        QTest::newRow("cash basis") << "cash" << who + "is for cash basis only. Please verify with the billing section."
                                    << "WARNING";
        QTest::newRow("discharge notice")
            << "notice" << who + " is with discharge notice. Please verify with the billing section."
            << "WARNING";
        QTest::newRow("cleared") << "cleared" << who + " is already cleared. Please verify with the billing section."
                                 << "MESSAGE";
        QTest::newRow("open bill") << "open"
                                   << ""
                                   << "";
    }

    void automaticDispensingChecksTheBillFirst() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        test::Fixture f;
        test::allRights(f);
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName) VALUES ('2026000101', '000458', "
            "'DELA CRUZ', 'JUAN')");
        f.exec(
            "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, StationID, RecordStatus) VALUES ('2026000101', "
            "'100001', 'NS2', '')");
        if (setup == "cash")
            f.exec("INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge) VALUES ('2026000101', 0)");
        if (setup == "notice")
            f.exec("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID) VALUES ('2026000101', 'PH')");
        if (setup == "cleared")
            f.exec(
                "INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge, ClearanceDate) VALUES ('2026000101', 1, "
                "'2026-12-12')");
        Window win(f, "TEZOL");
        setProcessingWindow("frmUDEntry", [&win](const QMap<QString, QString>& p) {
            win.opened.push_back({"frmUDEntry", p});
            return false;
        });
        win.select("_3.1");
        win.w->flexMSHList->setRow(1);
        Prompt::reset();
        win.w->flexMSHList_DblClick();
        if (message.isEmpty()) {
            QCOMPARE(Prompt::shownTexts(), QStringList());
            QCOMPARE(win.opened.size(), 1);
            QCOMPARE(win.opened.first().window, QString("frmUDEntry"));
            QCOMPARE(win.opened.first().properties.value("PatientID"), QString("2026000101"));
            return;
        }
        QVERIFY(win.opened.isEmpty());
        QCOMPARE(Prompt::shownTexts(), QStringList{message});
        QTEST(Prompt::shown().last().title, "title");
        QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::Critical);
    }

    void deleteKeySwitchesTheRxMarkOnUnitDoseLists() {
        test::Fixture f;
        test::allRights(f);
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName) VALUES ('2026000101', '000458', "
            "'DELA CRUZ', 'JUAN')");
        f.exec(
            "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, StationID, RecordStatus) VALUES ('2026000101', "
            "'100001', 'NS2', NULL)");
        Window win(f, "TEZOL");
        win.select("_3.1");
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 3), QString("DELA CRUZ, JUAN"));
        win.w->flexMSHList->setRow(1);
        QTest::keyClick(win.w->flexMSHList, Qt::Key_Delete);
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 3), QString("(RX)-DELA CRUZ, JUAN"));
        QCOMPARE(f.scalar("SELECT RxOn FROM tbPharmaRxMark WHERE IDNum = '2026000101'").toInt(), 1);
        win.run("mnuRxOn");
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 3), QString("(RX)-DELA CRUZ, JUAN"));
        QTest::keyClick(win.w->flexMSHList, Qt::Key_Delete);
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 3), QString("DELA CRUZ, JUAN"));
        QCOMPARE(f.scalar("SELECT RxOn FROM tbPharmaRxMark WHERE IDNum = '2026000101'").toInt(), 0);
        win.select("_3.1");
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 3), QString("DELA CRUZ, JUAN"));
        // A ward-request list is not marked.
        f.exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, HospNum, InOut, RevenueID, ItemID, StationID, "
            "RoomID, isStat, "
            "RequestDate) VALUES ('2026000101', '000458', 'I', 'PH', '100001', 'NS2', '201', 0, '2026-12-12 "
            "07:10:00')");
        win.select("_1.1");
        win.w->flexMSHList->setRow(1);
        const QString before = win.w->flexMSHList->TextMatrix(1, 3);
        QTest::keyClick(win.w->flexMSHList, Qt::Key_Delete);
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 3), before);
        QCOMPARE(f.scalar("SELECT RxOn FROM tbPharmaRxMark WHERE IDNum = '2026000101'").toInt(), 0);
        // Nor does the command itself mark one.
        win.run("mnuRxOn");
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 3), before);
        QCOMPARE(f.scalar("SELECT RxOn FROM tbPharmaRxMark WHERE IDNum = '2026000101'").toInt(), 0);
    }

    void rxMarkRefusesAnAdmissionNumberTooLong() {
        test::Fixture f;
        test::allRights(f);
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName) VALUES ('2026000101-A', "
            "'000458', "
            "'DELA CRUZ', 'JUAN')");
        f.exec(
            "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, StationID, RecordStatus) VALUES ('2026000101-A', "
            "'100001', 'NS2', NULL)");
        Window win(f, "TEZOL");
        win.select("_3.1");
        win.w->flexMSHList->setRow(1);
        Prompt::reset();
        QTest::keyClick(win.w->flexMSHList, Qt::Key_Delete);
        QCOMPARE(
            Prompt::shownTexts(),
            QStringList{"The admission number 2026000101-A is longer than 10 characters: its Rx mark cannot be set."});
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 3), QString("DELA CRUZ, JUAN"));
        QCOMPARE(f.count("tbPharmaRxMark"), 0);
        QVERIFY(win.w->isVisible());
    }
};

TABLORA_TEST(MainCommands)
#include "tst_MainCommands.moc"
