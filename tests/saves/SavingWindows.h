#pragma once
// The saving windows as the tests of saves open them: the rows their patient
// needs and the window shown, ready for its lines.
#include "cash/CashFixture.h"
#include "dispensing/RequestFixture.h"

#include "app/clsPharmaSwitches.h"
#include "cash/assessment/frmCashEntry.h"
#include "cash/replacement/frmCashReplace.h"
#include "cash/sales/frmEntryCash.h"
#include "dispensing/request/frmCommEntryOP.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace tablora::test {

inline void showAndWait(QWidget& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

// While one lives, a click on a disabled button does what a person's click does there: nothing.
inline bool& pressesMayMiss() {
    static bool miss = false;
    return miss;
}
struct PressesMayMiss {
    PressesMayMiss() { pressesMayMiss() = true; }
    ~PressesMayMiss() { pressesMayMiss() = false; }
    PressesMayMiss(const PressesMayMiss&) = delete;
    PressesMayMiss& operator=(const PressesMayMiss&) = delete;
};

// A person's click also brings its window to the front, whatever dialog was closed before it.
inline void click(QAbstractButton* button) {
    if (!pressesMayMiss()) QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    QApplication::setActiveWindow(button->window());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A manual posting window shown, its patient's number typed into its box and entered.
template <class W>
std::shared_ptr<W> openManualWindow(QLineEdit* (*idBox)(W&), const QString& id) {
    auto w = std::make_shared<W>();
    w->Form_Load();
    showAndWait(*w);
    QLineEdit* box = idBox(*w);
    box->setFocus();
    QTest::keyClicks(box, id);
    QTest::keyClick(box, Qt::Key_Return);
    return w;
}

// An out-patient visit of the fixture's patient with one pending request of the item.
inline std::shared_ptr<frmCommEntryOP> openVisitRequest(RequestFixture& f, const QString& item, double quantity) {
    gOutpatient = new OutpatientService;
    f.connect({gOutpatient});
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, DoctorID, ERNum) "
        "VALUES ('2026000301B', 'H1', 'H1', 'D2', 1021)");
    f.exec(
        "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, "
        "IsGeneric, Quantity, DosageID, DoctorID, Amount, StationID, RoomID, UserID, RequestDate, RecordStatus) "
        "VALUES ('Q1', '2026000301B', 'H1', 'O', 'PH', ?, 0, ?, 'TID', 'D1', 0, 'ER', 'OP', '2002', "
        "'2026-12-12 07:00:00', '')",
        {item, quantity});
    auto w = std::make_shared<frmCommEntryOP>();
    w->RequestedStationID = QStringLiteral("ER");
    w->PatientID = QStringLiteral("2026000301B");
    w->Form_Load();
    showAndWait(*w);
    return w;
}

// The cash window for a patient's name; a stand-alone sale posts its own
// invoice (pharmacy switch 24).
inline std::shared_ptr<frmCashEntry> openCashEntry(CashFixture& f, bool standAlone) {
    auto w = std::make_shared<frmCashEntry>();
    if (standAlone) {
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1)");
        LoadSwitches();
        w->setSISequenceNumber(QStringLiteral("123"));
    }
    openWindow(*w);
    w->txtPatName->setText("SANTOS, ANA");
    return w;
}

// A ward's note of one generic, whose products these are, to be sold for cash.
inline std::shared_ptr<frmEntryCash> openNoteSale(CashFixture& f, const QStringList& products, double quantity) {
    gPatient = new PatientService;
    f.connect({gPatient});
    f.exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'REYES', 'ANA')");
    f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('2026000900', 'H1', '301')");
    f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G01', 'PARACETAMOL')");
    for (const QString& product : products)
        f.exec("UPDATE tbInvMaster SET GenericID = 'G01', ItemClassificationID = 'A' WHERE ItemID = ?", {product});
    f.exec(
        "INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, RoomID, RevenueID, ItemID, Quantity, DosageID) "
        "VALUES ('R1', '2026000900', '301', 'PH', 'G01', ?, 'TID')",
        {quantity});
    f.exec(
        "INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber, ReportDate) "
        "VALUES (123, 45, 7, '2026-12-11 00:00:00')");
    auto w = std::make_shared<frmEntryCash>();
    w->IDNum = "2026000900";
    w->RoomID = "301";
    w->Form_Load();
    showAndWait(*w);
    return w;
}

// The replacement window on a receipt that paid for 5 of item 100001.
inline std::shared_ptr<frmCashReplace> openReplacement(CashFixture& f, double paid) {
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
        "ORNumber) VALUES ('PH000001', 'SANTOS, ANA', '100001', 'PH', 5, ?, ?, 'OR-88')",
        {paid, paid / 5});
    auto w = std::make_shared<frmCashReplace>();
    w->Form_Load();
    showAndWait(*w);
    w->txtORNumber->setText("OR-88");
    QTest::keyClick(w->txtORNumber, Qt::Key_Return);
    return w;
}

}  // namespace tablora::test
