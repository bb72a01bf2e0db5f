-- The tables Tablora adds to the hospital's INVENTORY database, beside the
-- suite's own, with their indexes, in SQL Server's types (2012 or later).
-- The same tables as db/schema/INVENTORY.sql, which writes them for the
-- embedded files. A table or index already there is left as it is, so the
-- script may be run again after an upgrade:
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

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixPharmaIncomeSummary_HostDate' AND object_id = OBJECT_ID(N'dbo.tbPharmaIncomeSummary'))
    CREATE INDEX ixPharmaIncomeSummary_HostDate ON dbo.tbPharmaIncomeSummary (HostID, TransDate);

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
