#include "app/clsShift.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/RunState.h"
#include "reports/engine/LabelPrinter.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "shared/clsPatient.h"
#include "shared/frmItemLookup.h"
#include "shared/frmLookup.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QTest>
#include <QWidget>

using namespace tablora;

class RunState : public QObject {
    Q_OBJECT
private slots:
    void aResetLeavesNoValueOfThePreviousRun() {
        test::Fixture f;
        QWidget mainWindow;
        registerDLLS();
        gCheckerName = "SANTOS, ANA";
        gLocationID = "20";
        gCanProcessRequest = true;
        gShiftChanged = true;
        gCommRefreshMinutes = 5;
        gHospitalName = "GENERAL HOSPITAL";
        gAllowZeroOnHand = true;
        gVATRate = 12;
        gInvSwitch106 = true;
        gMainForm = &mainWindow;
        QVERIFY(gCurrentUser && gDrug && gPatient && gDispenserList && !gUserCode.isEmpty());

        resetRunState();
        QVERIFY(!gCurrentUser && !gDrug && !gPatient && !gDispenserList && !gMainForm);
        QVERIFY(gUserCode.isEmpty() && gUserName.isEmpty() && gHostID.isEmpty());
        QVERIFY(gCheckerName.isEmpty() && gLocationID.isEmpty() && gHospitalName.isEmpty());
        QVERIFY(!gCanProcessRequest && !gShiftChanged && !gAllowZeroOnHand && !gInvSwitch106);
        QCOMPARE(gCommRefreshMinutes, qint16(0));
        QCOMPARE(gVATRate, 0.0);
    }

    // A second registration, as a second start-up makes, deletes the signed-in
    // session it replaces: its database connection is closed.
    void registeringAgainDeletesTheComponentsItReplaces() {
        resetRunState();
        const QStringList before = QSqlDatabase::connectionNames();
        test::Fixture f;
        QStringList session = QSqlDatabase::connectionNames();
        for (const QString& name : before) session.removeAll(name);
        QVERIFY(!session.isEmpty());
        registerDLLS();
        for (const QString& name : session) QVERIFY2(!QSqlDatabase::contains(name), qPrintable(name));
        QVERIFY(gCurrentUser && !gCurrentUser->SQLConnection());
    }

    void aResetDeletesTheKeptWindows() {
        test::Fixture f;
        QPointer<QWidget> view = &frmView::instance();
        QPointer<QWidget> lookup = &frmLookup::instance();
        QPointer<QWidget> itemLookup = &frmItemLookup::instance();
        resetRunState();
        QVERIFY(!view && !lookup && !itemLookup);
        // The next use makes a fresh one.
        QVERIFY(frmView::instance().isHidden());
    }

    void aKeptWindowDeletedByItsParentIsMadeAnew() {
        // Kept for the whole run, as every RunInstance is.
        static RunInstance<QWidget> kept;
        auto* parent = new QWidget;
        kept.get().setParent(parent);
        delete parent;
        QPointer<QWidget> again = &kept.get();
        QVERIFY(again->parent() == nullptr);
        resetRunState();
        QVERIFY(!again);
    }

    void aResetClearsTheShiftRecordsPrinterAndProgramEnd() {
        test::Fixture f;
        ShiftTimes().FirstHour = 7;
        LabelPrinter::current().setPdfFile(test::tempFolder() + "/labels.pdf");
        clsPatient::shared().HospitalNumber = "H1";
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, endProgram());
        QVERIFY(programEndRequested());

        resetRunState();
        QCOMPARE(ShiftTimes().FirstHour, qint16(0));
        QVERIFY(LabelPrinter::current().pdfFile().isEmpty());
        QVERIFY(clsPatient::shared().HospitalNumber.isEmpty());
        QVERIFY(!programEndRequested());
    }
};

TABLORA_TEST(RunState)
#include "tst_RunState.moc"
