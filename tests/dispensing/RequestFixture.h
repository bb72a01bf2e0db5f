#pragma once
// A signed-in run with the suite's components and one in-patient with pending
// ward requests, for the request window's tests.
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace tablora::test {

class RequestFixture : public Fixture {
public:
    static constexpr const char* kPatient = "2026000201";

    // On the demo database, or on an empty one with a patient of our own (in
    // files of the folder, when one is given).
    explicit RequestFixture(bool demo = false, const QString& folder = {}) {
        if (demo || !folder.isEmpty()) gCurrentUser->useDatabase(Database::openEmbedded(folder, demo));
        atTheCounter();
        gDrug = new DrugService;
        gPatient = new PatientService;
        gDosage = new DosageService;
        gDosageList = new DosagePicker;
        gDoctor = new DoctorService;
        gDoctorList = new DoctorPicker;
        gDrugList = new DrugPicker;
        connect({gDrug, gPatient, gDosage, gDosageList, gDoctor, gDoctorList, gDrugList});
        if (demo) return;
        exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('NS1', 'NURSE STATION 1')");
        exec("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('W', 'WARD', 25)");
        exec(
            "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID) VALUES ('101', 'ROOM 101', "
            "'W', 'NS1')");
        exec(
            "INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D1', 'SANTOS', 'ANA'), ('D2', "
            "'REYES', 'JOSE')");
        exec(
            "INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Frequency, Description) VALUES ('TID', 3, 'THREE TIMES A "
            "DAY'), ('OD', 1, 'ONCE')");
        exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
            "VALUES ('H1', 'O''BRIEN', 'MARK', 'T', 'MALE', '1980-05-05')");
        exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID) "
            "VALUES (?, 'H1', 'H1', 'D2', '101')",
            {kPatient});
        exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('7', 'PARACETAMOL')");
        item("I01", "PARACETAMOL", "500 MG", 10, 50, "480001");
        item("I02", "AMOXICILLIN", "500 MG", 4, 100, "480002");
        item("00077", "CEFUROXIME", "750 MG", 100.5, 20, "480077");
    }

    void item(const QString& id, const QString& name, const QString& desc, double price, double onHand,
              const QString& barcode) {
        exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Barcode, ItemStatus, MedicareType) VALUES (?, ?, ?, "
            "?, 0, 'Y')",
            {id, name, desc, barcode});
        exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES (?, '20', ?, ?, "
            "?)",
            {id, onHand, price, price * 0.9});
    }

    void request(const QString& number, const QString& item, double quantity,
                 const QString& doctor = QStringLiteral("D1"), int generic = 0,
                 const QString& patient = QString::fromLatin1(kPatient)) {
        exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, "
            "IsGeneric, "
            "Quantity, DosageID, Remarks, DoctorID, Amount, StationID, RoomID, TargetLocationID, UserID, RequestDate, "
            "RecordStatus) "
            "VALUES (?, ?, 'H1', 'I', 'PH', ?, ?, ?, 'TID', 'AFTER MEALS', ?, 0, 'NS1', '101', '20', '2001', "
            "'2026-12-12 07:00:00', '')",
            {number, patient, item, generic, quantity, doctor});
    }

    QString status(const QString& requestNumber) {
        return scalar("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = ?",
                      {requestNumber})
            .toString();
    }
};

// Opens the request window on the fixture's patient and shows it.
inline void openRequest(frmCommEntry& w, const QString& station = QStringLiteral("NS1")) {
    w.PatientID = QString::fromLatin1(RequestFixture::kPatient);
    w.RequestedStationID = station;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// The pharmacist turns to another window and back to this one.
inline void reactivate(QWidget& w) {
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(&w);
}

// On a window activated again (its items' Medicare answers asked once, at the
// first activation, and not again), the second line, not a Medicare item, is
// shaded in the columns and the first is not.
inline void secondLineShadedAsNonMedicare(QWidget& w, const FlexGrid& grid, const QList<int>& columns) {
    const qint64 before = db().statementCount();
    reactivate(w);
    QCOMPARE(db().statementCount(), before);
    const QColor shade(0xFF, 0xE0, 0xC0);
    for (int c : columns) {
        QCOMPARE(grid.cellBackColor(2, c), shade);
        QVERIFY(grid.cellBackColor(1, c) != shade);
    }
}

// Opens the editor on a line's cell and commits the text as Enter would.
inline void commitCell(frmCommEntry& w, int row, int c, const QString& text) {
    w.grdItemList->setCurrentCell(row - 1, c);
    w.editor->openOn(row, c);
    w.txtEntry->setText(text);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

}  // namespace tablora::test
