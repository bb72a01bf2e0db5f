/*
 * Fills a test database with one linked set of pharmacy rows, and fills a report request with the
 * keys that find them. addReportFixture inserts the rows, fillRequest points a frmViewInputs at
 * them according to the report code, and addAYearOfIssues adds bulk issues for the same patient
 * and item. Literal keys such as 900001, 2026000901 and PH000009 tie the functions together, so a
 * key changed in one must be changed in the others. The bulk issues rely on addReportFixture for
 * the patient and item rows they name.
 */
#pragma once
#include "reports/engine/frmView.h"
#include "support/Fixture.h"

#include <QDate>

namespace tablora::test {

// One day of pharmacy work that every report of the catalogue finds something
// in: a patient admitted and one discharged, an out-patient, issues, a return
// and a correction on the stock card, a cash sale, a station credit memo, a package
// request, a unit-dose order, a discharge notice and an assessment.
inline const QDate kReportDay(2026, 3, 10);

// The inserted dates are written out rather than taken from kReportDay, so moving the day means
// changing both.
inline void addReportFixture(Fixture& f) {
    f.exec(
        "INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status, classificationtype) "
        "VALUES ('C1', 'FIXTURE CLASS', 'A', 'D')");
    f.exec("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES ('S1', 'FIXTURE SUPPLY')");
    // C1 and S1 point to the two rows above; an inner join to either would drop the item without
    // them.
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID, SupplierID, PNF, "
        "AntibioticClassID, "
        "AverageCost, ListCost, Packing) VALUES ('900001', 'FIXTUREMOL', '500MG TAB', 'C1', 'S1', 1, 'AB', 2, 3, 10)");
    // On the stock card, location 21 holds the correction alone, so a filter on location 20 leaves
    // that line out.
    f.exec(
        "INSERT INTO tbInvLocation (LocationID, Location, inventorytype, IsWareHouse, IsDispensingArea, Status) VALUES "
        "('20', 'MAIN PHARMACY', 'P', 1, 1, 'A'), ('21', 'PHARMACY STOCKROOM', 'S', 0, 1, 'A')");
    // OnHand 5 lies under MinStockLevel 10, and the expiry date falls ten days after the report
    // day, so the one item can count both as low stock and as close to expiry.
    f.exec(
        "INSERT INTO tbInvent (ItemID, LocationID, OnHand, MinStockLevel, ExpiryDate, SellingPriceIn, "
        "LastInventoryCount) "
        "VALUES ('900001', '20', 5, 10, '2026-03-20', 7, 12)");
    // The issues and the return carry code 7 as their DispenserCode and 1001 as their UserID.
    f.exec(
        "INSERT INTO tbPharmaDispenser (Code, DispenserName, EmployeeID, Status) VALUES ('7', 'FIXTURE DISPENSER', "
        "'1001', 'A')");
    // H2 gets no tbPatient row: the out-patient appears here and on the stock card under OP0001B.
    f.exec(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
        "('H1', 'FIXTURE', 'PATIENTIN'), ('H2', 'FIXTURE', 'PATIENTOUT'), ('H3', 'FIXTURE', 'DISCHARGED')");
    // The NULL DCRDate keeps the first patient admitted; the second comes in at 07:00 and leaves
    // at 17:00, so a one-day period holds both an admission and a discharge.
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, DoctorID, DCRDate, AccountNum) VALUES "
        "('2026000901', 'H1', '2026-03-10 08:00:00', 'R1', 'D1', NULL, 'AC1'), "
        "('2026000902', 'H3', '2026-03-10 07:00:00', 'R1', 'D1', '2026-03-10 17:00:00', NULL)");
    f.exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES ('NS1', 'FIXTURE STATION', 'A')");
    // A patient reaches a station through the room: tbPatient holds R1, and R1 holds NS1.
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, StationID, Status) VALUES ('R1', 'ROOM 1', 'NS1', "
        "'A')");
    f.exec("INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D1', 'FIXDOC', 'ANA')");
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Address, Class) VALUES ('AC1', 'FIXTURE COMPANY', "
        "'MAIN ST', 'Y')");
    f.exec("INSERT INTO BUILD_FILE..tbCoPackage (PackageID, Package, Status) VALUES ('P1', 'FIXTURE PACKAGE', 'A')");
    // Balance follows the 5 on hand through the day: issuing 3 leaves 2, issuing 2 leaves 0, and
    // the return of 1 brings it to 1. The return keeps the issue's RefNum CS0001 and a positive
    // quantity, so SummaryCode PC and CreditMemoNum CM0001 are what tell it from an issue.
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RefNum, CreditMemoNum, Quantity, "
        "Amount, "
        "UserID, LocationID, Shift, DispenserCode, AcctNum, Balance) VALUES "
        "('PH', 'H1', '2026000901', '900001', '2026-03-10 09:00:00', 'CS0001', NULL, 3, 21, '1001', '20', 1, 7, 'AC1', "
        "2), "
        "('PH', 'H2', 'OP0001B', '900001', '2026-03-10 10:00:00', 'CS0002', NULL, 2, 14, '1001', '20', 1, 7, 'AC1', "
        "0), "
        "('PC', 'H1', '2026000901', '900001', '2026-03-10 11:00:00', 'CS0001', 'CM0001', 1, 7, '1001', '20', 1, 7, "
        "'AC1', 1)");
    // A correction of the issue, under its adjustment slip.
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RefNum, CreditMemoNum, Quantity, "
        "Amount, "
        "UserID, LocationID, Shift, PostOrReturn) VALUES "
        "('', 'H1', '2026000901', '900001', '2026-03-10 11:30:00', 'CS0001', 'AS0001', 1, 7, '1001', '21', 1, 3)");
    // A senior-citizen cash sale: its stock-card line and the cash ledger's.
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, "
        "Amount, "
        "Discount, NetAmount, UserID, LocationID, Shift, CashName, Remark, InOut, PostOrReturn, Balance) VALUES "
        "('PH', 'CASH', 'SI0001', '900001', '2026-03-10 12:00:00', 'PH', 'SI0001', 1, 7, 1.4, 5.6, '1001', '20', 1, "
        "'FIXTURE BUYER', 'CF', 'O', 1, 0)");
    // CISlip SI0001 ties this row to the stock-card line, and RefNum PH000009 ties it to the cash
    // assessment below. The discount is a fifth of the price: 7 less 1.4 gives the 5.6 stored as
    // NetAmount on the stock card.
    f.exec(
        "INSERT INTO tbPharmaCashStockCard (CISlip, RefNum, ItemID, Quantity, Amount, Discount, CashName, UserID, "
        "LocationID, "
        "Shift, Senior, TransDate) VALUES ('SI0001', 'PH000009', '900001', 1, 7, 1.4, 'FIXTURE BUYER', '1001', '20', "
        "1, 1, "
        "'2026-03-10 12:00:00')");
    // Stored under UserID E1, the EmployeeNumber that fillRequest sets, not under the 1001 of the
    // stock card.
    f.exec(
        "INSERT INTO tbPharmaCashPrint (UserID, CISlip, CashName, Description, Quantity, UnitPrice, Amount, NetAmount) "
        "VALUES ('E1', 'SI0001', 'FIXTURE BUYER', 'FIXTUREMOL 500MG TAB', 1, 7, 7, 7)");
    // Left unposted with isPosted 0, against the same charge slip CS0001 that the stock card's
    // return names.
    f.exec(
        "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, qtyr, Amount, StationID, "
        "TransDate, isPosted) VALUES ('NCM0001', 'CS0001', '900001', 'H1', '2026000901', 1, 7, 'NS1', '2026-03-10 "
        "13:00:00', 0)");
    f.exec(
        "INSERT INTO tbPharmaPackageRequest (ChargeSlip, HospNum, IDNum, RevenueID, PackageID, ItemID, Quantity, "
        "Amount, "
        "RequestDate) VALUES ('PK0001', 'H1', '2026000901', 'PH', 'P1', '900001', 1, 7, '2026-03-10 14:00:00')");
    f.exec(
        "INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID, NoticeDate, Remarks) VALUES "
        "('2026000901', 'PH', '2026-03-10 15:00:00', 'FIXTURE NOTICE')");
    f.exec(
        "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, OrderDate, RecordStatus) VALUES "
        "('2026000901', '900001', 'BID', 2, '2026-03-10 08:30:00', 'A')");
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, Description, Quantity, UnitPrice, Amount, "
        "CardNum, "
        "CardTypeID, CardDiscount, TransDate, IDNum, RevenueID, ORNumber) VALUES ('PH000009', 'FIXTURE BUYER', "
        "'900001', "
        "'FIXTUREMOL 500MG TAB', 1, 7, 7, 'CARD1', 1, 0.7, '2026-03-10 12:00:00', '2026000901', 'PH', 'OR000009')");
    // Both lines share UserID 1001, so Idnum and RefNum have to separate them.
    f.exec(
        "INSERT INTO tbPharmaChargePrint (UserID, Idnum, RefNum, ItemID, Description, Quantity, UnitPrice, Amount) "
        "VALUES "
        "('1001', 'CASH', 'PREVIEW', '900001', 'FIXTUREMOL 500MG TAB', 1, 7, 7), "
        "('1001', '2026000901', 'CS0009', '900001', 'FIXTUREMOL 500MG TAB', 1, 7, 7)");
    // A stand-alone sale, dated outside the fixture's period.
    f.exec(
        "INSERT INTO tbInvSalesInvoice (SINumber, Total, Discount, Payee, CashierID, TransDate) VALUES "
        "('SI000001', 14, 0, 'FIXTURE BUYER', '1001', '02/20/2026 09:00:00')");
    // RefNum repeats the invoice's SINumber, and 2 pieces at 7 make up its total of 14.
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, Amount, "
        "NetAmount, "
        "UserID, LocationID) VALUES ('PH', '', '900001', '2026-02-20 09:00:00', 'PH', 'SI000001', 2, 14, 14, '1001', "
        "'20')");
}

// A request that names the fixture's day, patient, item and documents.
inline void fillRequest(frmViewInputs& in, qint16 code) {
    // Inputs not set in this function keep what the caller gave them.
    in.WhatReport = code;
    // Both ends are the text 03/10/2026, a period of one day; ReportDate holds the same day as a
    // QDate.
    in.StartDate = in.EndDate = kReportDay.toString("MM/dd/yyyy");
    in.ReportDate = kReportDay;
    // AdmNum and vlRefnum must be chosen as a pair: CASH goes with PREVIEW and 2026000901 with
    // CS0009, and a mixed pair matches no row of tbPharmaChargePrint.
    in.AdmNum = code == 74 || code == 76 ? QStringLiteral("CASH") : QStringLiteral("2026000901");
    in.vlRefnum = code == 74 || code == 76 ? QStringLiteral("PREVIEW")
                  : code == 75             ? QStringLiteral("CS0009")
                                           : QStringLiteral("PH000009");
    in.DrugCode = in.ItemID = QStringLiteral("900001");
    in.DrugName = QStringLiteral("FIXTUREMOL 500MG TAB");
    in.ItemName = in.DrugName;
    in.OnHand = QStringLiteral("5");
    // The table holds NCM0001 without blanks, so the two are equal only after trimming.
    in.CreditMemo = QStringLiteral(" NCM0001 ");
    in.Chargeslip = QStringLiteral("PK0001");
    in.EmployeeNumber = QStringLiteral("E1");
    in.LocationID = QStringLiteral("20");
    // This is the wildcard of SQL LIKE; an equality test against it would not find class C1.
    in.ItemClassificationID = QStringLiteral("%");
    in.PatientType = QStringLiteral("ALL");
    in.IN_OR_OUT = 1;
    in.ReportType = code == 56 ? 3 : 0;
    in.Station = QStringLiteral("NS1");
    in.PatientName = QStringLiteral("FIXTURE, PATIENTIN");
    in.PrescriptionItemName = QStringLiteral(" FIXTUREMOL ");
    in.PrescriptionPatientName = QStringLiteral("FIXTURE, PATIENTIN");
    // Compared as text, the range takes in SI000001 but not the cash sale's SI0001, whose sixth
    // character 1 sorts after the 0 at that place in SI000009.
    in.RangeStart = QStringLiteral("SI000001");
    in.RangeEnd = QStringLiteral("SI000009");
}

// A year of the in-patient's issues of the fixture's item at the main pharmacy, up to the fixture's day: so many
// lines that reading them keeps the database busy a while.
inline const QDate kYearStart = kReportDay.addDays(-364);

// The counter i runs from 1 to lines, and i % 365 spreads the rows from 2025-03-11 to 2026-03-10,
// each at 09:00: row 1 falls on 2025-03-12, row 364 on the report day and row 365 on the first
// day. Higher counts go round the same days again under new CY numbers. The recursion starts from
// SELECT 1, so a count of zero still inserts one row.
inline void addAYearOfIssues(Fixture& f, int lines) {
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, Amount, "
        "UserID, LocationID, Shift, DispenserCode, AcctNum, Balance) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "SELECT 'PH', 'H1', '2026000901', '900001', datetime(?, '+' || (i % 365) || ' days', '+9 hours'), "
        "printf('CY%06d', i), 1, 7, '1001', '20', 1, 7, 'AC1', 0 FROM n",
        {lines, kYearStart.toString(Qt::ISODate)});
}

}  // namespace tablora::test
