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
-- Paid cash purchases of an admitted patient, for the posted cash list.
INSERT INTO BILLING.tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, userid, IDNum, HospNum, Doctor, Description, UnitPrice, Discount, DiscountType, DiscountName, DiscountRate, Shift, TaxableAmount, VatAmount, ORNumber, TransDate, RecordStatus, Remarks) VALUES ('PH900001', 'DELA CRUZ, JUAN SANTOS', '100004', 'PH', 6.0, 221.76, '1002', '2026000101', '000458', 'DR. BAUTISTA', 'CO-AMOXICLAV 625 MG TABLET', 46.20, 55.44, 'CF', 'CF SENIOR CITIZEN', 20.0, '1', 198.00, 23.76, 'OR0045120', '2026-12-11 10:15:00', '', '');
INSERT INTO BILLING.tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, userid, IDNum, HospNum, Doctor, Description, UnitPrice, Discount, DiscountType, DiscountName, DiscountRate, Shift, TaxableAmount, VatAmount, ORNumber, TransDate, RecordStatus, Remarks) VALUES ('PH900001', 'DELA CRUZ, JUAN SANTOS', '100011', 'PH', 10.0, 69.60, '1002', '2026000101', '000458', 'DR. BAUTISTA', 'OMEPRAZOLE 20 MG CAPSULE', 8.70, 17.40, 'CF', 'CF SENIOR CITIZEN', 20.0, '1', 62.14, 7.46, 'OR0045120', '2026-12-11 10:15:00', '', '');
