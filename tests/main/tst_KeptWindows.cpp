#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "cash/assessment/frmCashEntry.h"
#include "cash/cashreport/frmCashReport.h"
#include "dispensing/request/frmCommEntry.h"
#include "dispensing/request/frmCommEntryOP.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "posting/employee/frmEmployee.h"
#include "posting/employee/frmEmployeeList.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "returns/return/frmReturn.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QPointer>
#include <QTest>
#include <functional>

using namespace tablora;

Q_DECLARE_METATYPE(std::function<QWidget*()>)

// The processing windows are kept for the run: shown again and again with
// their values, gone with the run.
class KeptWindows : public QObject {
    Q_OBJECT
private slots:
    void eachWindow_data() {
        QTest::addColumn<std::function<QWidget*()>>("window");
        QTest::newRow("frmCommEntry") << std::function<QWidget*()>([] { return &frmCommEntry::instance(); });
        QTest::newRow("frmCommEntryOP") << std::function<QWidget*()>([] { return &frmCommEntryOP::instance(); });
        QTest::newRow("frmCommEntryPres") << std::function<QWidget*()>([] { return &frmCommEntryPres::instance(); });
        QTest::newRow("frmUDEntry") << std::function<QWidget*()>([] { return &frmUDEntry::instance(); });
        QTest::newRow("frmEntry") << std::function<QWidget*()>([] { return &frmEntry::instance(); });
        QTest::newRow("frmEntryOP") << std::function<QWidget*()>([] { return &frmEntryOP::instance(); });
        QTest::newRow("frmEmployee") << std::function<QWidget*()>([] { return &frmEmployee::instance(); });
        QTest::newRow("frmEmployeeList") << std::function<QWidget*()>([] { return &frmEmployeeList::instance(); });
        QTest::newRow("frmCashEntry") << std::function<QWidget*()>([] { return &frmCashEntry::instance(); });
        QTest::newRow("frmReturn in-patient") << std::function<QWidget*()>([] { return &frmReturn::inPatient(); });
        QTest::newRow("frmReturn out-patient") << std::function<QWidget*()>([] { return &frmReturn::outPatient(); });
    }

    void eachWindow() {
        QFETCH(std::function<QWidget*()>, window);
        test::Fixture f;
        auto* mainWindow = new QWidget;
        gMainForm = mainWindow;
        QPointer<QWidget> first = window();
        QCOMPARE(first->parentWidget(), mainWindow);
        QCOMPARE(window(), first.data());

        // The main window closing takes its windows along; the next use makes a new one.
        delete mainWindow;
        gMainForm = nullptr;
        QVERIFY(!first);
        QPointer<QWidget> second = window();
        QVERIFY(second && !second->parentWidget());

        // A new run starts without the last run's window.
        resetRunState();
        QVERIFY(!second);
    }

    // What the windows keep between openings goes with the run too.
    void theWindowsValuesGoWithTheRun() {
        test::Fixture f;
        gShift = 2;
        frmCashEntry::instance().setSISequenceNumber("000123");
        frmCashReport::ReportType = 1;
        resetRunState();
        QCOMPARE(gShift, qint16(0));
        QVERIFY(frmCashEntry::instance().siSequenceNumber().isEmpty());
        QCOMPARE(frmCashReport::ReportType, qint16(0));
    }
};

TABLORA_TEST(KeptWindows)
#include "tst_KeptWindows.moc"
