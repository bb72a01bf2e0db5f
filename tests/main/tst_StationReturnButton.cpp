/*
 * Checks which window a station's return leads to from the main window, and that the routes tried
 * stay shut without the right to post returns. Each test builds a Fixture and then a Window, which
 * stores one unposted return, the user's canReturned flag and the NoDirectReturnSupplies setting,
 * puts recorders in place of the two return windows and shows the main form. The tests click,
 * press keys or trigger the menu and then read what was recorded in opened. The last one puts the
 * real confirmation list back and follows a refused confirmation down to the stored row.
 */
#include "MainWindowDriver.h"
#include "app/mdlMain.h"
#include "main/ProcessingWindows.h"
#include "main/frmPharma.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "returns/station/frmListPharmaCommunication.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace tablora;

namespace {
struct Opened {
    QString window;
    QMap<QString, QString> properties;
};

// The recorders capture this, so a Window has to stay where it was built for as long as they can
// be called.
struct Window {
    // The pharmacist holds the right to post returns unless told otherwise.
    explicit Window(test::Fixture& f, bool postFromQueue, bool mayPostReturns = true) {
        f.exec("INSERT INTO tbPharmaUserSettings (EmployeeID, canReturned) VALUES ('1001', ?)",
               {mayPostReturns ? 1 : 0});
        // Both return windows are replaced by a recorder that notes the name and the properties
        // and shows nothing, so a test goes on without a dialog to close.
        for (const QString& name : {QStringLiteral("frmPostReturn"), QStringLiteral("frmListPharmaCommunication")})
            setProcessingWindow(name, [this, name](const QMap<QString, QString>& p) {
                opened.push_back({name, p});
                return false;
            });
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, PHCSRIdleTime) VALUES ('HOSPITAL', 300)");
        // With '1' the station button leads to the returns to post at node _7.1.1; with '0' it
        // opens frmListPharmaCommunication at once.
        f.exec("INSERT INTO STATION..tbNurseSetup (FIELD, Value) VALUES ('NoDirectReturnSupplies', ?)",
               {postFromQueue ? "1" : "0"});
        f.exec(
            "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, qtyr, "
            "isPosted, RecordStatus, StationID, TransDate) VALUES ('NCM1', 'CS1', 'I01', 'H1', '2026000201', 'PC', 5, "
            "2, "
            "0, '', 'NS1', ?)",
            {f.db().serverNow().toString("yyyy-MM-dd hh:mm:ss")});
        test::signInRow();
        gPatient = new PatientService;
        gPatient->InitConnection(gCurrentUser->SQLConnection()->connectionString());
        w = std::make_unique<frmPharma>();
        w->Form_Load();
        w->show();
    }
    void clickStationButton() { w->findChild<QToolButton*>("cmdCommunication")->click(); }
    void doubleClickFirstReturn() {
        clickStationButton();
        // A failed QCOMPARE leaves only this helper: the double click is skipped and the test is
        // marked failed, but the calling test runs on.
        QCOMPARE(w->nodeKey(w->treCategory->currentItem()), QString("_7.1.1"));
        test::doubleClickRow(*w, 1);
    }
    std::unique_ptr<frmPharma> w;
    QVector<Opened> opened;
};
}  // namespace

class StationReturnButton : public QObject {
    Q_OBJECT
private slots:
    void opensTheConfirmationListWhereStationsReturnDirectly() {
        test::Fixture f;
        Window win(f, false);
        win.clickStationButton();
        QCOMPARE(win.opened.size(), 1);
        QCOMPARE(win.opened.first().window, QString("frmListPharmaCommunication"));
    }

    void leadsToTheReturnsToPostAndARowOpensIt() {
        test::Fixture f;
        Window win(f, true);
        win.clickStationButton();
        QVERIFY(win.opened.isEmpty());
        QCOMPARE(win.w->nodeKey(win.w->treCategory->currentItem()), QString("_7.1.1"));
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 2), QString("NCM1"));
        // TextMatrix counts the header as row 0 and setCurrentCell does not, so cell row 0 here is
        // the NCM1 row read above as TextMatrix row 1.
        win.w->flexMSHList->setCurrentCell(0, 0);
        win.w->flexMSHList_DblClick();
        QCOMPARE(win.opened.size(), 1);
        QCOMPARE(win.opened.first().window, QString("frmPostReturn"));
        QCOMPARE(win.opened.first().properties.value("IDNum"), QString("2026000201"));
        QCOMPARE(win.opened.first().properties.value("CMSlip"), QString("NCM1"));
    }

    // Every way to a station's return asks the right to post returns, as the menu entry does.
    void noWayToAStationsReturnWithoutTheRightToPostReturns() {
        test::Fixture f;
        Window queue(f, true, false);
        queue.doubleClickFirstReturn();
        QTest::keyClick(queue.w->flexMSHList, Qt::Key_Return);
        QAction* confirm = queue.w->menuAction("mnuConfirmMeds");
        QVERIFY(!confirm->isEnabled());
        // Qt ignores trigger() on a disabled action, so nothing may be recorded here either.
        confirm->trigger();
        // value(0) gives an empty Opened when the list is empty, so the message can be built even
        // when nothing was recorded.
        QVERIFY2(queue.opened.isEmpty(), qPrintable(queue.opened.value(0).window));
        // The setting now holds what postFromQueue = false would have stored, so that the button's
        // direct way to the confirmation list is tried without the right as well.
        f.exec("UPDATE STATION..tbNurseSetup SET Value = '0' WHERE FIELD = 'NoDirectReturnSupplies'");
        queue.clickStationButton();
        QVERIFY2(queue.opened.isEmpty(), qPrintable(queue.opened.value(0).window));
    }

    void theRightToPostReturnsOpensEveryWay() {
        test::Fixture f;
        Window queue(f, true);
        queue.doubleClickFirstReturn();
        QVERIFY(queue.w->menuAction("mnuConfirmMeds")->isEnabled());
        queue.w->menuAction("mnuConfirmMeds")->trigger();
        // Two openings, not three: the station button clicked inside doubleClickFirstReturn only
        // selects the node, then the row and the menu entry open one window each.
        QCOMPARE(queue.opened.size(), 2);
        QCOMPARE(queue.opened.at(0).window, QString("frmPostReturn"));
        QCOMPARE(queue.opened.at(1).window, QString("frmListPharmaCommunication"));
    }

    // A supervisor takes the right away at another workstation while the list is open: its confirmation asks again.
    void aRightTakenAwayWhileTheListIsOpenStopsItsConfirmation() {
        test::Fixture f;
        Window win(f, false);
        // The slip line the station sends back from.
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, "
            "Quantity, Amount, UserID, LocationID, PostOrReturn) VALUES ('PH', 'H1', '2026000201', 'I01', "
            "'2026-12-10 09:00:00', 'PH', 'CS1', 5, 50, '1001', '20', 1)");
        // This has to follow the building of win, whose constructor registers a recorder under the
        // same name.
        setProcessingWindow("frmListPharmaCommunication", &frmListPharmaCommunication::open);
        bool listed = false;
        // The steps are queued before the menu entry is triggered, because they run while the
        // dialog is open. Checking listed afterwards makes the test fail if the dialog never came.
        Prompt::queueDialog([&](QDialog* d) {
            auto* list = qobject_cast<frmListPharmaCommunication*>(d);
            listed = list->gdList->TextMatrix(1, 3) == "NCM1";
            // The right goes after the list has opened with its row, so the refusal has to come
            // from the confirmation and not from the menu entry.
            f.exec("UPDATE tbPharmaUserSettings SET canReturned = 0 WHERE EmployeeID = '1001'");
            list->gdList->setCurrentCell(0, 0);
            Prompt::queueAnswer(Prompt::Answer::Yes);
            QTest::mouseClick(list->cmdConfirm, Qt::LeftButton);
        });
        win.w->menuAction("mnuConfirmMeds")->trigger();
        QVERIFY(listed);
        QVERIFY(Prompt::shownTexts().contains("The signed-in user has no right to this save. Nothing was saved."));
        QVERIFY(!Prompt::shownTexts().contains("Transaction successfully confirmed."));
        QCOMPARE(f.count("tbPharmaCommunication", "RecordStatus = 'C'"), 0);
    }
};

TABLORA_TEST(StationReturnButton)
#include "tst_StationReturnButton.moc"
