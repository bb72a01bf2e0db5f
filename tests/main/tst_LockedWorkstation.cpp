#include "MainWindowDriver.h"
#include "app/frmLogOff.h"
#include "app/frmUserSetting.h"
#include "app/mdlMain.h"
#include "main/ProcessingWindows.h"
#include "main/frmPharma.h"
#include "platform/FlexGrid.h"
#include "platform/ListGrid.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "posting/ManualFixture.h"
#include "posting/manual/ManualEntry.h"
#include "posting/manual/frmEntry.h"
#include "reports/dialogs/ReportWindows.h"
#include "reports/dialogs/frmAuditTrail.h"
#include "reports/dialogs/frmStockCard.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {

// 1001 is a supervisor with every right; 1002 a pharmacist without a rights row; 1003 a pharmacist with every right.
void staff(test::Fixture& f) {
    f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, PHCSRIdleTime) VALUES ('HOSPITAL', 300)");
    f.exec(
        "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) VALUES "
        "('1001', ?, '15', 'A', 'S'), ('1002', ?, '15', 'U', 'U'), ('1003', ?, '15', 'U', 'U')",
        {PasswordCipher("E", kPasswordKey, "PHARMA"), PasswordCipher("E", kPasswordKey, "DISPENSE"),
         PasswordCipher("E", kPasswordKey, "TECH")});
    f.exec(
        "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, Position) VALUES "
        "('1002', 'PASCUAL', 'ANGELICA', 'PHARMACIST'), ('1003', 'REYES', 'CARLO', 'PHARMACIST')");
    for (const char* user : {"1001", "1003"})
        f.exec(
            "INSERT INTO tbPharmaUserSettings (EmployeeID, canProcessRequest, canUnitDose, canManualPosting, "
            "canReturned, canCorrection, canViewPostedMeds, canDrugInquiry, canVerification, canViewReport) "
            "VALUES (?, 1, 1, 1, 1, 1, 1, 1, 1, 1)",
            {QString::fromLatin1(user)});
    gCurrentUser->PasswordDeptCode = "15";
    QVERIFY(gCurrentUser->signIn("1001", "PHARMA", nullptr));
}

const QMap<QString, QString> kPasswords{{"1001", "PHARMA"}, {"1002", "DISPENSE"}, {"1003", "TECH"}};

// "&Log-Off", then the employee unlocks; whileLocked looks at the screen behind the lock.
void logOffAndUnlockAs(frmPharma& w, const QString& employee, const std::function<void()>& whileLocked = {}) {
    Prompt::queueDialog([=](QDialog* d) {
        if (whileLocked) whileLocked();
        auto* lock = qobject_cast<frmLogOff*>(d);
        lock->txtEmplNo->setText(employee);
        lock->txtPassword->setText(kPasswords.value(employee));
        QTest::mouseClick(lock->Image1[0], Qt::LeftButton);
    });
    w.menuAction("mnuLogOff")->trigger();
}

template <class Window>
QPointer<Window> openWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<Window*>(w); open && open->isVisible()) return open;
    return nullptr;
}

void removeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Whether the window paints nothing but its background: no word of what it holds can be read.
bool blank(QWidget& w) {
    const QImage image = w.grab().toImage();
    const QRgb first = image.pixel(image.width() / 2, image.height() / 2);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != first) return false;
    return true;
}

struct MainWindow {
    explicit MainWindow(test::Fixture& f) {
        staff(f);
        gClientCode = "ZOB";
        const QMap<QString, ReportWindowOpener> reports = reportWindowOpeners();
        for (const char* window : {"frmAuditTrail", "frmStockCard"})
            setProcessingWindow(QString::fromLatin1(window), reports.value(QString::fromLatin1(window)));
        test::openMainWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    ~MainWindow() {
        for (QWidget* open : QApplication::topLevelWidgets())
            if (open != &w && open->testAttribute(Qt::WA_DeleteOnClose)) open->close();
        removeClosed();
    }
    frmPharma w;
};

}  // namespace

// A workstation left open: the lock screen, and whoever unlocks it.
class LockedWorkstation : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::reset(); }

    void unlockingKeepsOnlyTheWindowsTheUserMayUse_data() {
        QTest::addColumn<QString>("unlocker");
        QTest::addColumn<bool>("stockCardKept");
        QTest::addColumn<bool>("auditTrailKept");
        QTest::newRow("the supervisor again") << "1001" << true << true;
        QTest::newRow("a pharmacist with the report right") << "1003" << true << false;
        QTest::newRow("a pharmacist without rights") << "1002" << false << false;
    }
    void unlockingKeepsOnlyTheWindowsTheUserMayUse() {
        QFETCH(QString, unlocker);
        QFETCH(bool, stockCardKept);
        QFETCH(bool, auditTrailKept);
        test::Fixture f;
        MainWindow win(f);
        win.w.menuAction("mnuStockCard")->trigger();
        win.w.menuAction("mnuAuditTrail")->trigger();
        QPointer<frmStockCard> card = openWindow<frmStockCard>();
        QPointer<frmAuditTrail> trail = openWindow<frmAuditTrail>();
        QVERIFY(card && trail);
        bool anyShown = true;
        logOffAndUnlockAs(win.w, unlocker, [&] {
            anyShown = card->isVisible() || trail->isVisible() || win.w.flexMSHList->isVisible();
        });
        QCOMPARE(gUserCode, unlocker);
        QVERIFY(!anyShown);
        removeClosed();
        QCOMPARE(card && card->isVisible(), stockCardKept);
        QCOMPARE(trail && trail->isVisible(), auditTrailKept);
        QVERIFY(win.w.flexMSHList->isVisible());
    }

    // A pharmacist leaves a manual posting with a line not yet saved; a colleague without the posting right
    // unlocks: the window closes without putting its unsaved entry to them, whose Enter would keep it open.
    void anUnsavedWindowTheUnlockerMayNotRunClosesUnasked() {
        test::ManualFixture f;
        MainWindow win(f);
        bool entered = false, closed = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* manual = qobject_cast<frmEntry*>(d);
            QVERIFY(manual);
            // Shown modally, as the program runs it.
            manual->hide();
            manual->setModal(true);
            manual->show();
            manual->txtFind->setFocus();
            QTest::keyClicks(manual->txtFind, test::ManualFixture::kAdmission);
            QTest::keyClick(manual->txtFind, Qt::Key_Return);
            for (const auto& [column, typed] : {std::pair{int(mcol::Code), "10001"}, {int(mcol::Dosage), "TID"}}) {
                manual->grdItemList->setCurrentCell(0, column);
                manual->editor->openOn(1, column);
                manual->txtEntry->setText(typed);
                QTest::keyClick(manual->txtEntry, Qt::Key_Return);
            }
            entered = manual->lines->line(1).issuedQuantity() > 0;
            Prompt::queueKey(Qt::Key_Return);
            logOffAndUnlockAs(win.w, "1002");
            closed = !manual->isVisible();
        });
        win.w.menuAction("mnuManualInPatient")->trigger();
        QVERIFY(entered);
        QCOMPARE(gUserCode, QString("1002"));
        QVERIFY(closed);
        QCOMPARE(Prompt::shownTexts().filter("unsaved"), QStringList());
    }

    // A window waiting for its answer would end if hidden: while locked it shows a blank face instead.
    void aWindowWaitingForItsAnswerShowsNothingWhileLocked() {
        test::Fixture f;
        MainWindow win(f);
        QDialog waiting(&win.w);
        waiting.setWindowModality(Qt::ApplicationModal);
        auto* patient = new QLabel("DELA CRUZ, JUAN", &waiting);
        patient->setStyleSheet("background: white; color: black;");
        waiting.resize(300, 80);
        waiting.show();
        QVERIFY(QTest::qWaitForWindowExposed(&waiting));
        QVERIFY(!blank(waiting));
        bool blankWhileLocked = false, shownWhileLocked = false;
        logOffAndUnlockAs(win.w, "1001", [&] {
            blankWhileLocked = blank(waiting);
            shownWhileLocked = waiting.isVisible();
        });
        QVERIFY(blankWhileLocked);
        QVERIFY(shownWhileLocked);
        QVERIFY(!blank(waiting));
    }

    // The supervisor's mark or status is taken away at another workstation while the audit trail is open.
    void aSupervisorDemotedElsewhereReadsNoAuditTrail_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("mark cleared") << "UPDATE PASSWORD..tbPasswordMain SET Right_Code2 = 'X' WHERE EmployeeId = "
                                         "'1001'";
        QTest::newRow("set inactive") << "UPDATE PASSWORD..tbPasswordMain SET Status = 'I' WHERE EmployeeId = '1001'";
    }
    void aSupervisorDemotedElsewhereReadsNoAuditTrail() {
        QFETCH(QString, meanwhile);
        test::Fixture f;
        MainWindow win(f);
        f.exec(
            "INSERT INTO tbInvUserLog (UserID, Module, LogText, LogDate) VALUES ('1002', 'Pharmacy', 'Login User : "
            "PASCUAL, ANGELICA', ?)",
            {QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")});
        win.w.menuAction("mnuAuditTrail")->trigger();
        QPointer<frmAuditTrail> trail = openWindow<frmAuditTrail>();
        QVERIFY(trail);
        f.exec(meanwhile);
        Prompt::reset();
        trail->txtUserID->setText("1002");
        QTest::mouseClick(trail->cmdShow, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts(), QStringList{"Only a supervisor may read the audit trail."});
        for (int r = 0; r < trail->grdList->Rows(); ++r)
            for (int c = 0; c < trail->grdList->Cols(); ++c)
                QVERIFY(!trail->grdList->TextMatrix(r, c).contains("PASCUAL"));
        trail->close();
        removeClosed();
        win.w.menuAction("mnuAuditTrail")->trigger();
        QVERIFY(!openWindow<frmAuditTrail>());
    }

    // The supervisor leaves the rights editor open; a pharmacist unlocks the workstation.
    void aPharmacistWhoUnlocksOverTheRightsEditorGivesThemselfNothing() {
        test::Fixture f;
        MainWindow win(f);
        bool editorLeftOpen = true;
        Prompt::queueDialog([&](QDialog* d) {
            auto* editor = qobject_cast<frmUserSetting*>(d);
            logOffAndUnlockAs(win.w, "1002");
            editorLeftOpen = editor->isVisible();
            // Whatever still reaches the editor saves nothing.
            for (int r = 1; r < editor->grdList->Rows(); ++r)
                if (editor->grdList->TextMatrix(r, 1) == "1002") editor->grdList->setRow(r);
            editor->grdList_Click();
            QTest::mouseClick(editor->chkSelectAll, Qt::LeftButton);
            QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
        });
        win.w.menuAction("mnuUserSetting")->trigger();
        QCOMPARE(gUserCode, QString("1002"));
        QVERIFY(!editorLeftOpen);
        QVERIFY(Prompt::shownTexts().contains("Only a supervisor may change the user rights. Nothing was saved."));
        QCOMPARE(f.count("tbPharmaUserSettings", "EmployeeID = '1002'"), 0);
    }
};

TABLORA_TEST(LockedWorkstation)
#include "tst_LockedWorkstation.moc"
