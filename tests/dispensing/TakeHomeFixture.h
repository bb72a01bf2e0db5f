/*
 * Adds take-home rows to the in-patient fixture and drives the take-home window as a user would. A
 * test writes its lines with homeMed, opens the window on the same patient, types into cells, and
 * reads the stored row back with homeMedValue. The window fills its lines when it loads, so rows
 * written later show only after it is opened again.
 */
#pragma once
// The request fixture's patient with take-home lines, and the user's moves on
// the take-home window.
#include "RequestFixture.h"
#include "dispensing/takehome/TakeHomeGrid.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "platform/FlexGrid.h"
#include "shared/entry/GridCellEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace tablora::test {

class TakeHomeFixture : public RequestFixture {
public:
    void homeMed(const QString& number, const QString& item, double quantity, const QString& reference = {},
                 const QString& patient = QString::fromLatin1(kPatient)) {
        // An empty reference is bound as an invalid QVariant, so the column holds NULL and not an
        // empty text.
        exec(
            "INSERT INTO STATION..tbNurseHomeMeds (RequestNumber, IdNum, HospNum, InOut, IsHomeMed, ItemID, DosageID, "
            "Quantity, Remarks, DoctorID, Amount, StationID, TargetLocationID, UserID, RequestDate, RecordStatus, "
            "ReferenceNum) "
            "VALUES (?, ?, 'H1', 'I', 1, ?, 'OD', ?, 'FOR 30 DAYS', 'D1', 0, 'NS1', '20', '2001', '2026-12-12 "
            "07:00:00', '', ?)",
            {number, patient, item, quantity, reference.isEmpty() ? QVariant() : QVariant(reference)});
    }
    // The column name is joined into the SQL because a placeholder can stand only for a value;
    // pass a literal name. NULL reads as an empty text.
    QString homeMedValue(const QString& column, const QString& number) {
        return scalar("SELECT ISNULL(" + column + ", '') FROM STATION..tbNurseHomeMeds WHERE RequestNumber = ?",
                      {number})
            .toString();
    }
};

inline void openTakeHome(frmCommEntryPres& w) {
    w.PatientID = QString::fromLatin1(RequestFixture::kPatient);
    w.RequestedStationID = QStringLiteral("NS1");
    w.isHomeMed = true;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Qt gives keyboard focus only to widgets of the active window, so the entry box needs this
    // one active.
    QApplication::setActiveWindow(&w);
}

// Types a text into a cell's entry box and presses Enter.
inline void typeInto(frmCommEntryPres& w, int row, int column, const QString& text) {
    w.flexMSEntry->setCurrentCell(row - 1, column);
    w.editor->openOn(row, column);
    // The box may open holding the cell's present text, and typed keys would be added to it.
    w.txtEntry->clear();
    QTest::keyClicks(w.txtEntry, text);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

}  // namespace tablora::test
