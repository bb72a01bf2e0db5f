-- The tables Tablora adds to the hospital's INVENTORY database, beside the
-- suite's own, with their indexes, in SQL Server's types (2012 or later).
-- The same tables as db/schema/INVENTORY.sql, which writes them for the
-- embedded files. A table or index already there is left as it is, so the
-- script may be run again after an upgrade; its last part grants the rights
-- the program's login needs (run it as a login that may grant them):
--   sqlcmd -S <server> -d INVENTORY -i db/server/PharmacyTables.sql
-- Dates are DATETIME, amounts MONEY, quantities and rates FLOAT, flags INT.

USE INVENTORY;

IF OBJECT_ID(N'dbo.tbInvSalesInvoice', N'U') IS NULL
    CREATE TABLE dbo.tbInvSalesInvoice (
        SINumber VARCHAR(30) NOT NULL PRIMARY KEY,
        Total MONEY NULL DEFAULT (0),
        Discount MONEY NULL DEFAULT (0),
        Payee VARCHAR(150) NULL,
        CashierID VARCHAR(30) NULL,
        TransDate DATETIME NULL,
        DiscountType VARCHAR(30) NULL,
        Refund MONEY NULL DEFAULT (0),
        isCancelled INT NULL DEFAULT (0),
        CancelDate DATETIME NULL,
        CancelBy VARCHAR(30) NULL
    );

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixInvSalesInvoice_Cashier' AND object_id = OBJECT_ID(N'dbo.tbInvSalesInvoice'))
    CREATE INDEX ixInvSalesInvoice_Cashier ON dbo.tbInvSalesInvoice (CashierID, TransDate);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixInvSalesInvoice_Payee' AND object_id = OBJECT_ID(N'dbo.tbInvSalesInvoice'))
    CREATE INDEX ixInvSalesInvoice_Payee ON dbo.tbInvSalesInvoice (Payee);

IF OBJECT_ID(N'dbo.tbInvSISequence', N'U') IS NULL
    CREATE TABLE dbo.tbInvSISequence (
        UserID VARCHAR(30) NOT NULL PRIMARY KEY,
        SequenceNumber INT NULL DEFAULT (0)
    );

IF OBJECT_ID(N'dbo.tbPharmaCardDiscount', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaCardDiscount (
        CardTypeID INT NOT NULL,
        ItemID VARCHAR(30) NOT NULL,
        Discount FLOAT NULL DEFAULT (0),
        MaxQuantity FLOAT NULL,
        CONSTRAINT PK_tbPharmaCardDiscount PRIMARY KEY (CardTypeID, ItemID)
    );

IF OBJECT_ID(N'dbo.tbPharmaCashNumber', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaCashNumber (
        CashNumberID INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        CashNumber INT NULL DEFAULT (1),
        DrugNumber INT NULL DEFAULT (1),
        NonDrugNumber INT NULL DEFAULT (1),
        ReportDate DATETIME NULL,
        ReportStatus VARCHAR(10) NULL DEFAULT ('O')
    );

IF OBJECT_ID(N'dbo.tbPharmaCashNumberGroup', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaCashNumberGroup (
        CashSlip VARCHAR(30) NOT NULL PRIMARY KEY,
        DrugNumber VARCHAR(30) NULL,
        NonDrugNumber VARCHAR(30) NULL,
        ReportDate DATETIME NULL
    );

IF OBJECT_ID(N'dbo.tbPharmaCashPrint', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaCashPrint (
        CashPrintID INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        UserID VARCHAR(30) NULL,
        CISlip VARCHAR(30) NULL,
        RefNum VARCHAR(30) NULL,
        Idnum VARCHAR(30) NULL,
        ItemID VARCHAR(30) NULL,
        Description VARCHAR(150) NULL,
        Quantity FLOAT NULL DEFAULT (0),
        UnitPrice MONEY NULL DEFAULT (0),
        Amount MONEY NULL DEFAULT (0),
        Discount MONEY NULL DEFAULT (0),
        VATAmount MONEY NULL DEFAULT (0),
        NetAmount MONEY NULL DEFAULT (0),
        CashName VARCHAR(150) NULL,
        CashAddress VARCHAR(150) NULL,
        CashDoctor VARCHAR(150) NULL,
        Senior INT NULL DEFAULT (0),
        TransDate DATETIME NULL,
        ReportDate DATETIME NULL
    );

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaCashPrint_UserID' AND object_id = OBJECT_ID(N'dbo.tbPharmaCashPrint'))
    CREATE INDEX ixPharmaCashPrint_UserID ON dbo.tbPharmaCashPrint (UserID);

IF OBJECT_ID(N'dbo.tbPharmaChargePrint_Dump', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaChargePrint_Dump (
        ChargePrintID INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        UserID VARCHAR(30) NULL,
        RefNum VARCHAR(30) NULL,
        Description VARCHAR(150) NULL,
        Quantity FLOAT NULL DEFAULT (0),
        Amount MONEY NULL DEFAULT (0),
        Idnum VARCHAR(30) NULL,
        ItemID VARCHAR(30) NULL,
        UnitPrice MONEY NULL DEFAULT (0),
        Discount MONEY NULL DEFAULT (0),
        DiscountType VARCHAR(30) NULL,
        Dosage VARCHAR(150) NULL,
        Nurse VARCHAR(150) NULL,
        SCNumber VARCHAR(30) NULL,
        DiscountPercentage FLOAT NULL DEFAULT (0),
        IsVATExempt INT NULL DEFAULT (0),
        TaxableAmount MONEY NULL DEFAULT (0),
        VATAmount MONEY NULL DEFAULT (0),
        OrigUnitPrice MONEY NULL DEFAULT (0),
        NetAmount MONEY NULL DEFAULT (0),
        isMDRP INT NULL DEFAULT (0),
        SCPWDID VARCHAR(30) NULL,
        S2ID VARCHAR(30) NULL
    );

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaChargePrintDump_Key' AND object_id = OBJECT_ID(N'dbo.tbPharmaChargePrint_Dump'))
    CREATE INDEX ixPharmaChargePrintDump_Key ON dbo.tbPharmaChargePrint_Dump (UserID, Idnum, RefNum);

IF OBJECT_ID(N'dbo.tbPharmaChargeSlipCounter', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaChargeSlipCounter (
        Kind VARCHAR(30) NOT NULL,
        PatientKey VARCHAR(30) NOT NULL DEFAULT (''),
        LastNumber INT NOT NULL DEFAULT (0),
        CONSTRAINT PK_tbPharmaChargeSlipCounter PRIMARY KEY (Kind, PatientKey)
    );

IF OBJECT_ID(N'dbo.tbPharmaChoiceLog', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaChoiceLog (
        ChoiceLogID INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        Choice VARCHAR(10) NULL,
        ItemID VARCHAR(30) NULL,
        Quantity FLOAT NULL,
        Stock FLOAT NULL,
        UserID VARCHAR(30) NULL,
        LogDate DATETIME NULL
    );

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaChoiceLog_Date' AND object_id = OBJECT_ID(N'dbo.tbPharmaChoiceLog'))
    CREATE INDEX ixPharmaChoiceLog_Date ON dbo.tbPharmaChoiceLog (LogDate);

IF OBJECT_ID(N'dbo.tbPharmaColorCoding', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaColorCoding (
        ColorCodingID INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        RED VARCHAR(100) NULL,
        BLUE VARCHAR(100) NULL,
        GREEN VARCHAR(100) NULL,
        ORANGE VARCHAR(100) NULL
    );

IF OBJECT_ID(N'dbo.tbPharmaCompanyMeds', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaCompanyMeds (
        CompanyMedsID INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        ChargeSlip VARCHAR(30) NULL,
        HospNum VARCHAR(30) NULL,
        IDNum VARCHAR(30) NULL,
        ItemID VARCHAR(30) NULL,
        UnitPrice MONEY NULL DEFAULT (0),
        Quantity FLOAT NULL DEFAULT (0),
        Amount MONEY NULL DEFAULT (0),
        MarkUp FLOAT NULL DEFAULT (0),
        ListCost MONEY NULL DEFAULT (0),
        TransDate DATETIME NULL
    );

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaCompanyMeds_ChargeSlip' AND object_id = OBJECT_ID(N'dbo.tbPharmaCompanyMeds'))
    CREATE INDEX ixPharmaCompanyMeds_ChargeSlip ON dbo.tbPharmaCompanyMeds (ChargeSlip);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaCompanyMeds_IDNum' AND object_id = OBJECT_ID(N'dbo.tbPharmaCompanyMeds'))
    CREATE INDEX ixPharmaCompanyMeds_IDNum ON dbo.tbPharmaCompanyMeds (IDNum);

IF OBJECT_ID(N'dbo.tbPharmaComputerLocation', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaComputerLocation (
        HostID VARCHAR(30) NOT NULL PRIMARY KEY,
        LocationID VARCHAR(30) NULL,
        isSatelite INT NULL DEFAULT (0),
        UpdateDate DATETIME NULL
    );

IF OBJECT_ID(N'dbo.tbPharmaDispenser', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaDispenser (
        Code VARCHAR(30) NOT NULL PRIMARY KEY,
        DispenserName VARCHAR(150) NULL,
        EmployeeID VARCHAR(30) NULL,
        Status VARCHAR(10) NULL DEFAULT ('A')
    );

IF OBJECT_ID(N'dbo.tbPharmaIncomeSummary', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaIncomeSummary (
        IncomeSummaryID INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        HostID VARCHAR(30) NULL,
        MadeOn DATETIME NULL,
        PatientType VARCHAR(10) NULL,
        TransDate DATETIME NULL,
        RefNum VARCHAR(30) NULL,
        IDNum VARCHAR(30) NULL,
        ItemID VARCHAR(30) NULL,
        ItemName VARCHAR(150) NULL,
        ItemClassificationID VARCHAR(30) NULL,
        RevenueID VARCHAR(30) NULL,
        Quantity FLOAT NULL DEFAULT (0),
        Amount MONEY NULL DEFAULT (0),
        Discount MONEY NULL DEFAULT (0),
        NetAmount MONEY NULL DEFAULT (0),
        Cost MONEY NULL DEFAULT (0),
        UserID VARCHAR(30) NULL,
        Shift INT NULL,
        LocationID VARCHAR(30) NULL
    );

-- An earlier version kept its lines under each workstation's process id,
-- which this version reads no more: they are emptied once, as the column
-- that dates each line is added. The lines of a running copy of that
-- version go with them; its next rebuild makes them again.
IF COL_LENGTH(N'dbo.tbPharmaIncomeSummary', N'MadeOn') IS NULL
    TRUNCATE TABLE dbo.tbPharmaIncomeSummary;

IF COL_LENGTH(N'dbo.tbPharmaIncomeSummary', N'MadeOn') IS NULL
    ALTER TABLE dbo.tbPharmaIncomeSummary ADD MadeOn DATETIME NULL;

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaIncomeSummary_HostDate' AND object_id = OBJECT_ID(N'dbo.tbPharmaIncomeSummary'))
    CREATE INDEX ixPharmaIncomeSummary_HostDate ON dbo.tbPharmaIncomeSummary (HostID, TransDate);

-- Run apart: in the batch that adds the column, the column is not yet known when the batch is compiled.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaIncomeSummary_MadeOn' AND object_id = OBJECT_ID(N'dbo.tbPharmaIncomeSummary'))
    EXEC (N'CREATE INDEX ixPharmaIncomeSummary_MadeOn ON dbo.tbPharmaIncomeSummary (MadeOn);');

-- What a line of a document was discounted, by its stock-card row's own key.
-- Billed 1: billing credits it on the document, the row keeps the amount
-- before it; 0: the row's amount is already less it. A document saved
-- before this table has no row here and is read as before.
IF OBJECT_ID(N'dbo.tbPharmaLineDiscount', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaLineDiscount (
        StockCardID INT NOT NULL PRIMARY KEY,
        Discount MONEY NULL DEFAULT (0),
        Billed INT NULL DEFAULT (0)
    );

-- Where a take-back's units came from: one row for each issue row of its
-- slip's item it took units of, with what those units charged (Amount) and
-- were discounted (Discount, as the issue row's tbPharmaLineDiscount, Billed
-- alike; none when that row kept no discount of its own). Written beside the
-- take-back's tbPharmaLineDiscount row; a take-back saved before this table,
-- or of a slip whose lines kept no discounts, has none.
IF OBJECT_ID(N'dbo.tbPharmaTakeBackPart', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaTakeBackPart (
        StockCardID INT NOT NULL,
        IssueStockCardID INT NOT NULL,
        Quantity FLOAT NULL DEFAULT (0),
        Amount MONEY NULL DEFAULT (0),
        Discount MONEY NULL,
        Billed INT NULL DEFAULT (0),
        CONSTRAINT PK_tbPharmaTakeBackPart PRIMARY KEY (StockCardID, IssueStockCardID)
    );

IF OBJECT_ID(N'dbo.tbPharmaMarkUpGroup', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaMarkUpGroup (
        MarkUpGroupID VARCHAR(30) NOT NULL PRIMARY KEY,
        Description VARCHAR(150) NULL,
        CASH FLOAT NULL DEFAULT (0),
        Employee FLOAT NULL DEFAULT (0),
        SeniorCitizenIn FLOAT NULL DEFAULT (0),
        SeniorCitizenOut FLOAT NULL DEFAULT (0),
        VAT FLOAT NULL DEFAULT (0)
    );

IF OBJECT_ID(N'dbo.tbPharmaOptions', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaOptions (
        OptionsID INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        CommunicationTimer INT NULL,
        SeniorCitizenDiscount INT NULL
    );

IF OBJECT_ID(N'dbo.tbPharmaPackageRequest', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaPackageRequest (
        PackageRequestID INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        ChargeSlip VARCHAR(30) NULL,
        HospNum VARCHAR(30) NULL,
        IDNum VARCHAR(30) NULL,
        RevenueID VARCHAR(30) NULL DEFAULT ('PH'),
        PackageID VARCHAR(30) NULL,
        ItemID VARCHAR(30) NULL,
        Quantity FLOAT NULL DEFAULT (0),
        Amount MONEY NULL DEFAULT (0),
        RequestDate DATETIME NULL,
        Status VARCHAR(10) NULL,
        ProcessBy VARCHAR(30) NULL,
        ProcessDate DATETIME NULL
    );

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaPackageRequest_ChargeSlip' AND object_id = OBJECT_ID(N'dbo.tbPharmaPackageRequest'))
    CREATE INDEX ixPharmaPackageRequest_ChargeSlip ON dbo.tbPharmaPackageRequest (ChargeSlip);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaPackageRequest_Date' AND object_id = OBJECT_ID(N'dbo.tbPharmaPackageRequest'))
    CREATE INDEX ixPharmaPackageRequest_Date ON dbo.tbPharmaPackageRequest (RequestDate, Status);

IF OBJECT_ID(N'dbo.tbPharmaRxMark', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaRxMark (
        IDNum VARCHAR(30) NOT NULL PRIMARY KEY,
        RxOn INT NULL DEFAULT (0),
        MarkDate DATETIME NULL
    );

IF OBJECT_ID(N'dbo.tbPharmaSaveMark', N'U') IS NULL
    CREATE TABLE dbo.tbPharmaSaveMark (
        MarkID VARCHAR(40) NOT NULL PRIMARY KEY,
        SaveNumber INT NOT NULL DEFAULT (0),
        MarkedOn DATETIME NULL,
        DocumentKind VARCHAR(100) NULL,
        DocumentNo VARCHAR(100) NULL,
        PartyName VARCHAR(200) NULL,
        Total VARCHAR(30) NULL
    );

-- A mark table an earlier version made names no document: its columns are added.
IF COL_LENGTH(N'dbo.tbPharmaSaveMark', N'DocumentKind') IS NULL
    ALTER TABLE dbo.tbPharmaSaveMark ADD DocumentKind VARCHAR(100) NULL;

IF COL_LENGTH(N'dbo.tbPharmaSaveMark', N'DocumentNo') IS NULL
    ALTER TABLE dbo.tbPharmaSaveMark ADD DocumentNo VARCHAR(100) NULL;

IF COL_LENGTH(N'dbo.tbPharmaSaveMark', N'PartyName') IS NULL
    ALTER TABLE dbo.tbPharmaSaveMark ADD PartyName VARCHAR(200) NULL;

IF COL_LENGTH(N'dbo.tbPharmaSaveMark', N'Total') IS NULL
    ALTER TABLE dbo.tbPharmaSaveMark ADD Total VARCHAR(30) NULL;

-- The rights the program's login needs, and no more, given to the role
-- TabloraPharmacy in each database: on each table what the program reads
-- (SELECT) and writes (INSERT, UPDATE, DELETE), and EXECUTE on each procedure
-- and function it calls. A login sees in the catalogue only the tables it has
-- a right on, so each of the program's own tables above is granted SELECT at
-- least, for the sign-in's check to find it. Make the login a member of the
-- role in each database, for example for the login pharmacy:
--   USE INVENTORY; CREATE USER pharmacy FOR LOGIN pharmacy;
--   ALTER ROLE TabloraPharmacy ADD MEMBER pharmacy;
-- and the same in PATIENT_DATA, BILLING, BUILD_FILE, PASSWORD, STATION and
-- RADIOLOGY (a user that stands already needs only the ALTER ROLE).

USE INVENTORY;
IF DATABASE_PRINCIPAL_ID(N'TabloraPharmacy') IS NULL CREATE ROLE TabloraPharmacy;
GRANT SELECT, DELETE ON dbo.Pharma_IncomeCash TO TabloraPharmacy;
GRANT SELECT ON dbo.tbChargeSlipTerminal TO TabloraPharmacy;
GRANT SELECT ON dbo.tbForGeneric TO TabloraPharmacy;
GRANT SELECT ON dbo.tbHospitalInfo TO TabloraPharmacy;
GRANT SELECT ON dbo.tbInvClassification TO TabloraPharmacy;
GRANT SELECT ON dbo.tbInvent TO TabloraPharmacy;
GRANT SELECT ON dbo.tbInvLocation TO TabloraPharmacy;
GRANT SELECT ON dbo.tbInvMaster TO TabloraPharmacy;
GRANT SELECT ON dbo.tbInvPrescriptionOrders TO TabloraPharmacy;
GRANT SELECT, INSERT, UPDATE ON dbo.tbInvSalesInvoice TO TabloraPharmacy;
GRANT SELECT ON dbo.tbInvSISequence TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbInvStockCard TO TabloraPharmacy;
GRANT SELECT ON dbo.tbInvSupplier TO TabloraPharmacy;
GRANT SELECT ON dbo.tbInvSwitch TO TabloraPharmacy;
GRANT SELECT ON dbo.tbInvUnitOfMeasure TO TabloraPharmacy;
GRANT SELECT, INSERT ON dbo.tbInvUserLog TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaCardDiscount TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaCardMaster TO TabloraPharmacy;
GRANT SELECT, INSERT ON dbo.tbPharmaCardType TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbPharmaCashNumber TO TabloraPharmacy;
GRANT SELECT, INSERT, DELETE ON dbo.tbPharmaCashNumberGroup TO TabloraPharmacy;
GRANT SELECT, INSERT, DELETE ON dbo.tbPharmaCashPrint TO TabloraPharmacy;
GRANT SELECT, INSERT ON dbo.tbPharmaCashStockCard TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbPharmaChargePrint TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaChargePrint_Dump TO TabloraPharmacy;
GRANT SELECT, INSERT, UPDATE ON dbo.tbPharmaChargeSlipCounter TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaChoiceLog TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbPharmaCMPrint TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaColorCoding TO TabloraPharmacy;
GRANT SELECT, UPDATE, DELETE ON dbo.tbPharmaCommunication TO TabloraPharmacy;
GRANT SELECT, INSERT ON dbo.tbPharmaCompanyMeds TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaComputerLocation TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaDiscounts TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaDiscountType TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaDispenser TO TabloraPharmacy;
GRANT SELECT, INSERT, DELETE ON dbo.tbPharmaIncomeSummary TO TabloraPharmacy;
GRANT SELECT, INSERT ON dbo.tbPharmaLineDiscount TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaMarkUpGroup TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaMaxCharges TO TabloraPharmacy;
GRANT SELECT, INSERT, UPDATE ON dbo.tbPharmaOptions TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaPackageRequest TO TabloraPharmacy;
GRANT SELECT, INSERT, UPDATE ON dbo.tbPharmaRxMark TO TabloraPharmacy;
GRANT SELECT, INSERT, UPDATE ON dbo.tbPharmaSaveMark TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPharmaSwitch TO TabloraPharmacy;
GRANT SELECT, INSERT ON dbo.tbPharmaTakeBackPart TO TabloraPharmacy;
GRANT SELECT, INSERT, UPDATE ON dbo.tbPharmaUserSettings TO TabloraPharmacy;
GRANT SELECT ON dbo.tbShiftDesc TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Drug_AddStockCard TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Drug_DiscontinueInfo TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Drug_ListPendingPrescription TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Drug_ListTranscription TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Drug_MiniInfo TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Drug_UpdateUnitDose TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Fn_Inv_PDEASQL TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Nurse_UpdateUnitDose TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_AppendCharge TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_AppendCharge_dump TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_AppendCM TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_AssessmentList TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_AssessmentList_WithSearch TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CancelNursingRequest TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CashAssessmentInfo TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CashDailyReportLoad TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CashDailyReportLoadUserid TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CashRevokeAssessment TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CheckClearance TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CheckVantelRequest TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CheckWithPending TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_ClearPatientForDischarge TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CompanySearchEmp TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_ConfirmReturnMeds TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_CreditMemoCommunication TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_DeleteCashPrint TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_EraseCharge TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_EraseCharge_Dump TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_EraseCM TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetAntiBioticClass TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetCashReprint TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetChargePrint TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetChargesAccount TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetCMPrint TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetColorCoding TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetCompany TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetDiscountInfo TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetDispensingLocation TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetGeneric TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetGSISAmount TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetMarkUp TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetMedicareType TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetOpdAdmissionDate TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetPassword TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetPatientTotalCharges TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetPharmaPatientsCategory TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetPrescription TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetProductToReplace TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetRoomClassAndMarkUp TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetShift TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetStation TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetVantelRequest_Details TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetVantelRequest_Header TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GetVantelRequest_Process TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_GlobalAssess TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_InsertDiscountType TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_IsMedicareItem TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_IssuedDate TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_LoadCardInfo TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_LoadDischargeNotice TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_LoadDischargeNoticeCount TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_LoadDischargeNoticePatient TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_LoadDischargeNoticeWarning TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_LoadDiscount TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_LoadORDetails TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_MasterPatientInfo TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_OkeyCharge TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_OkeyChargeOPD TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_PaidAssessmentItems TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_PaidAssessmentList TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_PatientListPending_ER TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_PatientTranscription TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_PrescriptionList TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_RxOff TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_RxOn TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_SaveComputerLocation TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_SearchAccount TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_SearchCashTransbyName TO TabloraPharmacy;
GRANT EXECUTE ON dbo.Pharma_SearchEmployee TO TabloraPharmacy;
GRANT EXECUTE ON dbo.PharmaCsr_Check_Communication_In TO TabloraPharmacy;
GRANT EXECUTE ON dbo.PharmaCsr_Check_Communication_In_Count TO TabloraPharmacy;
GRANT EXECUTE ON dbo.PharmaCsr_Check_Communication_Out TO TabloraPharmacy;
GRANT EXECUTE ON dbo.PharmaCsr_Check_Communication_Out_Count TO TabloraPharmacy;
GRANT EXECUTE ON dbo.PharmaCsr_Check_Communication_Out_Count_ER TO TabloraPharmacy;
GRANT EXECUTE ON dbo.PharmaCsr_Check_Communication_Out_ER TO TabloraPharmacy;
GRANT EXECUTE ON dbo.PharmaCSR_GetHMOPrice TO TabloraPharmacy;
GRANT EXECUTE ON dbo.PharmaCSR_GetVarneloPrice TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_AuditTrailLogs TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_Get_Sequence_Num TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_GetVAPrice TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_inv_PharmaExpiringDrugs TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_Save_Update_Sequence_Num TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_SaveUserLog TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_SI_Cancel TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_SI_Get_Details TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_SI_List TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_SI_Save TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_SI_Search TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_StockCardList TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_StockCardList_ASC TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Inv_UserLocation TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Pharma_CountPurchasedItem TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Pharma_DuplicateBarcode TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Pharma_Insert_CompanyMeds TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Pharma_LoadPostReturns TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Pharma_LogChoice TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Pharma_SaveSurcharge TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Pharma_SearchSurcharge TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Pharma_Validate_Chargeslip TO TabloraPharmacy;
GRANT EXECUTE ON dbo.spCash_SaveCMAdvise TO TabloraPharmacy;
GRANT EXECUTE ON dbo.UpdateChargeSlip_PerUser TO TabloraPharmacy;

USE PATIENT_DATA;
IF DATABASE_PRINCIPAL_ID(N'TabloraPharmacy') IS NULL CREATE ROLE TabloraPharmacy;
GRANT SELECT ON dbo.tbHospitalInfo TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbMaster TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbOutPatient TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbPatient TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbPatient2 TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_aopd_GetNewOPDID TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_aopd_Update_tbOutpatient TO TabloraPharmacy;

USE BILLING;
IF DATABASE_PRINCIPAL_ID(N'TabloraPharmacy') IS NULL CREATE ROLE TabloraPharmacy;
GRANT SELECT, INSERT, UPDATE ON dbo.tbAssessmentNum TO TabloraPharmacy;
GRANT SELECT ON dbo.tbBillCharges TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbCashAssessment TO TabloraPharmacy;
GRANT SELECT ON dbo.tbCashCreditAdvise TO TabloraPharmacy;
GRANT SELECT ON dbo.tbHospitalInfo TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Pars_GetAccountName TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_PARS_SaveCharges_Discount TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_PARS_SearchRefNum TO TabloraPharmacy;

USE BUILD_FILE;
IF DATABASE_PRINCIPAL_ID(N'TabloraPharmacy') IS NULL CREATE ROLE TabloraPharmacy;
GRANT SELECT ON dbo.tbCoBusinessClass TO TabloraPharmacy;
GRANT SELECT ON dbo.tbCoCompany TO TabloraPharmacy;
GRANT SELECT ON dbo.tbCoDiscountRates TO TabloraPharmacy;
GRANT SELECT ON dbo.tbCoDoctor TO TabloraPharmacy;
GRANT SELECT ON dbo.tbCoDosage TO TabloraPharmacy;
GRANT SELECT ON dbo.tbCoPackage TO TabloraPharmacy;
GRANT SELECT ON dbo.tbCoRevenueCode TO TabloraPharmacy;
GRANT SELECT ON dbo.tbCoRoom TO TabloraPharmacy;
GRANT SELECT ON dbo.tbCoStation TO TabloraPharmacy;
GRANT SELECT ON dbo.tbDbImage TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Bui_GetVarneloPatient TO TabloraPharmacy;
GRANT EXECUTE ON dbo.sp_Build_GetExecutivePackage TO TabloraPharmacy;

USE PASSWORD;
IF DATABASE_PRINCIPAL_ID(N'TabloraPharmacy') IS NULL CREATE ROLE TabloraPharmacy;
GRANT SELECT ON dbo.tbPasswordMain TO TabloraPharmacy;
GRANT SELECT ON dbo.tbPasswordMaster TO TabloraPharmacy;

USE STATION;
IF DATABASE_PRINCIPAL_ID(N'TabloraPharmacy') IS NULL CREATE ROLE TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbNurseCommunicationFile TO TabloraPharmacy;
GRANT SELECT ON dbo.tbNurseDischargeNotice TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbNurseHomeMeds TO TabloraPharmacy;
GRANT SELECT ON dbo.tbNurseSetup TO TabloraPharmacy;
GRANT SELECT, UPDATE ON dbo.tbNurseTranscription TO TabloraPharmacy;
GRANT SELECT ON dbo.tbNurseUnitDose TO TabloraPharmacy;

USE RADIOLOGY;
IF DATABASE_PRINCIPAL_ID(N'TabloraPharmacy') IS NULL CREATE ROLE TabloraPharmacy;
GRANT EXECUTE ON dbo.Radiology_CheckIfHMO TO TabloraPharmacy;
