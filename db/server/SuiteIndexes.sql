-- The indexes Tablora's reads seek by on the suite's own tables, for the
-- hospital's DBA to run once on the server (SQL Server 2012 or later):
--   sqlcmd -S <server> -i db/server/SuiteIndexes.sql
-- The server has no skip-scan: a report of a period reads the whole stock
-- card unless an index starts with the date it bounds. Each index is named
-- as the embedded schema (db/schema) names it, and made only where none of
-- that name stands, so the script may be run again after an upgrade. Making
-- one on a large table takes a while and locks it: run it out of hours.

USE INVENTORY;

-- Every report of a period: the posted lines of its dates.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixInvStockCard_TransDate' AND object_id = OBJECT_ID(N'dbo.tbInvStockCard'))
    CREATE INDEX ixInvStockCard_TransDate ON dbo.tbInvStockCard (TransDate);

-- A range of sales invoices, a slip's lines, a receipt's lines.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixInvStockCard_RefNum' AND object_id = OBJECT_ID(N'dbo.tbInvStockCard'))
    CREATE INDEX ixInvStockCard_RefNum ON dbo.tbInvStockCard (RefNum);

-- A credit memo's or adjustment slip's lines, which share its credit.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixInvStockCard_CreditMemoNum' AND object_id = OBJECT_ID(N'dbo.tbInvStockCard'))
    CREATE INDEX ixInvStockCard_CreditMemoNum ON dbo.tbInvStockCard (CreditMemoNum);

-- A patient's lines: the posted medicines' lists, a drug's first dose, an employee's slips.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixInvStockCard_PatientItem' AND object_id = OBJECT_ID(N'dbo.tbInvStockCard'))
    CREATE INDEX ixInvStockCard_PatientItem ON dbo.tbInvStockCard (IdNum, ItemID, SummaryCode, TransDate);

-- An item's card at a location, by date.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixInvStockCard_ItemLocDateSeq' AND object_id = OBJECT_ID(N'dbo.tbInvStockCard'))
    CREATE INDEX ixInvStockCard_ItemLocDateSeq ON dbo.tbInvStockCard (ItemID, LocationID, TransDate, SequenceNumber);

-- The stock expiring in a period, at every location.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixInvent_ExpiryDate' AND object_id = OBJECT_ID(N'dbo.tbInvent'))
    CREATE INDEX ixInvent_ExpiryDate ON dbo.tbInvent (ExpiryDate);

USE BILLING;

-- The credit advices of a period, and a receipt's advices.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixCashCreditAdvise_TransDate' AND object_id = OBJECT_ID(N'dbo.tbCashCreditAdvise'))
    CREATE INDEX ixCashCreditAdvise_TransDate ON dbo.tbCashCreditAdvise (TransDate);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixCashCreditAdvise_OR' AND object_id = OBJECT_ID(N'dbo.tbCashCreditAdvise'))
    CREATE INDEX ixCashCreditAdvise_OR ON dbo.tbCashCreditAdvise (ORNumber, ItemID);

-- A paid receipt (a cash line), and the card transactions of a period.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixCashAssessment_ORNumber' AND object_id = OBJECT_ID(N'dbo.tbCashAssessment'))
    CREATE INDEX ixCashAssessment_ORNumber ON dbo.tbCashAssessment (ORNumber);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixCashAssessment_TransDate' AND object_id = OBJECT_ID(N'dbo.tbCashAssessment'))
    CREATE INDEX ixCashAssessment_TransDate ON dbo.tbCashAssessment (TransDate);

-- What billing credited a slip, credit memo or adjustment slip, for the patient it names.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixBillCharges_Document' AND object_id = OBJECT_ID(N'dbo.tbBillCharges'))
    CREATE INDEX ixBillCharges_Document ON dbo.tbBillCharges (RefNum, IDNum, DrCr);

USE PATIENT_DATA;

-- The admissions of a period, and the patients still admitted (the empty
-- date is read as a date: emptyDate in the program).
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPatient_AdmDate' AND object_id = OBJECT_ID(N'dbo.tbPatient'))
    CREATE INDEX ixPatient_AdmDate ON dbo.tbPatient (AdmDate);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPatient_DCRDate' AND object_id = OBJECT_ID(N'dbo.tbPatient'))
    CREATE INDEX ixPatient_DCRDate ON dbo.tbPatient (DCRDate);

USE STATION;

-- The discharge notices not yet cleared, and those of a day.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixNurseDischargeNotice_Uncleared' AND object_id = OBJECT_ID(N'dbo.tbNurseDischargeNotice'))
    CREATE INDEX ixNurseDischargeNotice_Uncleared ON dbo.tbNurseDischargeNotice (ClearDate, RevenueID);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixNurseDischargeNotice_NoticeDate' AND object_id = OBJECT_ID(N'dbo.tbNurseDischargeNotice'))
    CREATE INDEX ixNurseDischargeNotice_NoticeDate ON dbo.tbNurseDischargeNotice (NoticeDate);
