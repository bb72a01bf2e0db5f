-- The rows the release before this one (bec5ee7) wrote into its demo folder on 12 December 2026, as its
-- own windows wrote them (signed in as 1001 at workstation WS-PHARMA-01, first shift, the clock set to
-- each step's time), then what other modules of the suite wrote. The folder is made as that release made
-- its demo (tests/support/PreviousRelease.cpp): its db/schema scripts (schema/), the demo rows of db/demo
-- (unchanged since; should they change in a way that release's schema cannot take, keep its demo rows
-- here), these rows and its stamp. Written once by driving that release; add to it only what that
-- release wrote.

-- The sign-in (dated at the day's start: the run was made on another day) and the workstation's location.
INSERT INTO tbInvUserLog (LogID, UserID, Module, LogText, LogDate) VALUES (4, '1001', 'Pharmacy', 'Login User : SANTIAGO, ROBERTO', '2026-12-12 09:30:00');
INSERT INTO tbPharmaComputerLocation (HostID, isSatelite, UpdateDate) VALUES ('WS-PHARMA-01', 0, '2026-12-12 09:30:00');

-- The credit advices PH1 (2 co-amoxiclav, 3 omeprazole) and PH2 (1 omeprazole) on the senior's receipt
-- OR0045120 of 12/11; the cashier has not refunded them yet.
INSERT INTO BILLING.tbCashCreditAdvise (CreditAdviseID, RevenueID, AdviseNo, ORNumber, Payee, ItemID, UnitPrice, Quantity, Amount, userid, DiscountType, Discount, VatAmount, VATExempt, DiscountRate, LineNo, TransDate, RecordStatus) VALUES (1, 'PH', 'PH1', 'OR0045120', 'DELA CRUZ, JUAN SANTOS', '100004', 50.05, 2.0, 100.1, '1001', 'CF', 20.02, 0, 0, 20.0, 3, '2026-12-12 09:40:00', '');
INSERT INTO BILLING.tbCashCreditAdvise (CreditAdviseID, RevenueID, AdviseNo, ORNumber, Payee, ItemID, UnitPrice, Quantity, Amount, userid, DiscountType, Discount, VatAmount, VATExempt, DiscountRate, LineNo, TransDate, RecordStatus) VALUES (2, 'PH', 'PH1', 'OR0045120', 'DELA CRUZ, JUAN SANTOS', '100011', 9.43, 3.0, 28.29, '1001', 'CF', 5.66, 0, 0, 20.0, 4, '2026-12-12 09:40:00', '');
INSERT INTO BILLING.tbCashCreditAdvise (CreditAdviseID, RevenueID, AdviseNo, ORNumber, Payee, ItemID, UnitPrice, Quantity, Amount, userid, DiscountType, Discount, VatAmount, VATExempt, DiscountRate, LineNo, TransDate, RecordStatus) VALUES (3, 'PH', 'PH2', 'OR0045120', 'DELA CRUZ, JUAN SANTOS', '100011', 9.43, 1.0, 9.43, '1001', 'CF', 1.88, 0, 0, 20.0, 4, '2026-12-12 09:55:00', '');

-- The replacement of what was left of OR0045120 (4 co-amoxiclav, 6 omeprazole: 205.42 paid) by 1
-- paracetamol. The lines that take the items back carry the sale's gross, discount and net but neither
-- its senior mark nor its discount class (no Remark or DiscountRevenueID, Senior 0): that release did not
-- carry them.
INSERT INTO tbInvStockCard (StockCardID, SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, QuantityRec, Amount, UserID, RequestByID, LocationID, RoomID, InOut, Communication, PostOrReturn, DispenserCode, Sequence, ReportDate, Shift, Senior, DisCompute, Discount, VATAmount, NetAmount, Balance, SequenceNumber, isDirectTransaction, VATExempt) VALUES (15, 'PC', '000458', '2026000101', '100004', '2026-12-12 10:30:00', 'PH', 'OR0045120', 4.0, 4.0, 200.2, '1001', 'D001', '20', 'OPD', 'O', 0, 0, 0, 'WS-PHARMA-01', '1899-12-30 00:00:00', 1, 0, 0, 40.04, 0, 160.16, 404.0, 15, 0, 0);
INSERT INTO tbInvStockCard (StockCardID, SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, QuantityRec, Amount, UserID, RequestByID, LocationID, RoomID, InOut, Communication, PostOrReturn, DispenserCode, Sequence, ReportDate, Shift, Senior, DisCompute, Discount, VATAmount, NetAmount, Balance, SequenceNumber, isDirectTransaction, VATExempt) VALUES (16, 'PC', '000458', '2026000101', '100011', '2026-12-12 10:30:00', 'PH', 'OR0045120', 6.0, 6.0, 56.58, '1001', 'D001', '20', 'OPD', 'O', 0, 0, 0, 'WS-PHARMA-01', '1899-12-30 00:00:00', 1, 0, 0, 11.32, 0, 45.26, 906.0, 16, 0, 0);
INSERT INTO tbInvStockCard (StockCardID, SummaryCode, HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, QuantityRec, Amount, UserID, RequestByID, LocationID, RoomID, InOut, Communication, PostOrReturn, DispenserCode, Sequence, ReportDate, Shift, Senior, DisCompute, Discount, VATAmount, NetAmount, Balance, SequenceNumber, isDirectTransaction, VATExempt) VALUES (17, 'PH', '000458', '2026000101', '100001', '2026-12-12 10:30:00', 'OR0045120', 1.0, 1.0, 2.25, '1001', 'D001', '20', 'OPD', 'O', 0, 0, 0, 'WS-PHARMA-01', '1899-12-30 00:00:00', 1, 0, 0, 0, 0, 0, 2399.0, 17, 0, 0);

-- A walk-in senior's assessment PH000002 at the counter, 1 omeprazole at 8.70 less the senior discount of
-- 1.74, not yet paid.
INSERT INTO BILLING.tbCashAssessment (AssessmentID, RefNum, Name, ItemID, RevenueID, Quantity, Amount, userid, IDNum, HospNum, DoctorID, Description, UnitPrice, Discount, DiscountType, DiscountName, DiscountRate, CheckerID, SCNumber, CardNum, Shift, CardDiscount, CashPrice, MDRP, Varnelo, GSISNumber, VATExempt, TaxableAmount, VatAmount, Percentage, TransDate, RecordStatus) VALUES (5, 'PH000002', 'MERCADO, LOURDES', '100011', 'PH', 1.0, 6.96, '1001', 'ASSESS', 'CASH', '', 'OMEPRAZOLE 20 MG CAPSULE', 8.7, 1.74, 'CF', 'CF-SENIOR CITIZEN DISCOUNT', 20.0, '', '', '', '1', 2.5, 0, 0, 0, '', 0, 8.7, 0, 0.0, '2026-12-12 10:45:00', '');
INSERT INTO tbPharmaChargePrint (ChargePrintID, UserID, RefNum, Description, Quantity, Amount, Idnum, ItemID, UnitPrice, Discount, DiscountType, DiscountPercentage, IsVATExempt, TaxableAmount, VATAmount, OrigUnitPrice, NetAmount, isMDRP) VALUES (1, '1001', 'PH000002', '100011 - OMEPRAZOLE 20 MG CAPSULE OMEPRAZOLE', 1.0, 8.7, 'CASH', '100011', 8.7, 1.74, 'CF', 20.0, 0, 8.7, 0, 8.7, 6.96, 0);
INSERT INTO tbInvUserLog (LogID, UserID, Module, LogText, LogDate) VALUES (5, '1001', 'Pharmacy', 'Saved Assessment under Patient : MERCADO, LOURDES | Assessment# : PH000002', '2026-12-12 10:45:00');

-- The employee FLORES (visit 2026000047B) on the employee medicines account A0005: slip 00001001 of 10
-- paracetamol at 10 % (ED) and its return of 4 on credit memo CM0000001; slips 00001002 of 10 paracetamol
-- at 10 % (ED) and 00001003 of 20 omeprazole at 5 % (OD), both taken back whole on credit memo CM0000002.
-- The stock card takes the undiscounted amounts; each slip's discount and each memo's share of it went to
-- billing as credit lines of no item.
INSERT INTO tbInvStockCard (StockCardID, SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, QuantityRec, Amount, UserID, DosageID, ItemType, RequestByID, LocationID, RoomID, InOut, Communication, PostOrReturn, CreditMemoNum, DispenserCode, Sequence, ReportDate, Shift, Senior, AcctNum, DisCompute, Discount, VATAmount, NetAmount, Balance, SequenceNumber, isDirectTransaction, VATExempt) VALUES (18, 'PH', '001703', '2026000047B', '100001', '2026-12-12 13:00:00', 'PH', '00001001', 10.0, 0.0, 22.8, '1001', 'TID', 'D', 'A0005', '20', 'OPD', 'O', 0, 1, '0', 0, 'WS-PHARMA-01', '1899-12-30 00:00:00', 1, 0, 'A0005', 0, 0, 0, 0, 2389.0, 18, 0, 0);
INSERT INTO tbInvStockCard (StockCardID, SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, QuantityRec, Amount, UserID, ItemType, RequestByID, LocationID, RoomID, InOut, Communication, PostOrReturn, CreditMemoNum, DispenserCode, Sequence, ReportDate, Shift, Senior, AcctNum, DisCompute, Discount, VATAmount, NetAmount, Balance, SequenceNumber, isDirectTransaction, Remarks, VATExempt) VALUES (19, 'PC', '001703', '2026000047B', '100001', '2026-12-12 13:30:00', 'PC', '00001001', 4.0, 10.0, 9.12, '1001', 'C', 'D001', '20', 'OPD', 'O', 0, 2, 'CM0000001', 0, 'WS-PHARMA-01', '1899-12-30 00:00:00', 1, 0, 'A0005', 0, 0, 0, 0, 2393.0, 19, 0, 'NOT NEEDED', 0);
INSERT INTO tbInvStockCard (StockCardID, SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, QuantityRec, Amount, UserID, DosageID, ItemType, RequestByID, LocationID, RoomID, InOut, Communication, PostOrReturn, CreditMemoNum, DispenserCode, Sequence, ReportDate, Shift, Senior, AcctNum, DisCompute, Discount, VATAmount, NetAmount, Balance, SequenceNumber, isDirectTransaction, VATExempt) VALUES (20, 'PH', '001703', '2026000047B', '100001', '2026-12-12 14:00:00', 'PH', '00001002', 10.0, 0.0, 22.8, '1001', 'TID', 'D', 'A0005', '20', 'OPD', 'O', 0, 1, '0', 0, 'WS-PHARMA-01', '1899-12-30 00:00:00', 1, 0, 'A0005', 0, 0, 0, 0, 2383.0, 20, 0, 0);
INSERT INTO tbInvStockCard (StockCardID, SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, QuantityRec, Amount, UserID, DosageID, ItemType, RequestByID, LocationID, RoomID, InOut, Communication, PostOrReturn, CreditMemoNum, DispenserCode, Sequence, ReportDate, Shift, Senior, AcctNum, DisCompute, Discount, VATAmount, NetAmount, Balance, SequenceNumber, isDirectTransaction, VATExempt) VALUES (21, 'PH', '001703', '2026000047B', '100011', '2026-12-12 14:10:00', 'PH', '00001003', 20.0, 0.0, 188.6, '1001', 'TID', 'D', 'A0005', '20', 'OPD', 'O', 0, 1, '0', 0, 'WS-PHARMA-01', '1899-12-30 00:00:00', 1, 0, 'A0005', 0, 0, 0, 0, 886.0, 21, 0, 0);
INSERT INTO tbInvStockCard (StockCardID, SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, QuantityRec, Amount, UserID, ItemType, RequestByID, LocationID, RoomID, InOut, Communication, PostOrReturn, CreditMemoNum, DispenserCode, Sequence, ReportDate, Shift, Senior, AcctNum, DisCompute, Discount, VATAmount, NetAmount, Balance, SequenceNumber, isDirectTransaction, Remarks, VATExempt) VALUES (22, 'PC', '001703', '2026000047B', '100001', '2026-12-12 14:40:00', 'PC', '00001002', 10.0, 10.0, 22.8, '1001', 'C', 'D001', '20', 'OPD', 'O', 0, 2, 'CM0000002', 0, 'WS-PHARMA-01', '1899-12-30 00:00:00', 1, 0, 'A0005', 0, 0, 0, 0, 2393.0, 22, 0, 'STOPPED BY THE DOCTOR', 0);
INSERT INTO tbInvStockCard (StockCardID, SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, QuantityRec, Amount, UserID, ItemType, RequestByID, LocationID, RoomID, InOut, Communication, PostOrReturn, CreditMemoNum, DispenserCode, Sequence, ReportDate, Shift, Senior, AcctNum, DisCompute, Discount, VATAmount, NetAmount, Balance, SequenceNumber, isDirectTransaction, Remarks, VATExempt) VALUES (23, 'PC', '001703', '2026000047B', '100011', '2026-12-12 14:40:00', 'PC', '00001003', 20.0, 20.0, 188.6, '1001', 'C', 'D001', '20', 'OPD', 'O', 0, 2, 'CM0000002', 0, 'WS-PHARMA-01', '1899-12-30 00:00:00', 1, 0, 'A0005', 0, 0, 0, 0, 906.0, 23, 0, 'STOPPED BY THE DOCTOR', 0);
INSERT INTO BILLING.tbBillCharges (BillChargeID, PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, UserID, RoomID, DrCr, TransDate) VALUES (1, 'O', '2026000047B', '001703', '00001001', 'ED', 1.0, 2.28, '1001', 'OPD', 'C', '2026-12-12 13:00:00');
INSERT INTO BILLING.tbBillCharges (BillChargeID, PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, UserID, RoomID, DrCr, TransDate) VALUES (2, 'O', '2026000047B', '001703', 'CM0000001', 'ED', 1.0, -0.91, '1001', 'OPD', 'C', '2026-12-12 13:30:00');
INSERT INTO BILLING.tbBillCharges (BillChargeID, PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, UserID, RoomID, DrCr, TransDate) VALUES (3, 'O', '2026000047B', '001703', '00001002', 'ED', 1.0, 2.28, '1001', 'OPD', 'C', '2026-12-12 14:00:00');
INSERT INTO BILLING.tbBillCharges (BillChargeID, PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, UserID, RoomID, DrCr, TransDate) VALUES (4, 'O', '2026000047B', '001703', '00001003', 'OD', 1.0, 9.43, '1001', 'OPD', 'C', '2026-12-12 14:10:00');
INSERT INTO BILLING.tbBillCharges (BillChargeID, PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, UserID, RoomID, DrCr, TransDate) VALUES (5, 'O', '2026000047B', '001703', 'CM0000002', 'ED', 1.0, -2.28, '1001', 'OPD', 'C', '2026-12-12 14:40:00');
INSERT INTO BILLING.tbBillCharges (BillChargeID, PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, UserID, RoomID, DrCr, TransDate) VALUES (6, 'O', '2026000047B', '001703', 'CM0000002', 'OD', 1.0, -9.43, '1001', 'OPD', 'C', '2026-12-12 14:40:00');
INSERT INTO tbInvUserLog (LogID, UserID, Module, LogText, LogDate) VALUES (6, '1001', 'Pharmacy', 'Saved Request under Patient : FLORES, MIGUEL TORRES |  Reference# : 00001001', '2026-12-12 13:00:00');
INSERT INTO tbInvUserLog (LogID, UserID, Module, LogText, LogDate) VALUES (7, '1001', 'Pharmacy', 'Saved Request under Patient : FLORES, MIGUEL TORRES |  Reference# : 00001002', '2026-12-12 14:00:00');
INSERT INTO tbInvUserLog (LogID, UserID, Module, LogText, LogDate) VALUES (8, '1001', 'Pharmacy', 'Saved Request under Patient : FLORES, MIGUEL TORRES |  Reference# : 00001003', '2026-12-12 14:10:00');

-- The counters, and what is on hand at the counter after the day.
UPDATE BILLING.tbAssessmentNum SET assessmentnum = 3, CMAdviseNum = 3 WHERE AssessmentNumID = 1;
UPDATE tbPharmaChargeSlipCounter SET LastNumber = 1004 WHERE Kind = 'CHARGESLIP' AND PatientKey = '';
UPDATE tbPharmaChargeSlipCounter SET LastNumber = 3 WHERE Kind = 'CREDITMEMO' AND PatientKey = '';
UPDATE tbInvent SET OnHand = 2393.0 WHERE ItemID = '100001' AND LocationID = '20';
UPDATE tbInvent SET OnHand = 404.0 WHERE ItemID = '100004' AND LocationID = '20';
UPDATE tbInvent SET OnHand = 906.0 WHERE ItemID = '100011' AND LocationID = '20';

-- GARCIA's senior card (patient 2026000105), updated on List Posted Medicines: that release's box took
-- the 40 characters, longer than today's 30-character box.
UPDATE PATIENT_DATA.tbMaster SET SeniorCitizenID = 'OSCA-2019-1388-BATANGAS-SAN-ISIDRO-00001' WHERE HospNum = '001388';

-- What other modules of the suite wrote. The registration gave D'ANGELO (in-patient 2026000102) a
-- registered name holding a character outside code page 1252.
UPDATE PATIENT_DATA.tbMaster SET LastName = 'D''ANĝELO' WHERE HospNum = '000731';
UPDATE PATIENT_DATA.tbPatient SET LastName = 'D''ANĝELO' WHERE IDNum = '2026000102';
-- The discharge dates of admissions still in, as the suite's modules leave them: the server's empty date
-- (SANTOS, 2026000103) and an empty text (REYES, 2026000104); VILLANUEVA's (2026000107) is a day.
UPDATE PATIENT_DATA.tbPatient SET DCRDate = '1900-01-01 00:00:00' WHERE IDNum = '2026000103';
UPDATE PATIENT_DATA.tbPatient SET DCRDate = '' WHERE IDNum = '2026000104';
