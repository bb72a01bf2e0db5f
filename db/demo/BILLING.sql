-- Demo data of BILLING.

-- Billing flags.
INSERT INTO BILLING.tbHospitalInfo (ActivateCashierRegularVATDeduction) VALUES (0);

-- Counters: assessment PH000001 is taken below.
INSERT INTO BILLING.tbAssessmentNum (assessmentnum, PreNumberAssessment, CMAdviseNum, CMNumber) VALUES (2, 1, 1, 1);

-- Billing lets every current patient be charged, VILLANUEVA is cleared.
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000101', 'I', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000102', 'I', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000103', 'I', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000104', 'I', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000105', 'I', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000106', 'I', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000107', 'I', 1, '2026-12-11 15:00:00', 'BILLING', 'CLEARED FOR DISCHARGE');
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000108', 'I', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000045B', 'O', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000046B', 'O', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000047B', 'O', 1, NULL, NULL, NULL);
INSERT INTO BILLING.tbBillPatientStatus (IDNum, PatientType, OkeyCharge, ClearanceDate, ClearedBy, Remarks) VALUES ('2026000048B', 'O', 1, NULL, NULL, NULL);

-- An open (unpaid) cash assessment of a walk-in customer.
INSERT INTO BILLING.tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, DepartmentID, userid, IDNum, HospNum, DoctorID, Doctor, Description, UnitPrice, Discount, DiscountType, DiscountName, DiscountRate, CheckerID, SCNumber, CardNum, Shift, CardTypeID, CardDiscount, CashPrice, MDRP, Varnelo, GSISNumber, LocationID, VATExempt, TaxableAmount, VatAmount, Percentage, ORNumber, TransDate, RecordStatus, Remarks) VALUES ('PH000001', 'LOPEZ, RICARDO', '100004', 'PH', 14.0, 646.80, '', '1002', 'CASH', '', '', 'DR. BAUTISTA', 'CO-AMOXICLAV 625 MG TABLET', 46.20, 0.00, '', '', 0.0, '1001', '', '', '1', '', 0.00, 0.00, 0.00, 0, '', '', 0, 577.50, 69.30, 0.0, NULL, '2026-12-12 08:40:00', '', '');
INSERT INTO BILLING.tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, DepartmentID, userid, IDNum, HospNum, DoctorID, Doctor, Description, UnitPrice, Discount, DiscountType, DiscountName, DiscountRate, CheckerID, SCNumber, CardNum, Shift, CardTypeID, CardDiscount, CashPrice, MDRP, Varnelo, GSISNumber, LocationID, VATExempt, TaxableAmount, VatAmount, Percentage, ORNumber, TransDate, RecordStatus, Remarks) VALUES ('PH000001', 'LOPEZ, RICARDO', '100011', 'PH', 14.0, 121.80, '', '1002', 'CASH', '', '', 'DR. BAUTISTA', 'OMEPRAZOLE 20 MG CAPSULE', 8.70, 0.00, '', '', 0.0, '1001', '', '', '1', '', 0.00, 0.00, 0.00, 0, '', '', 0, 108.75, 13.05, 0.0, NULL, '2026-12-12 08:40:00', '', '');
-- Paid cash purchases of an admitted patient, for the posted cash list: the rows the
-- assessment window saves for an in-patient sale with the senior class discount, paid
-- under receipt OR0045120; its stock-card lines are in INVENTORY.
INSERT INTO BILLING.tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, DepartmentID, userid, IDNum, HospNum, DoctorID, Doctor, Description, UnitPrice, Discount, DiscountType, DiscountName, DiscountRate, CheckerID, SCNumber, CardNum, Shift, CardTypeID, CardDiscount, CashPrice, MDRP, Varnelo, GSISNumber, LocationID, TaxableAmount, VatAmount, ORNumber, TransDate, RecordStatus) VALUES ('PH900001', 'DELA CRUZ, JUAN SANTOS', '100004', 'PH', 6.0, 240.24, '', '1002', '2026000101', '000458', 'D001', 'DR. BAUTISTA, RAMON', 'CO-AMOXICLAV 625 MG TABLET', 50.05, 60.06, 'CF', 'CF-SENIOR CITIZEN DISCOUNT', 20, '', '', '', '1', '', 0.00, 0.00, 0.00, 0, '', '', 300.30, 0.00, 'OR0045120', '2026-12-11 10:15:00', '');
INSERT INTO BILLING.tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, DepartmentID, userid, IDNum, HospNum, DoctorID, Doctor, Description, UnitPrice, Discount, DiscountType, DiscountName, DiscountRate, CheckerID, SCNumber, CardNum, Shift, CardTypeID, CardDiscount, CashPrice, MDRP, Varnelo, GSISNumber, LocationID, TaxableAmount, VatAmount, ORNumber, TransDate, RecordStatus) VALUES ('PH900001', 'DELA CRUZ, JUAN SANTOS', '100011', 'PH', 10.0, 75.44, '', '1002', '2026000101', '000458', 'D001', 'DR. BAUTISTA, RAMON', 'OMEPRAZOLE 20 MG CAPSULE', 9.43, 18.86, 'CF', 'CF-SENIOR CITIZEN DISCOUNT', 20, '', '', '', '1', '', 0.00, 0.00, 0.00, 0, '', '', 94.30, 0.00, 'OR0045120', '2026-12-11 10:15:00', '');
