/*
 * Five actions each open a window on a fixture database, drop a table, then type or click so that
 * the window's own handler runs a query that fails. The data rows pair each action with the title
 * its error box must carry. For each row the test builds a new fixture, runs the action, and
 * checks that the program was asked to end and what the last box said.
 */
#include "dispensing/RequestFixture.h"

#include "cash/invoices/frmChangeInvoiceNumber.h"
#include "cash/surcharge/frmSurcharge.h"
#include "cash/surcharge/frmSurchargeList.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "shared/frmPatientList.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tablora;

namespace {

// Drives a window as a user would; the table its action reads was dropped meanwhile.
using Action = std::function<void(test::Fixture&)>;

void dropAssessments(test::Fixture& f) { f.exec("DROP TABLE BILLING.tbCashAssessment"); }

void surchargeListSearch(test::Fixture& f) {
    frmSurchargeList list;
    list.show();
    // Dropped only after the window is shown, so opening it cannot meet the missing table.
    dropAssessments(f);
    QTest::keyClicks(list.txtSearch, "SU");
}

void surchargeBrowse(test::Fixture& f) {
    frmSurcharge window;
    window.show();
    dropAssessments(f);
    QTest::mouseClick(window.findChild<QPushButton*>("cmdBrowse"), Qt::LeftButton);
}

void patientListSearch(test::Fixture& f) {
    frmPatientList list;
    list.ListOption = 3;
    // Queued before exec, since these steps need the dialog open; f and list are captured by
    // reference and outlive the exec call.
    Prompt::queueDialog([&](QDialog*) {
        f.exec("DROP TABLE PATIENT_DATA.tbPatient");
        QTest::mouseClick(list.chkAuto, Qt::LeftButton);
        QTest::mouseClick(list.cmdSearch, Qt::LeftButton);
    });
    Prompt::exec(&list);
}

void unitDoseKind(test::Fixture& f) {
    f.exec(
        "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, StationID) "
        "VALUES (?, 'I01', 'OD', 1, 10, 'NS1')",
        {test::RequestFixture::kPatient});
    frmUDEntry window;
    window.PatientID = QString::fromLatin1(test::RequestFixture::kPatient);
    // Runs after PatientID is set and before the drop, so the load still finds the table and the
    // failing read is left to the Option1 click.
    window.Form_Load();
    window.show();
    f.exec("DROP TABLE STATION.tbNurseUnitDose");
    window.Option1->click();
}

void invoiceNumberEnter(test::Fixture& f) {
    frmChangeInvoiceNumber window(QStringLiteral("PH00000005"));
    window.show();
    dropAssessments(f);
    // Emptied first, so the box holds 9 alone when Return is pressed.
    window.txtCashNumber->clear();
    QTest::keyClicks(window.txtCashNumber, "9");
    QTest::keyClick(window.txtCashNumber, Qt::Key_Return);
}

}  // namespace

// Lets QTest keep an Action in its data table; it must stand outside the namespace.
Q_DECLARE_METATYPE(Action)

// A handler whose look-up fails never lets the error out into the event loop,
// which would end the program in a crash: it ends it after the error's box, as
// the window's convention says ("Run-time error ..." where a handler traps
// nothing, "Application Error" where it reports).
class HandlerFailures : public QObject {
    Q_OBJECT
private slots:
    void aFailedLookUpEndsAfterItsBox_data() {
        QTest::addColumn<Action>("act");
        QTest::addColumn<QString>("title");
        // The explicit Action makes the value's type match the column's; a bare function name
        // would not.
        QTest::newRow("surcharge list: a search typed") << Action(surchargeListSearch) << "Tablora";
        QTest::newRow("surcharge window: Browse") << Action(surchargeBrowse) << "Tablora";
        QTest::newRow("patient list: Search") << Action(patientListSearch) << "Tablora";
        QTest::newRow("unit dose: all drug kinds") << Action(unitDoseKind) << "Application Error";
        QTest::newRow("slip number: Enter") << Action(invoiceNumberEnter) << "Tablora";
    }
    void aFailedLookUpEndsAfterItsBox() {
        QFETCH(Action, act);
        QFETCH(QString, title);
        test::RequestFixture f;
        // Cleared before the action, so a box recorded earlier cannot pass for this row's.
        Prompt::reset();
        act(f);
        QVERIFY(programEndRequested());
        const Prompt::Shown& told = Prompt::shown().last();
        QCOMPARE(told.title, title);
        // SQLite's wording for a missing table, which ties the box to the drop and not to another
        // failure.
        QVERIFY2(told.text.contains("no such table"), qPrintable(told.text));
    }
};

TABLORA_TEST(HandlerFailures)
#include "tst_HandlerFailures.moc"
