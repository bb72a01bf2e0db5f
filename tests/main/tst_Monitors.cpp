/*
 * Drives the pharmacy window's alert badges, animated assistants, idle lock, discharge clearance
 * and package requests against a seeded database. Window tests seed rows through the fixture,
 * build Window, which loads the form, then call timer slots directly instead of waiting for ticks
 * and read back labels, timer states and colours. Dialogs are scripted ahead: callbacks given to
 * Prompt::queueDialog run as the dialogs open, in the order queued, so they must be queued before
 * the call that opens them. Site code and feature flags are globals, so Window's destructor resets
 * them. The last tests exercise Assistant without the pharmacy window.
 */
#include "app/mdlMain.h"
#include "main/AlertColours.h"
#include "main/Assistant.h"
#include "main/PharmaMonitors.h"
#include "main/dialogs/frmClearPatient.h"
#include "main/dialogs/frmDischargeNotice.h"
#include "main/dialogs/frmRequestVantel.h"
#include "main/frmPharma.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/IdleTime.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "reports/engine/frmView.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/EmptyDates.h"
#include "support/Fixture.h"
#include "support/Guards.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace tablora;

namespace {

// One announcement speaks exactly these lines in this order. Their number matters too: the test
// that hides Peedy still expects two spoken lines afterwards.
const QStringList kPeedyLines{"Hi i'm Peedy. You have pending requests!", "To process requests, double click me!"};
const QStringList kMerlinLines{"You have a discharge notice!", "Double Click on the wizard."};

// Adds one row per call, so calling twice with the same id gives one admission two requests. Left
// out, status is a null string and the row counts as pending; "P" takes it out of the counts.
void request(test::Fixture& f, const QString& id, const QString& inOut, const QString& status = QString()) {
    f.exec(
        "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, HospNum, InOut, RevenueID, ItemID, StationID, RoomID, "
        "RequestDate, RecordStatus) VALUES (?, '000458', ?, 'PH', '100001', 'NS2', '201', '2026-12-12 07:10:00', ?)",
        {id, inOut, status});
}

// Admissions differ just in id and last name. The hospital number, given names and room are fixed,
// and the discharge list shows them as "DELA CRUZ, JUAN SANTOS".
void patient(test::Fixture& f, const QString& id, const QString& last) {
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, MiddleName, RoomID, AdmDate) "
        "VALUES (?, '000458', ?, 'JUAN', 'SANTOS', '201', '2026-12-01 09:30:00')",
        {id, last});
}

// ClearDate is not named here, so it stays null and the notice is open. NoticeDate is what the
// list later shows as "12/12/2026 6:30:00 AM"; OrderedDate is null.
void notice(test::Fixture& f, const QString& id) {
    f.exec(
        "INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID, NoticeDate, OrderedDate, DischargeNurse, "
        "Remarks) "
        "VALUES (?, 'PH', '2026-12-12 06:30:00', NULL, 'BERNARDO, JOY P.', 'MAY GO HOME')",
        {id});
}

// A package request waiting on 12 December 2026, the clock's day, with package requests on.
void onePackageRequest(test::Fixture& f, const QString& slip) {
    gPackageRequest = true;
    // The clock's day and RequestDate below must stay the same day. The look-up test also expects
    // exactly this day among the values sent to the server.
    f.db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0)); });
    f.exec(
        "INSERT INTO tbPharmaPackageRequest (ChargeSlip, HospNum, IDNum, ItemID, Quantity, Amount, RequestDate) "
        "VALUES (?, '000458', '2026000101', '100001', 1, 50, '2026-12-12 08:00:00')",
        {slip});
}

// The form member is constructed before the constructor body runs, but it loads only at Form_Load,
// the body's last step. Rows and flags the load should see must therefore be in place before a
// Window is declared; changes made afterwards reach the form when a test calls a timer slot or
// opens a dialog.
struct Window {
    explicit Window(test::Fixture& f, const QString& site = QString(), const QVariant& idle = 300) {
        gClientCode = site;
        // The idle limit is read from this row, so a null passed as idle tests the fallback value,
        // while the default of 300 keeps the lock away from tests that do not concern it.
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, PHCSRIdleTime) VALUES ('HOSPITAL', ?)", {idle});
        f.exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES ('NS2', '2ND FLOOR', 'A')");
        f.exec("INSERT INTO tbPharmaUserSettings (EmployeeID, canProcessRequest, canUnitDose) VALUES ('1001', 1, 1)");
        gPatient = new PatientService;
        // gCurrentUser is dereferenced without a check, so a user must be logged in before this
        // point. The service gets the same connection string as that user's own connection.
        gPatient->InitConnection(gCurrentUser->SQLConnection()->connectionString());
        w.Form_Load();
    }
    // Runs before the form member is destroyed. The two flags are switched on by tests, not by the
    // constructor, and would otherwise carry over into the next test, as would the site code and
    // an idle source installed by idleLimit.
    ~Window() {
        gSeparateER = false;
        gPackageRequest = false;
        gClientCode.clear();
        setIdleSource({});
    }
    QLabel* label(const char* name) const { return w.monitors().alertLabel(QString::fromLatin1(name)); }
    // Asks isHidden rather than isVisible because most tests never show the main window: a child
    // of an unshown window is not visible, yet isHidden still tells whether it was hidden itself.
    // The name must match an existing widget, since the result of findChild is used unchecked.
    bool shown(const char* name) const { return !w.findChild<QWidget*>(QString::fromLatin1(name))->isHidden(); }
    bool on(const char* timer) const { return w.monitors().timer(QString::fromLatin1(timer))->isActive(); }
    frmPharma w;
};

// Both kind and text must match, so a message box whose text happens to equal a form's name does
// not count. The answer covers the whole record, not just the last entry.
bool dialogShown(const QString& name) {
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == QLatin1String("dialog") && s.text == name) return true;
    return false;
}

// Finds the row by its admission number in column 2, then presses Select. Without a match the
// button is still clicked, on whatever selection the list already had. Tests use it both for
// notices that are accepted and for one that is refused.
void selectNotice(frmDischargeNotice* d, const QString& admission) {
    for (int i = 0; i < d->lvwRequest->topLevelItemCount(); ++i)
        if (d->lvwRequest->topLevelItem(i)->text(2) == admission) {
            d->lvwRequest->setCurrentItem(d->lvwRequest->topLevelItem(i));
            d->lvwRequest->topLevelItem(i)->setSelected(true);
        }
    QTest::mouseClick(d->cmdSelect, Qt::LeftButton);
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies rows to the slot of the
// same name, which then runs once per row.
class Monitors : public QObject {
    Q_OBJECT
private slots:
    void alertColourCycle_data() {
        QTest::addColumn<uint>("from");
        QTest::addColumn<uint>("to");
        // The casts matter: Qt Test requires the streamed type to equal the column's declared
        // type, here uint.
        QTest::newRow("dark red starts the cycle") << uint(alerts::kDarkRed) << uint(alerts::kPaleRed);
        QTest::newRow("pale red") << uint(alerts::kPaleRed) << uint(alerts::kLightRed);
        QTest::newRow("maroon") << uint(alerts::kMaroon) << uint(alerts::kDarkRed);
        // A colour that is not part of the cycle comes back unchanged, so a badge resting in navy
        // does not start to blink.
        QTest::newRow("outside the cycle") << uint(alerts::kNavy) << uint(alerts::kNavy);
    }
    void alertColourCycle() {
        QFETCH(uint, from);
        QFETCH(uint, to);
        QCOMPARE(alerts::nextAlertColour(from), to);
    }

    void pulseAndIdleRounding() {
        QCOMPARE(alerts::communicationPulse(0), 12648447u);
        QCOMPARE(alerts::communicationPulse(5), 16448u);
        // Step 12 gives the same colour as step 0, so the pulse repeats and a step counter may run
        // on past the end of the sequence.
        QCOMPARE(alerts::communicationPulse(12), alerts::communicationPulse(0));
        // Rounds to the nearest second: 59499 ms gives 59 and 59500 ms gives 60. The lock test
        // further down depends on this half-second boundary.
        QCOMPARE(alerts::idleSeconds(59499), qint64(59));
        QCOMPARE(alerts::idleSeconds(59500), qint64(60));
    }

    // Three pending rows belong to two admissions, and the fourth row is already marked "P". The
    // badge must show 2, which proves that it counts admissions rather than requests and leaves
    // processed ones out.
    void inPatientHitAlertsWithTheCountUntilANodeClick() {
        test::Fixture f;
        request(f, "2026000101", "I");
        request(f, "2026000101", "I");
        request(f, "2026000102", "I");
        request(f, "2026000103", "I", "P");
        Window win(f);
        // Loading shows the box but leaves the count empty; the number appears after the first
        // detection tick.
        QVERIFY(win.shown("Picture4") && win.label("lblCountInReq")->text().isEmpty());
        win.w.monitors().timerDetect_Timer();
        QVERIFY(win.shown("lblPendingBlackIn") && !win.shown("lblPendingBlueIn"));
        QCOMPARE(win.label("lblCountInReq")->text(), QString("2"));
        // A hit stops the polling timer and starts timerB. Polling does not resume by itself: the
        // node click at the end of this test is what turns the badge off and swaps the timers
        // back.
        QVERIFY(!win.on("timerDetect") && win.on("timerB"));
        // Nothing out-patient: quiet, the count box hidden.
        win.w.monitors().TimerOut_Timer();
        QVERIFY(!win.shown("lblPendingBlackOut") && win.shown("lblPendingBlueOut") && !win.shown("Picture5"));
        // Two steps in this order: the tick advances the shared alert colour, then copyAlertColour
        // paints it on the badge. Swapped, the label would get the colour from before the tick.
        win.w.monitors().TimerColor_Timer();
        win.w.monitors().copyAlertColour("lblPendingBlackIn");
        QCOMPARE(win.label("lblPendingBlackIn")->property("BackColor").toUInt(), alerts::kPaleRed);
        win.w.treCategory_NodeClick(win.w.node("_1"));
        QVERIFY(!win.shown("lblPendingBlackIn") && win.on("timerDetect") && !win.on("timerB"));
    }

    // An emergency case is an out-patient request ("O") whose admission has an ERNum in
    // tbOutPatient. Marking the request processed must bring back the blue badge and hide the
    // count.
    void emergencyRoomBadgeReturnsToQuietWhenNothingWaits() {
        test::Fixture f;
        gSeparateER = true;
        f.exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, LastName, FirstName, ERNum) VALUES ('ER-77', "
            "'001', 'CRUZ', 'ANA', 1)");
        request(f, "ER-77", "O");
        Window win(f);
        win.w.monitors().TimerER_Timer();
        QVERIFY(win.shown("lblPendingBlackER") && win.shown("lblCountOutReqER"));
        QCOMPARE(win.label("lblCountOutReqER")->text(), QString("1"));
        f.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P'");
        win.w.monitors().TimerER_Timer();
        QVERIFY(!win.shown("lblPendingBlackER") && win.shown("lblPendingBlueER") && !win.shown("lblCountOutReqER"));
        // A fresh pending request is added after the flag goes off, so the negative answer comes
        // from the flag and not from an empty table.
        gSeparateER = false;
        request(f, "ER-77", "O");
        QVERIFY(!win.w.monitors().CheckPendingRequest3("PH"));
    }

    // Guards the layout of the count boxes: a number such as 1234 must fit in its label without
    // being cut off.
    void theCountsShowFourDigitsWhole() {
        test::Fixture f;
        gSeparateER = true;
        // Produces the numbers 1 to 1234. Each becomes its own admission, A0001 to A1234 and E0001
        // to E1234, because repeated ids would be counted once and the badge would stay below four
        // digits.
        const QString upTo1234 = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) ";
        f.exec(upTo1234 +
               "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, InOut, RevenueID, ItemID, RequestDate) "
               "SELECT printf('A%04d', i), 'I', 'PH', '100001', '2026-12-12 07:10:00' FROM n");
        f.exec(upTo1234 +
               "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, InOut, RevenueID, ItemID, RequestDate) "
               "SELECT printf('E%04d', i), 'O', 'PH', '100001', '2026-12-12 07:10:00' FROM n");
        // Gives the E admissions an ERNum, so the same 1234 requests feed both the out-patient and
        // the emergency badge.
        f.exec(upTo1234 +
               "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, ERNum) SELECT printf('E%04d', i), i, i FROM n");
        Window win(f);
        // Label widths mean something only once the window has been laid out, so it is shown at a
        // fixed size and the test waits until it is exposed.
        win.w.resize(1366, 800);
        win.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win.w));
        win.w.monitors().timerDetect_Timer();
        win.w.monitors().TimerOut_Timer();
        win.w.monitors().TimerER_Timer();
        // Lets the layout react to the new texts and to the badges that just appeared, before
        // their widths are measured.
        QCoreApplication::processEvents();
        for (const char* name : {"lblCountInReq", "lblCountOutReq", "lblCountOutReqER"}) {
            const QLabel* count = win.label(name);
            QCOMPARE(count->text(), QString("1234"));
            QVERIFY2(count->isVisible(), name);
            // Compares the text's width in the label's own font with the room inside its frame and
            // margins. On failure the message gives both figures in pixels.
            const int needed = count->fontMetrics().horizontalAdvance(count->text());
            QVERIFY2(
                count->contentsRect().width() >= needed,
                qPrintable(
                    QStringLiteral("%1: %2 of %3 pixels").arg(name).arg(count->contentsRect().width()).arg(needed)));
        }
    }

    void aFailedCheckLeavesTheBadgeAsItWas() {
        test::Fixture f;
        request(f, "2026000101", "I");
        Window win(f);
        win.w.monitors().timerDetect_Timer();
        // Clears the badge and restarts polling, so the failing tick below starts from a quiet
        // badge with timerDetect running.
        win.w.treCategory_NodeClick(win.w.node("_2"));
        // Without its table the next check fails in the database. The timer slot has to absorb
        // that: badge unchanged, polling still on, program not asked to end.
        f.exec("DROP TABLE STATION.tbNurseCommunicationFile");
        win.w.monitors().timerDetect_Timer();
        QVERIFY(!win.shown("lblPendingBlackIn") && win.on("timerDetect"));
        QVERIFY(!programEndRequested());
        try {
            // Called directly, the same check throws instead. The error must name the method as
            // its source, and its description must end with the method and line number, so
            // renumbering inside CheckPendingRequest changes this expectation.
            win.w.monitors().CheckPendingRequest("PH");
            QFAIL("the check passed its error on");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QString("prjTablora.frmPharma.CheckPendingRequest"));
            QVERIFY(e.description().endsWith("in prjTablora.frmPharma.CheckPendingRequest at line 100"));
        }
    }

    // Unlike timerDetect, tmrPeedyNotice keeps running after a hit, because a later tick must
    // notice that the requests are gone and hide Peedy. The same tick also fills the out-patient
    // count.
    void peedyAnnouncesPendingRequestsAndHidesWhenDone() {
        test::Fixture f;
        request(f, "2026000045B", "O");
        Window win(f);
        // Empties the spoken record so that the comparison below sees just what this tick says.
        win.w.monitors().agtPeedy->clearSpoken();
        win.w.monitors().tmrPeedyNotice_Timer();
        QCOMPARE(win.w.monitors().agtPeedy->spoken(), kPeedyLines);
        QVERIFY(!win.w.monitors().agtPeedy->isHidden() && win.on("tmrPeedy") && win.on("tmrPeedyNotice"));
        QCOMPARE(win.label("lblCountOutReq")->text(), QString("1"));
        f.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P'");
        win.w.monitors().tmrPeedyNotice_Timer();
        QVERIFY(win.w.monitors().agtPeedy->isHidden() && !win.on("tmrPeedy"));
        // Still the two lines from the first tick: hiding adds no speech.
        QCOMPARE(win.w.monitors().agtPeedy->spoken().size(), 2);
    }

    // A request is pending here, which would normally make Peedy speak, so the silence is the work
    // of the switch.
    void switch14SilencesPeedy() {
        test::Fixture f;
        request(f, "2026000101", "I");
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('14', 1)");
        Window win(f);
        win.w.monitors().agtPeedy->clearSpoken();
        win.w.monitors().tmrPeedyNotice_Timer();
        QVERIFY(win.w.monitors().agtPeedy->spoken().isEmpty());
        QVERIFY(win.w.monitors().agtPeedy->isHidden());
    }

    // Requests wait on both sides, and the in-patient branch wins. The double click selects
    // "_1.1", expands its parent, fills the list with the in-patient admission and repeats the
    // announcement.
    void peedyDoubleClickOpensTheInPatientBranch() {
        test::Fixture f;
        request(f, "2026000101", "I");
        request(f, "2026000045B", "O");
        Window win(f);
        win.w.monitors().agtPeedy->clearSpoken();
        win.w.monitors().agtPeedy_DblClick();
        QCOMPARE(win.w.nodeKey(win.w.treCategory->currentItem()), QString("_1.1"));
        QVERIFY(win.w.node("_1")->isExpanded());
        QCOMPARE(win.w.flexMSHList->TextMatrix(1, 1), QString("2026000101"));
        QCOMPARE(win.w.monitors().agtPeedy->spoken(), kPeedyLines);
    }

    void merlinAnnouncesDischargeNotices() {
        test::Fixture f;
        patient(f, "2026000106", "REYES");
        notice(f, "2026000106");
        Window win(f);
        win.w.monitors().Agent1->clearSpoken();
        win.w.monitors().tmrNotice_Timer();
        QCOMPARE(win.w.monitors().Agent1->spoken(), kMerlinLines);
        QVERIFY(!win.w.monitors().Agent1->isHidden() && win.on("tmrMerlin") && win.on("tmrNotice"));
        // The check is made per admission: true for the one with a notice, false for a number that
        // has none.
        QVERIFY(win.w.monitors().WarningNotice("2026000106"));
        QVERIFY(!win.w.monitors().WarningNotice("2026000999"));
    }

    void idleLimit_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("limit");
        // With no stored time the limit falls back to 59 seconds; a stored value is used as it is,
        // in seconds.
        QTest::newRow("null") << QVariant() << 59;
        QTest::newRow("half an hour") << QVariant(1800) << 1800;
    }
    void idleLimit() {
        QFETCH(QVariant, stored);
        QFETCH(int, limit);
        test::Fixture f;
        Window win(f, QString(), stored);
        QCOMPARE(win.w.monitors().IdleLimit(), limit);
        QVERIFY(win.on("TimerAutoLock"));
        // The lock comes when the rounded idle time exceeds the limit, not when it reaches it.
        // With limit 59, 59400 ms rounds to 59 and nothing happens, while 59600 ms rounds to 60
        // and frmLogOff opens. The lambda copies limit, so it holds no reference to a local.
        setIdleSource([limit] { return qint64(limit) * 1000 + 400; });
        win.w.monitors().TimerAutoLock_Timer();
        QVERIFY(!dialogShown("frmLogOff"));
        QCOMPARE(win.w.findChild<QLabel*>("Label2")->text(), QString::number(limit));
        setIdleSource([limit] { return qint64(limit) * 1000 + 600; });
        win.w.monitors().TimerAutoLock_Timer();
        QVERIFY(dialogShown("frmLogOff"));
    }

    // With no idle source installed, the idle time counts from the last input seen by the program.
    // The 60 ms wait passes the 50 ms mark, so the second key press is shown to set the time back.
    void programInputRestartsTheIdleTime() {
        setIdleSource({});
        QWidget box;
        box.show();
        watchProgramInput();
        QTest::keyClick(&box, Qt::Key_A);
        QTest::qWait(60);
        QVERIFY(desktopIdleMilliseconds() >= 50);
        QTest::keyClick(&box, Qt::Key_A);
        QVERIFY(desktopIdleMilliseconds() < 50);
    }

    // The hospital row still holds a limit of 300 seconds; the site code alone keeps the lock
    // timer from starting.
    void bolvyNeverLocks() {
        test::Fixture f;
        Window win(f, "BOLVY");
        QVERIFY(!win.on("TimerAutoLock"));
    }

    void aPatientWithPendingRequestsIsRefused() {
        test::Fixture f;
        patient(f, "2026000101", "DELA CRUZ");
        notice(f, "2026000101");
        request(f, "2026000101", "I");
        Window win(f);
        QStringList listed;
        // A failed QVERIFY inside a callback returns from the callback only. The failure is
        // recorded, but the test itself goes on, so values needed later are copied out to locals
        // and compared after the dialog has closed.
        Prompt::queueDialog([&](QDialog* d) {
            auto* n = static_cast<frmDischargeNotice*>(d);
            listed << n->lvwRequest->topLevelItem(0)->text(0) << n->lvwRequest->topLevelItem(0)->text(4)
                   << n->lvwRequest->topLevelItem(0)->data(0, Qt::UserRole).toString();
            selectNotice(n, "2026000101");
            // The refusal leaves the list open with nothing selected, so the user can pick another
            // notice.
            QVERIFY(n->isVisible() && !n->selected());
        });
        win.w.monitors().Agent1_DblClick();
        QCOMPARE(listed, (QStringList{"DELA CRUZ, JUAN SANTOS", "12/12/2026 6:30:00 AM", "open"}));
        QVERIFY(std::any_of(Prompt::shown().begin(), Prompt::shown().end(), [](const Prompt::Shown& s) {
            return s.title == "With Pending" && s.text ==
                                                    "Sorry, but you cannot clear patient with pending "
                                                    "requests.\r\nPlease process the request/s first.";
        }));
        QVERIFY(!dialogShown("frmClearPatient"));
        // The notice timer must be running again even though nobody was cleared.
        QVERIFY(win.on("tmrNotice"));
    }

    void clearanceRoundTrip() {
        test::Fixture f;
        patient(f, "2026000106", "REYES");
        notice(f, "2026000106");
        Window win(f);
        QString clearedBy, clearDate;
        // The list opens first and the clearance window second, and the two callbacks are queued
        // in that order. Swapped, each would cast its dialog to the wrong form.
        Prompt::queueDialog([](QDialog* d) { selectNotice(static_cast<frmDischargeNotice*>(d), "2026000106"); });
        Prompt::queueDialog([&](QDialog* d) {
            auto* c = static_cast<frmClearPatient*>(d);
            clearedBy = c->txtClearedBy->text();
            clearDate = c->txtClearDate->text();
            // While the clearance window is open the announcements pause: the timer is stopped and
            // Merlin is hidden. The timer is back on after the round trip.
            QVERIFY(!win.w.monitors().timer("tmrNotice")->isActive() && win.w.monitors().Agent1->isHidden());
            // The apostrophes show that the remarks are stored and read back unchanged instead of
            // ending an SQL string early.
            QTest::keyClicks(c->txtClearRemarks, "Mother's O'Brien signed");
            QTest::mouseClick(c->cmdSave, Qt::LeftButton);
        });
        win.w.monitors().Load_Discharge_Notice();
        QCOMPARE(clearedBy, QString("(1001) DELA CRUZ, JUAN"));
        QCOMPARE(clearDate, QString("For clearing"));
        QCOMPARE(Prompt::shown().last().text, QString("Patient has been cleared for discharge."));
        QCOMPARE(f.scalar("SELECT ClearRemarks FROM STATION..tbNurseDischargeNotice").toString(),
                 QString("Mother's O'Brien signed"));
        QCOMPARE(f.scalar("SELECT UserID FROM STATION..tbNurseDischargeNotice").toString(), QString("1001"));
        QVERIFY(win.w.monitors().Agent1->isHidden() && win.on("tmrNotice"));
        // Opened again, the notice shows its clearance and cannot be saved twice.
        const NoticeAnnouncer none;
        frmClearPatient again(none);
        again.IDNum = "2026000106";
        again.Form_Load();
        // A finished clearance shows the stored user id alone, where the open notice showed id and
        // name as "(1001) DELA CRUZ, JUAN".
        QCOMPARE(again.txtClearedBy->text(), QString("1001"));
        QVERIFY(!again.cmdSave->isEnabled() && again.txtClearRemarks->isReadOnly());
        QCOMPARE(again.cmdIgnore->text(), QString("&Close"));
        QCOMPARE(again.txtClearRemarks->toPlainText(), QString("Mother's O'Brien signed"));
    }

    // A notice whose clearance date holds the empty date, as the ward's module or a station stores it, is open:
    // shown so in the list and in the clearance window, and cleared as any other.
    void aNoticeClearedOnTheEmptyDateIsOpen_data() {
        QTest::addColumn<QVariant>("cleared");
        // Null is left out because the other clearance tests already start from a null ClearDate.
        for (const QVariant& none : test::storedEmptyDates())
            if (!none.isNull()) QTest::newRow(qPrintable(test::emptyDateName(none))) << none;
    }
    void aNoticeClearedOnTheEmptyDateIsOpen() {
        QFETCH(QVariant, cleared);
        test::Fixture f;
        patient(f, "2026000106", "REYES");
        notice(f, "2026000106");
        f.exec("UPDATE STATION..tbNurseDischargeNotice SET ClearDate = ?", {cleared});
        Window win(f);
        QString icon, clearDate;
        Prompt::queueDialog([&](QDialog* d) {
            auto* n = static_cast<frmDischargeNotice*>(d);
            icon = n->lvwRequest->topLevelItem(0)->data(0, Qt::UserRole).toString();
            selectNotice(n, "2026000106");
        });
        Prompt::queueDialog([&](QDialog* d) {
            auto* c = static_cast<frmClearPatient*>(d);
            clearDate = c->txtClearDate->text();
            QTest::keyClicks(c->txtClearRemarks, "WENT HOME");
            QTest::mouseClick(c->cmdSave, Qt::LeftButton);
        });
        win.w.monitors().Load_Discharge_Notice();
        QCOMPARE(icon, QString("open"));
        QCOMPARE(clearDate, QString("For clearing"));
        QCOMPARE(Prompt::shown().last().text, QString("Patient has been cleared for discharge."));
        // A null check would prove nothing here, since the column held a non-null empty date from
        // the start. dateSet confirms that a real date has replaced it.
        QVERIFY(dateSet(f.scalar("SELECT ClearDate FROM STATION..tbNurseDischargeNotice")));
    }

    void clearanceWithoutANoticeCannotBeSaved() {
        test::Fixture f;
        const NoticeAnnouncer none;
        frmClearPatient w(none);
        w.IDNum = "2026000999";
        w.Form_Load();
        QVERIFY(!w.cmdSave->isEnabled());
        // Calls the handler directly, past the disabled button: it must do nothing by itself,
        // without a message and without inserting a notice row.
        w.cmdSave_Click();
        QVERIFY(Prompt::shown().isEmpty());
        QCOMPARE(f.count("STATION..tbNurseDischargeNotice"), 0);
    }

    // The notice itself is open and has no ward request, so the unposted credit memo is the sole
    // reason for the refusal, and ClearDate must stay null.
    void aPendingCreditMemoBlocksTheClearance() {
        test::Fixture f;
        patient(f, "2026000106", "REYES");
        notice(f, "2026000106");
        f.exec(
            "INSERT INTO tbPharmaCommunication (CreditMemo, IDNum, RevenueID, isPosted, RecordStatus) VALUES ('NCM1', "
            "'2026000106', 'PC', 0, '')");
        const NoticeAnnouncer none;
        frmClearPatient w(none);
        w.IDNum = "2026000106";
        w.Form_Load();
        w.cmdSave_Click();
        QCOMPARE(Prompt::shown().last().text, QString("Patient has pending credit memo request."));
        QVERIFY(f.scalar("SELECT ClearDate FROM STATION..tbNurseDischargeNotice").isNull());
    }

    // Two workstations clear one notice: the first clearance stands, the second is told after its rollback
    // and shows the clearance that stands.
    void twoWorkstationsClearingOneNotice() {
        test::Fixture f;
        patient(f, "2026000106", "REYES");
        notice(f, "2026000106");
        const NoticeAnnouncer none;
        frmClearPatient first(none), second(none);
        // Both windows load the notice before either one saves, so the second still believes it is
        // open. Showing them one after the other, with a save in between, would not reproduce the
        // conflict.
        for (frmClearPatient* w : {&first, &second}) {
            w->IDNum = "2026000106";
            w->show();
        }
        QTest::keyClicks(first.txtClearRemarks, "SIGNED AT THE WARD");
        QTest::keyClicks(second.txtClearRemarks, "SECOND TRY");
        QTest::mouseClick(first.cmdSave, Qt::LeftButton);
        QTest::mouseClick(second.cmdSave, Qt::LeftButton);
        QVERIFY(!programEndRequested());
        QCOMPARE(test::shownTexts(),
                 (QStringList{"Patient has been cleared for discharge.",
                              "This patient has already been cleared for discharge at another workstation. Your "
                              "clearance was not saved."}));
        QVERIFY(!first.isVisible() && second.isVisible());
        QCOMPARE(second.txtClearRemarks->toPlainText(), QString("SIGNED AT THE WARD"));
        QVERIFY(second.txtClearRemarks->isReadOnly() && !second.cmdSave->isEnabled());
        // Both windows save as user 1001, so the remarks are what tells which clearance was kept.
        QCOMPARE(f.scalar("SELECT UserID || '|' || ClearRemarks FROM STATION..tbNurseDischargeNotice").toString(),
                 QString("1001|SIGNED AT THE WARD"));
    }

    // The notice was selected without pending requests; the save finds the ward request sent since.
    void aWardRequestSentAfterTheSelectionBlocksTheClearance() {
        test::Fixture f;
        patient(f, "2026000106", "REYES");
        notice(f, "2026000106");
        Window win(f);
        bool keptOpen = false;
        QString remarks;
        Prompt::queueDialog([](QDialog* d) { selectNotice(static_cast<frmDischargeNotice*>(d), "2026000106"); });
        Prompt::queueDialog([&](QDialog* d) {
            auto* c = static_cast<frmClearPatient*>(d);
            // Inserted while the clearance window is already open. Added any earlier, the request
            // would be caught at selection and this window would never appear.
            request(f, "2026000106", "I");
            QTest::keyClicks(c->txtClearRemarks, "SIGNED OUT");
            QTest::mouseClick(c->cmdSave, Qt::LeftButton);
            // Read before the callback returns, to show that the refusal neither closes the window
            // nor discards what was typed.
            keptOpen = c->isVisible();
            remarks = c->txtClearRemarks->toPlainText();
        });
        win.w.monitors().Load_Discharge_Notice();
        QCOMPARE(test::shownTexts(), (QStringList{"frmDischargeNotice", "frmClearPatient",
                                                  "Sorry, but you cannot clear patient with pending requests.\r\n"
                                                  "Please process the request/s first."}));
        QCOMPARE(Prompt::shown().last().title, QString("With Pending"));
        QVERIFY(keptOpen);
        QCOMPARE(remarks, QString("SIGNED OUT"));
        QVERIFY(f.scalar("SELECT ClearDate FROM STATION..tbNurseDischargeNotice").isNull());
    }

    void clearanceRemarksWithAControlCharacterAreRefused() {
        test::Fixture f;
        patient(f, "2026000106", "REYES");
        notice(f, "2026000106");
        const NoticeAnnouncer none;
        frmClearPatient w(none);
        w.IDNum = "2026000106";
        w.show();
        // The null character is added as a QChar, because inside an ordinary C string literal it
        // would end the text after SIGNED. The save must refuse it, naming the code point, and
        // store nothing.
        w.txtClearRemarks->setPlainText(QStringLiteral("SIGNED") + QChar(0) + "OUT");
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text,
                 QString("The remarks hold a character that cannot be stored: U+0000. Please remove it."));
        QVERIFY(w.isVisible());
        QVERIFY(f.scalar("SELECT ClearDate FROM STATION..tbNurseDischargeNotice").isNull());
    }

    void packageRequestsAreProcessedOnce() {
        test::Fixture f;
        gPackageRequest = true;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        f.db().setClock([] { return QDateTime(QDate::currentDate(), QTime(9, 0)); });
        f.exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('000458', 'REYES', 'ANA')");
        // Two items share one charge slip, so the request list has a single row for PKG-1 and the
        // details grid has two, the second being 100002.
        for (const char* item : {"100001", "100002"})
            f.exec(
                "INSERT INTO tbPharmaPackageRequest (ChargeSlip, HospNum, IDNum, ItemID, Quantity, Amount, "
                "RequestDate) "
                "VALUES ('PKG-1', '000458', '2026000101', ?, 1, 50, ?)",
                {item, today + " 08:00:00"});
        Window win(f);
        win.w.monitors().tmrDetectVantel_Timer();
        QVERIFY(win.shown("picVantel") && win.shown("lblVantel") && !win.shown("lblVantelBlue"));
        QString slip, header, lines;
        Prompt::queueDialog([&](QDialog* d) {
            auto* v = static_cast<frmRequestVantel*>(d);
            slip = v->grdList->TextMatrix(1, 4);
            header = v->grdList->TextMatrix(0, 2);
            lines = v->grdDetails->TextMatrix(2, 2);
            // Processing opens frmView from within this dialog, so a callback for it is queued
            // here, just before the click.
            Prompt::queueDialog([](QDialog*) {});
            QTest::mouseClick(v->cmdProcess, Qt::LeftButton);
            // The processed request left the pending list; a second Process does nothing.
            QVERIFY(v->grdList->TextMatrix(1, 4).isEmpty());
            // A repeated save on the same slip must return false and set lastError.
            QVERIFY(!v->SavePackage("PKG-1") && !v->lastError.isEmpty());
        });
        win.w.monitors().lblVantel_Click();
        QCOMPARE(slip, QString("PKG-1"));
        QCOMPARE(header, QString("Patient Name"));
        QCOMPARE(lines, QString("100002"));
        QVERIFY(Prompt::shownTexts().contains("frmView"));
        QVERIFY(!programEndRequested());
        // Both items of the slip are marked processed, under the logged-in user's id.
        QCOMPARE(f.count("tbPharmaPackageRequest", "Status = 'P' AND ProcessBy = '1001'"), 2);
        win.w.monitors().tmrDetectVantel_Timer();
        QVERIFY(!win.shown("picVantel"));
    }

    // The badge's check and the request window send the server's day as a date.
    void packageLookUpsSendTheDayAsADate() {
        test::Fixture f;
        onePackageRequest(f, "PKG-3");
        Window win(f);
        test::SentToServer sent;
        win.w.monitors().tmrDetectVantel_Timer();
        QVERIFY(win.shown("picVantel"));
        // The clock stands at nine o'clock on that day, yet the value sent is a plain QDate: the
        // time of day must be dropped.
        QCOMPARE(sent.valuesOf("EXEC Pharma_CheckVantelRequest ?, ?"), (QVariantList{"PH", QDate(2026, 12, 12)}));
        frmRequestVantel v;
        QString slip;
        Prompt::queueDialog([&](QDialog*) { slip = v.grdList->TextMatrix(1, 4); });
        Prompt::exec(&v);
        QCOMPARE(slip, QString("PKG-3"));
        QCOMPARE(sent.valuesOf("EXEC Pharma_GetVantelRequest_Header ?, ?, ?, ?"),
                 (QVariantList{"PH", QDate(2026, 12, 12), "1", ""}));
    }

    void aFailedPackageProcessingShowsItsError() {
        test::Fixture f;
        onePackageRequest(f, "PKG-2");
        frmRequestVantel v;
        Prompt::queueDialog([&](QDialog*) {
            // Changes the rows after the window has loaded its list, as another workstation might.
            // PKG-2 is still on screen when Process runs, but has no pending item left, so the
            // error is shown and no report opens.
            f.exec("UPDATE tbPharmaPackageRequest SET Status = 'P'");
            v.cmdProcess_Click();
        });
        Prompt::exec(&v);
        QVERIFY(Prompt::shown().last().text.contains("Package request PKG-2 has no pending item."));
        QVERIFY(!dialogShown("frmView"));
    }

    void stockAndReturnAlertsBlinkWhileItemsWait() {
        test::Fixture f;
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('7', 1)");
        // Two on hand against a minimum of 5 raises the alert; the update to 9 further down clears
        // it.
        f.exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, MinStockLevel, ItemStatus) VALUES ('100001', '20', 2, "
            "5, 0)");
        f.exec(
            "INSERT INTO tbPharmaCommunication (CreditMemo, IDNum, RevenueID, isPosted, RecordStatus) VALUES ('NCM1', "
            "'2026000101', 'PC', 0, '')");
        Window win(f);
        // No timer slot has been called yet, so loading the form makes the first stock and credit
        // memo checks itself.
        QVERIFY(win.shown("lblCriticalStocks") && win.on("tmrBlinkCritical") && !win.shown("lblExpiringDrugs"));
        QVERIFY(win.on("Timer2"));
        win.w.monitors().Timer2_Timer();
        QCOMPARE(win.w.findChild<QWidget*>("cmdCommunication")->property("BackColor").toUInt(), 12648447u);
        f.exec("UPDATE tbInvent SET OnHand = 9");
        f.exec("UPDATE tbPharmaCommunication SET isPosted = 1");
        // These two slots repeat the checks and stop the blink timers, tmrBlinkCritical and
        // Timer2. The stock label must also return to navy rather than keep the colour of its last
        // blink.
        win.w.monitors().tmrCriticalStocks_Timer();
        win.w.monitors().Timer1_Timer();
        QVERIFY(!win.on("tmrBlinkCritical") && !win.on("Timer2"));
        QCOMPARE(win.label("lblCriticalStocks")->property("BackColor").toUInt(), alerts::kNavy);
    }

    void badgeClicksTurnTheTreeAndOpenTheReports() {
        test::Fixture f;
        request(f, "2026000101", "I");
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('7', 1)");
        Window win(f);
        // The window is shown because the badges are clicked with mouse events here instead of
        // through their handlers.
        win.w.show();
        win.w.monitors().timerDetect_Timer();
        // A click on the badge does what a click on the tree does: it selects the branch, fills
        // the list, clears the badge and restarts polling.
        QTest::mouseClick(win.label("lblPendingBlackIn"), Qt::LeftButton);
        QCOMPARE(win.w.nodeKey(win.w.treCategory->currentItem()), QString("_1.1"));
        QVERIFY(!win.shown("lblPendingBlackIn") && win.on("timerDetect"));
        QCOMPARE(win.w.flexMSHList->TextMatrix(1, 1), QString("2026000101"));
        test::useSourceReports();
        QString caption;
        Prompt::queueDialog([&](QDialog* d) { caption = d->windowTitle(); });
        QTest::mouseClick(win.label("lblCriticalStocks"), Qt::LeftButton);
        QCOMPARE(caption, QString("Critical Stocks Report"));
        QVERIFY(!programEndRequested());
    }

    // The badge counts assessments without an ORNumber, two here. Once both have one, the next
    // check stops the blinking, hides the number and restores navy.
    void unpaidAssessmentsBlinkTheCashBadgeAtTezol() {
        test::Fixture f;
        f.db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0)); });
        for (const char* ref : {"PH0001", "PH0002"})
            f.exec(
                "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, Amount, TransDate) "
                "VALUES (?, 'REYES, ANA', '100001', 25, '2026-12-12 08:00:00')",
                {ref});
        Window win(f, "TEZOL");
        QVERIFY(win.shown("pctCash") && win.on("tmrCash"));
        win.w.monitors().tmrCash_Timer();
        QVERIFY(win.on("tmrCashBlink") && win.shown("lblCashNum"));
        QCOMPARE(win.label("lblCashNum")->text(), QString("2"));
        win.w.monitors().tmrCashBlink_Timer();
        QCOMPARE(win.label("lblCashPatient")->property("BackColor").toUInt(), alerts::kDarkRed);
        f.exec("UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR1'");
        win.w.monitors().tmrCash_Timer();
        QVERIFY(!win.on("tmrCashBlink") && !win.shown("lblCashNum"));
        QCOMPARE(win.label("lblCashPatient")->property("BackColor").toUInt(), alerts::kNavy);
    }

    void assistantLivesInItsWindowShapedToItsFigure() {
        QWidget main;
        main.resize(1000, 700);
        Assistant merlin("merlin", &main);
        Assistant peedy("peedy", &main);
        main.show();
        merlin.Show();
        peedy.Show();
        QVERIFY(!merlin.isWindow() && merlin.isVisible());
        QVERIFY(main.rect().contains(merlin.geometry()) && main.rect().contains(peedy.geometry()));
        QVERIFY(!merlin.geometry().intersects(peedy.geometry()));
        // Near its corner the assistant's rectangle is outside the figure, so the main window must
        // not find it there; the point at half its width, 130 pixels down, lies on the figure and
        // must hit it.
        const QPoint corner = merlin.geometry().topLeft() + QPoint(3, 3);
        const QPoint face = merlin.geometry().topLeft() + QPoint(merlin.width() / 2, 130);
        QVERIFY(main.childAt(corner) != &merlin);
        QCOMPARE(main.childAt(face), &merlin);
        main.resize(1200, 800);
        // The assistant follows its parent's resize and keeps 20 pixels from the right edge.
        // QRect::right() is the last pixel inside, hence the extra 1: 1200 - 20 - 1 = 1179.
        QCOMPARE(merlin.geometry().right(), 1200 - 20 - 1);
    }

    void assistantQueuesItsActions() {
        Assistant peedy("peedy");
        QSignalSpy clicks(&peedy, &Assistant::DblClick);
        peedy.Show();
        peedy.Play("announce");
        peedy.Speak("one");
        peedy.Speak("two");
        QVERIFY(peedy.isVisible());
        QCOMPARE(peedy.animation(), QString("announce"));
        // The animation is current at once while the two lines wait in the queue.
        QCOMPARE(peedy.queued(), 2);
        QTest::mouseDClick(&peedy, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        peedy.Hide();
        // Hide drops the waiting lines, but spoken() still lists both, since it records a line
        // when Speak is called and not when its turn comes.
        QVERIFY(!peedy.isVisible() && peedy.queued() == 0);
        QCOMPARE(peedy.spoken(), (QStringList{"one", "two"}));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included here, after
// the class definition.
TABLORA_TEST(Monitors)
#include "tst_Monitors.moc"
