-- INVENTORY: the default database of the connection.
-- Items, stock, stock card, pharmacy set-up, print buffers, and the logs and counters of the pharmacy.
-- Dates are DATETIME holding text 'yyyy-MM-dd HH:mm:ss', money is NUMERIC, flags are 0/1 integers.
-- A text is VARCHAR(n) in every script here: n is its width on the hospital's server, which refuses
-- anything longer; a box whose text lands there holds at most n characters (columnWidth).

-- Item master. One row per item.
CREATE TABLE IF NOT EXISTS tbInvMaster (
    ItemID VARCHAR(30) NOT NULL PRIMARY KEY,
    ItemName VARCHAR(150),
    ItemDesc VARCHAR(150),
    BrandName VARCHAR(150),
    Barcode VARCHAR(30),
    GenericID VARCHAR(30),
    SupplierID VARCHAR(30),
    ItemClassificationID VARCHAR(30),
    UnitOfMeasureID VARCHAR(30),
    isMDRP INTEGER DEFAULT 0,
    MDRPDrugPrice NUMERIC DEFAULT 0,
    isSeniorDiscounted INTEGER DEFAULT 1,
    FixedEmp NUMERIC DEFAULT 0,
    isVATExempt INTEGER DEFAULT 0,
    PNF INTEGER DEFAULT 0,
    ItemStatus INTEGER DEFAULT 0,
    Packing REAL DEFAULT 1,
    ListCost NUMERIC DEFAULT 0,
    AverageCost NUMERIC DEFAULT 0,
    Unrestricted INTEGER DEFAULT 1,
-- Attributes served to the windows only through procedures.
-- 'O' marks a unit-dose (oral) drug.
    OralOrInjectible VARCHAR(10),
-- '1' to '5' colour the item, anything else leaves it plain.
    AntibioticClassID VARCHAR(30),
-- 'N' = not a medicare item.
    MedicareType VARCHAR(30) DEFAULT 'N',
    MarkUpGroupID VARCHAR(30),
-- 1 prints one barcode label per unit, 0 one label per line.
    DuplicateBarcode INTEGER DEFAULT 1
);
CREATE INDEX IF NOT EXISTS ixInvMaster_ItemName ON tbInvMaster(ItemName);
CREATE INDEX IF NOT EXISTS ixInvMaster_Barcode ON tbInvMaster(Barcode);
CREATE INDEX IF NOT EXISTS ixInvMaster_GenericID ON tbInvMaster(GenericID);
CREATE INDEX IF NOT EXISTS ixInvMaster_BrandName ON tbInvMaster(BrandName);

-- Stock and prices of one item at one location.
CREATE TABLE IF NOT EXISTS tbInvent (
    ItemID VARCHAR(30) NOT NULL,
    LocationID VARCHAR(30) NOT NULL,
    OnHand REAL DEFAULT 0,
    MinStockLevel REAL DEFAULT 0,
    ItemStatus INTEGER DEFAULT 0,
    FixedPrice NUMERIC,
    FixedCharge NUMERIC,
    HMOMarkupInPrice NUMERIC,
    HMOMarkupOutPrice NUMERIC,
    Packing REAL,
    LastInventoryCount REAL,
-- Prices the drug component reads per location.
    SellingPriceIn NUMERIC DEFAULT 0,
    SellingPriceOut NUMERIC DEFAULT 0,
    UnitCost NUMERIC DEFAULT 0,
    RateA NUMERIC DEFAULT 0,
    RateB NUMERIC DEFAULT 0,
    MarkupIn REAL DEFAULT 0,
    MarkupOut REAL DEFAULT 0,
-- The manufacturer's discount of the item: a percentage, or an amount.
    MacDiscPercent REAL DEFAULT 0,
    MacDiscAmount NUMERIC DEFAULT 0,
-- Prices of special payers, each read by its own procedure.
    HMOPrice NUMERIC,
    VarneloPrice NUMERIC,
    VASellingPrice NUMERIC,
    GSISAmount NUMERIC,
-- Nearest expiry of the lot on hand, drives the expiring-drugs alert.
    ExpiryDate DATETIME,
    PRIMARY KEY (ItemID, LocationID)
);
-- A location's active items, and the nearest expiries first (the expiring-drugs alert).
CREATE INDEX IF NOT EXISTS ixInvent_LocationExpiry ON tbInvent(LocationID, ItemStatus, ExpiryDate);
-- Only the items at or below their minimum: the critical-stock alert finds one without reading the others.
CREATE INDEX IF NOT EXISTS ixInvent_Critical ON tbInvent(LocationID, ItemStatus) WHERE OnHand <= MinStockLevel;
-- The stock expiring in a period, at every location.
CREATE INDEX IF NOT EXISTS ixInvent_ExpiryDate ON tbInvent(ExpiryDate);

-- Stock card: one line per movement of one item at one location.
CREATE TABLE IF NOT EXISTS tbInvStockCard (
    StockCardID INTEGER PRIMARY KEY AUTOINCREMENT,
    SummaryCode VARCHAR(30),
    HospNum VARCHAR(30),
    IdNum VARCHAR(30),
    ItemID VARCHAR(30),
    TransDate DATETIME,
    RevenueID VARCHAR(30),
    RefNum VARCHAR(30),
    Quantity REAL DEFAULT 0,
    QuantityRec REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    UserID VARCHAR(30),
    DosageID VARCHAR(30),
    ClinicID VARCHAR(30),
    ItemType VARCHAR(10),
    RequestByID VARCHAR(30),
    LocationID VARCHAR(30),
    TargetLocationID VARCHAR(30),
    RoomID VARCHAR(30),
    Remark VARCHAR(100),
    RequestNumber VARCHAR(30),
    InOut VARCHAR(10),
    Communication INTEGER DEFAULT 0,
    PostOrReturn INTEGER DEFAULT 0,
    CreditMemoNum VARCHAR(30),
    DispenserCode INTEGER,
    CashName VARCHAR(150),
    Sequence VARCHAR(30),
    ReportDate DATETIME,
    Shift INTEGER,
    Senior INTEGER DEFAULT 0,
    AcctNum VARCHAR(30),
    CashAddress VARCHAR(150),
    CashDoctor VARCHAR(150),
    DisCompute INTEGER DEFAULT 0,
    PackageID VARCHAR(30),
    DiscountRevenueID VARCHAR(30),
    Discount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
-- Running balance of the item at the location after this line.
    Balance REAL DEFAULT 0,
    SequenceNumber INTEGER DEFAULT 0,
    VerifyID VARCHAR(30),
    isDirectTransaction INTEGER DEFAULT 0,
    Remarks VARCHAR(100),
    VATExempt INTEGER DEFAULT 0,
    CashIDnum VARCHAR(30)
);
CREATE INDEX IF NOT EXISTS ixInvStockCard_RefNum ON tbInvStockCard(RefNum);
CREATE INDEX IF NOT EXISTS ixInvStockCard_CreditMemoNum ON tbInvStockCard(CreditMemoNum);
-- A patient's lines, and one item's issues to him newest first (the previous-orders profile).
CREATE INDEX IF NOT EXISTS ixInvStockCard_PatientItem ON tbInvStockCard(IdNum, ItemID, SummaryCode, TransDate);
CREATE INDEX IF NOT EXISTS ixInvStockCard_HospNum ON tbInvStockCard(HospNum);
CREATE INDEX IF NOT EXISTS ixInvStockCard_RequestNumber ON tbInvStockCard(RequestNumber);
CREATE INDEX IF NOT EXISTS ixInvStockCard_AcctNum ON tbInvStockCard(AcctNum);
-- The lines of a period, which every report of postings reads.
CREATE INDEX IF NOT EXISTS ixInvStockCard_TransDate ON tbInvStockCard(TransDate);

-- Item classifications. A name containing 'Dangerous Drug' marks dangerous drugs.
CREATE TABLE IF NOT EXISTS tbInvClassification (
    ItemClassificationID VARCHAR(30) NOT NULL PRIMARY KEY,
    ItemClassificationName VARCHAR(150),
-- 'A' active, 'I' inactive.
    Status VARCHAR(10) DEFAULT 'A',
-- 'D' drug classifications.
    classificationtype VARCHAR(10)
);

CREATE TABLE IF NOT EXISTS tbInvUnitOfMeasure (
    UnitOfMeasureID VARCHAR(30) NOT NULL PRIMARY KEY,
    UnitOfMeasure VARCHAR(150)
);

CREATE TABLE IF NOT EXISTS tbInvSupplier (
    SupplierID VARCHAR(30) NOT NULL PRIMARY KEY,
    SupplierName VARCHAR(150)
);

CREATE TABLE IF NOT EXISTS tbForGeneric (
    GenericID VARCHAR(30) NOT NULL PRIMARY KEY,
    GenericName VARCHAR(150)
);
CREATE INDEX IF NOT EXISTS ixForGeneric_Name ON tbForGeneric(GenericName);

CREATE TABLE IF NOT EXISTS tbInvLocation (
    LocationID VARCHAR(30) NOT NULL PRIMARY KEY,
    Location VARCHAR(150),
    inventorytype VARCHAR(10),
    IsWareHouse INTEGER DEFAULT 0,
    IsDispensingArea INTEGER DEFAULT 0,
-- 'I' inactive, null counts as active.
    Status VARCHAR(10),
    AllowOrder INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixInvLocation_Location ON tbInvLocation(Location);

-- Feature switches. A missing row or a null value means off.
CREATE TABLE IF NOT EXISTS tbPharmaSwitch (
    IDKey VARCHAR(30),
    KeyValue INTEGER,
    Description VARCHAR(150)
);

CREATE TABLE IF NOT EXISTS tbInvSwitch (
    IDKey VARCHAR(30),
    KeyValue INTEGER,
    Description VARCHAR(150)
);
-- Keys are not unique: the switch object takes the later of two rows.
CREATE INDEX IF NOT EXISTS ixPharmaSwitch_Key ON tbPharmaSwitch(IDKey);
CREATE INDEX IF NOT EXISTS ixInvSwitch_Key ON tbInvSwitch(IDKey);

-- Hospital flags of the pharmacy. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbHospitalInfo (
    HospitalInfoID INTEGER PRIMARY KEY AUTOINCREMENT,
    isSocializePricing INTEGER,
    isOPDPrice INTEGER,
    MaximumReceiptEntry INTEGER,
    isEmpCreditLimit INTEGER,
    ShowColorAntibioticClass INTEGER,
-- A flag here, the counter of the same name lives in BILLING.tbAssessmentNum.
    PreNumberAssessment INTEGER,
    PresetDiscPercent INTEGER,
    DefaultDiscount INTEGER,
    isSeparateER INTEGER,
    IsPharmaPackageRequest INTEGER,
    isvarnelo INTEGER,
    IsEmployeeDiscountPH INTEGER,
    IsHasValidation INTEGER,
    IsCheckBarCode INTEGER,
    IsHasHMOMarkup INTEGER,
    IsHasAutoDetectShift INTEGER
);

-- Program options of the pharmacy: ward-request list refresh (minutes) and senior-citizen discount (percent).
CREATE TABLE IF NOT EXISTS tbPharmaOptions (
    OptionsID INTEGER PRIMARY KEY AUTOINCREMENT,
    CommunicationTimer INTEGER,
    SeniorCitizenDiscount INTEGER
);

-- Charge-print buffer shared by all workstations, rows are keyed by owner, patient and reference.
CREATE TABLE IF NOT EXISTS tbPharmaChargePrint (
    ChargePrintID INTEGER PRIMARY KEY AUTOINCREMENT,
-- Owner: user code or workstation id.
    UserID VARCHAR(30),
    RefNum VARCHAR(30),
    Description VARCHAR(150),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Idnum VARCHAR(30),
    ItemID VARCHAR(30),
    UnitPrice NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    DiscountType VARCHAR(30),
    Dosage VARCHAR(150),
    Nurse VARCHAR(150),
    SCNumber VARCHAR(50),
    DiscountPercentage REAL DEFAULT 0,
    IsVATExempt INTEGER DEFAULT 0,
    TaxableAmount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    OrigUnitPrice NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    isMDRP INTEGER DEFAULT 0,
    SCPWDID VARCHAR(30),
    S2ID VARCHAR(30),
-- Who issued the line (dispenser's code) and the requesting station, as the slip prints them.
    DispenserID VARCHAR(30),
    Station VARCHAR(30)
);
CREATE INDEX IF NOT EXISTS ixPharmaChargePrint_Key ON tbPharmaChargePrint(UserID, Idnum, RefNum);
CREATE INDEX IF NOT EXISTS ixPharmaChargePrint_Patient ON tbPharmaChargePrint(Idnum, RefNum);
CREATE INDEX IF NOT EXISTS ixPharmaChargePrint_RefItem ON tbPharmaChargePrint(RefNum, ItemID);

-- Preview buffer: the same lines as the charge-print buffer, kept apart so a preview never disturbs a print.
CREATE TABLE IF NOT EXISTS tbPharmaChargePrint_Dump (
    ChargePrintID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID VARCHAR(30),
    RefNum VARCHAR(30),
    Description VARCHAR(150),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Idnum VARCHAR(30),
    ItemID VARCHAR(30),
    UnitPrice NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    DiscountType VARCHAR(30),
    Dosage VARCHAR(150),
    Nurse VARCHAR(150),
    SCNumber VARCHAR(30),
    DiscountPercentage REAL DEFAULT 0,
    IsVATExempt INTEGER DEFAULT 0,
    TaxableAmount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    OrigUnitPrice NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    isMDRP INTEGER DEFAULT 0,
    SCPWDID VARCHAR(30),
    S2ID VARCHAR(30)
);
CREATE INDEX IF NOT EXISTS ixPharmaChargePrintDump_Key ON tbPharmaChargePrint_Dump(UserID, Idnum, RefNum);

-- Credit-memo and adjustment-slip print buffer.
CREATE TABLE IF NOT EXISTS tbPharmaCMPrint (
    CMPrintID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID VARCHAR(30),
    RefNum VARCHAR(30),
    Description VARCHAR(150),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    ChargeSlip VARCHAR(30),
    QtyIssued INTEGER DEFAULT 0,
    Idnum VARCHAR(30),
    Remarks VARCHAR(100)
);
CREATE INDEX IF NOT EXISTS ixPharmaCMPrint_Key ON tbPharmaCMPrint(UserID, Idnum, RefNum);
CREATE INDEX IF NOT EXISTS ixPharmaCMPrint_RefNum ON tbPharmaCMPrint(RefNum);

-- Cash print buffer (official receipt of a cash sale), keyed by workstation.
CREATE TABLE IF NOT EXISTS tbPharmaCashPrint (
    CashPrintID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID VARCHAR(30),
    CISlip VARCHAR(30),
    RefNum VARCHAR(30),
    Idnum VARCHAR(30),
    ItemID VARCHAR(30),
    Description VARCHAR(150),
    Quantity REAL DEFAULT 0,
    UnitPrice NUMERIC DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    CashName VARCHAR(150),
    CashAddress VARCHAR(150),
    CashDoctor VARCHAR(150),
    Senior INTEGER DEFAULT 0,
    TransDate DATETIME,
    ReportDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixPharmaCashPrint_UserID ON tbPharmaCashPrint(UserID);

-- Return requests filed by the nursing stations, one row per returned item.
CREATE TABLE IF NOT EXISTS tbPharmaCommunication (
    CommunicationID INTEGER PRIMARY KEY AUTOINCREMENT,
    CreditMemo VARCHAR(30),
    ChargeSlip VARCHAR(30),
    ItemID VARCHAR(30),
    HospNum VARCHAR(30),
    IDNum VARCHAR(30),
    RevenueID VARCHAR(30) DEFAULT 'PC',
    qtyi REAL DEFAULT 0,
    qtyr REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    userid VARCHAR(30),
    Remarks VARCHAR(100),
-- Null or 0 until posted, then 1.
    isPosted INTEGER,
-- Empty or null open, 'C' processed, 'R' excluded.
    RecordStatus VARCHAR(10),
    ProcessDate DATETIME,
    ProcessBy VARCHAR(30),
    StationID VARCHAR(30),
    TransDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixPharmaCommunication_CreditMemo ON tbPharmaCommunication(CreditMemo);
CREATE INDEX IF NOT EXISTS ixPharmaCommunication_IDNum ON tbPharmaCommunication(IDNum, ItemID);
CREATE INDEX IF NOT EXISTS ixPharmaCommunication_Status ON tbPharmaCommunication(RecordStatus, isPosted);

-- Discount rates offered in the rate lists.
CREATE TABLE IF NOT EXISTS tbPharmaDiscounts (
    DiscountID INTEGER PRIMARY KEY AUTOINCREMENT,
    Discount REAL,
    TypeA INTEGER DEFAULT 0,
    TypeB INTEGER DEFAULT 0,
    DiscountCode VARCHAR(30),
    DiscountName VARCHAR(150)
);

-- Process-wide discount rates in percent. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbPharmaDiscountType (
    DiscountTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    SeniorCitizen REAL,
    Cash REAL,
    Employee REAL,
    VAT REAL
);

-- Pharmacy rights per employee.
CREATE TABLE IF NOT EXISTS tbPharmaUserSettings (
    EmployeeID VARCHAR(30) NOT NULL PRIMARY KEY,
    canManualPosting INTEGER DEFAULT 0,
    canProcessRequest INTEGER DEFAULT 0,
    canUnitDose INTEGER DEFAULT 0,
    canReturned INTEGER DEFAULT 0,
    canCorrection INTEGER DEFAULT 0,
    canViewPostedMeds INTEGER DEFAULT 0,
    canDrugInquiry INTEGER DEFAULT 0,
    canVerification INTEGER DEFAULT 0,
    canViewReport INTEGER DEFAULT 0,
    canViewIncomeReport INTEGER DEFAULT 0,
    canViewListofCorectedReports INTEGER DEFAULT 0
);

-- Per-user charge slip counter of the sites that number slips per user.
CREATE TABLE IF NOT EXISTS tbChargeSlipTerminal (
    UserID VARCHAR(30) NOT NULL PRIMARY KEY,
    ChargeSlip INTEGER
);

-- Counters of the drug component: charge slips (global or per patient), credit memos, adjustment slips.
-- PatientKey is '' for the global counter of a kind.
CREATE TABLE IF NOT EXISTS tbPharmaChargeSlipCounter (
    Kind VARCHAR(30) NOT NULL,
    PatientKey VARCHAR(30) NOT NULL DEFAULT '',
    LastNumber INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Kind, PatientKey)
);

CREATE TABLE IF NOT EXISTS tbPharmaCardType (
    CardTypeID INTEGER NOT NULL PRIMARY KEY,
    CardTypeName VARCHAR(150),
-- 'A' active (listed).
    Status VARCHAR(10) DEFAULT 'A',
-- Default discount of the card type in percent.
    Discount REAL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbPharmaCardMaster (
    CardNum VARCHAR(50) NOT NULL PRIMARY KEY,
    LastName VARCHAR(150),
    FirstName VARCHAR(150),
    MiddleName VARCHAR(150),
    CardTypeID VARCHAR(30),
    HospNum VARCHAR(30),
    Status VARCHAR(10) DEFAULT 'A',
    DateRegistered DATETIME,
    ExpiryDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixPharmaCardMaster_Name ON tbPharmaCardMaster(LastName, FirstName);

-- Item discounts of a card type, and how many units a card may buy at that discount.
CREATE TABLE IF NOT EXISTS tbPharmaCardDiscount (
    CardTypeID INTEGER NOT NULL,
    ItemID VARCHAR(30) NOT NULL,
    Discount REAL DEFAULT 0,
    MaxQuantity REAL,
    PRIMARY KEY (CardTypeID, ItemID)
);

CREATE TABLE IF NOT EXISTS tbPharmaMaxCharges (
    MaxChargesID INTEGER PRIMARY KEY AUTOINCREMENT,
    MaxCharges NUMERIC
);

-- Cash-sale lines as the cash posting records them, a slip number here is taken.
CREATE TABLE IF NOT EXISTS tbPharmaCashStockCard (
    CashStockCardID INTEGER PRIMARY KEY AUTOINCREMENT,
    CISlip VARCHAR(30),
    RefNum VARCHAR(30),
    ItemID VARCHAR(30),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    CashName VARCHAR(150),
    UserID VARCHAR(30),
    LocationID VARCHAR(30),
    Shift INTEGER,
    Senior INTEGER DEFAULT 0,
    TransDate DATETIME,
    ReportDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixPharmaCashStockCard_CISlip ON tbPharmaCashStockCard(CISlip);

-- Cash-sale numbering: one row with the current numbers and the open report date.
CREATE TABLE IF NOT EXISTS tbPharmaCashNumber (
    CashNumberID INTEGER PRIMARY KEY AUTOINCREMENT,
    CashNumber INTEGER DEFAULT 1,
    DrugNumber INTEGER DEFAULT 1,
    NonDrugNumber INTEGER DEFAULT 1,
    ReportDate DATETIME,
-- 'O' open, 'C' closed.
    ReportStatus VARCHAR(10) DEFAULT 'O'
);

-- Which drug and non-drug sequences went out under a cash slip.
CREATE TABLE IF NOT EXISTS tbPharmaCashNumberGroup (
    CashSlip VARCHAR(30) NOT NULL PRIMARY KEY,
    DrugNumber VARCHAR(30),
    NonDrugNumber VARCHAR(30),
    ReportDate DATETIME
);

-- Shift names and start times. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbShiftDesc (
    ShiftDescID INTEGER PRIMARY KEY AUTOINCREMENT,
    FirstShift VARCHAR(100),
    SecondShift VARCHAR(100),
    ThirdShift VARCHAR(100),
    FirstHr INTEGER,
    FirstMin INTEGER,
    SecondHr INTEGER,
    SecondMin INTEGER,
    ThirdHr INTEGER,
    ThirdMin INTEGER
);

CREATE TABLE IF NOT EXISTS tbInvPrescriptionOrders (
    PrescriptionOrderID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum VARCHAR(30),
    Orders VARCHAR(150),
    DoctorID VARCHAR(30),
    OrderDate DATETIME,
    UserID VARCHAR(30)
);
CREATE INDEX IF NOT EXISTS ixInvPrescriptionOrders_IdNum ON tbInvPrescriptionOrders(IdNum);

-- Work table of the cash daily report: the hospital's, one for all
-- workstations, emptied whole and refilled by every run. HostID is no
-- longer written (the hospital's table has no such column); it stays so
-- that folders made by earlier versions still open.
CREATE TABLE IF NOT EXISTS Pharma_IncomeCash (
    IncomeCashID INTEGER PRIMARY KEY AUTOINCREMENT,
    HostID VARCHAR(30),
    ReportDate DATETIME,
    TransDate DATETIME,
    RefNum VARCHAR(30),
    ORNumber VARCHAR(30),
    IDNum VARCHAR(30),
    Name VARCHAR(150),
    ItemID VARCHAR(30),
    ItemName VARCHAR(150),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    DiscountType VARCHAR(30),
    UserID VARCHAR(30),
    Shift INTEGER
);

-- Work table of the income summary reports, rebuilt by every run; each
-- connection keeps its own rows under a key of its own (HostID), so that two
-- runs do not mix, and a rebuild sweeps the rows made (MadeOn, the server's
-- clock) over a day before, which no running copy reads any more.
CREATE TABLE IF NOT EXISTS tbPharmaIncomeSummary (
    IncomeSummaryID INTEGER PRIMARY KEY AUTOINCREMENT,
    HostID VARCHAR(30),
    MadeOn DATETIME,
-- 'I' in-patient, 'O' out-patient, 'C' cash.
    PatientType VARCHAR(10),
    TransDate DATETIME,
    RefNum VARCHAR(30),
    IDNum VARCHAR(30),
    ItemID VARCHAR(30),
    ItemName VARCHAR(150),
    ItemClassificationID VARCHAR(30),
    RevenueID VARCHAR(30),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    Cost NUMERIC DEFAULT 0,
    UserID VARCHAR(30),
    Shift INTEGER,
    LocationID VARCHAR(30)
);
-- A connection's lines of the period its income summary prints.
CREATE INDEX IF NOT EXISTS ixPharmaIncomeSummary_HostDate ON tbPharmaIncomeSummary(HostID, TransDate);
-- The lines a rebuild sweeps.
CREATE INDEX IF NOT EXISTS ixPharmaIncomeSummary_MadeOn ON tbPharmaIncomeSummary(MadeOn);

-- Audit trail.
CREATE TABLE IF NOT EXISTS tbInvUserLog (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID VARCHAR(30),
    Module VARCHAR(100),
    LogText VARCHAR(255),
    LogDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixInvUserLog_UserDate ON tbInvUserLog(UserID, LogDate);
CREATE INDEX IF NOT EXISTS ixInvUserLog_ModuleDate ON tbInvUserLog(Module, LogDate);

-- What the pharmacist chose when a line asked for more than the stock on hand.
CREATE TABLE IF NOT EXISTS tbPharmaChoiceLog (
    ChoiceLogID INTEGER PRIMARY KEY AUTOINCREMENT,
    Choice VARCHAR(10),
    ItemID VARCHAR(30),
    Quantity REAL,
    Stock REAL,
    UserID VARCHAR(30),
    LogDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixPharmaChoiceLog_Date ON tbPharmaChoiceLog(LogDate);

-- Dispensing location of each workstation, as its shift dialog last left it.
CREATE TABLE IF NOT EXISTS tbPharmaComputerLocation (
    HostID VARCHAR(30) NOT NULL PRIMARY KEY,
    LocationID VARCHAR(30),
    isSatelite INTEGER DEFAULT 0,
    UpdateDate DATETIME
);

-- Each connection's row, given the number of its last save inside that save's
-- own transaction, with the document that save was (none for the program's
-- own writes): a save whose COMMIT lost its answer is settled by reading it.
CREATE TABLE IF NOT EXISTS tbPharmaSaveMark (
    MarkID VARCHAR(40) NOT NULL PRIMARY KEY,
    SaveNumber INTEGER NOT NULL DEFAULT 0,
    MarkedOn DATETIME,
    DocumentKind VARCHAR(100),
    DocumentNo VARCHAR(100),
    PartyName VARCHAR(200),
    Total VARCHAR(30)
);

-- Locations each employee may open in the stock card.
CREATE TABLE IF NOT EXISTS tbInvUserLocation (
    EmployeeID VARCHAR(30) NOT NULL,
    LocationID VARCHAR(30) NOT NULL,
    PRIMARY KEY (EmployeeID, LocationID)
);

-- Dispensers (checkers).
CREATE TABLE IF NOT EXISTS tbPharmaDispenser (
    Code VARCHAR(30) NOT NULL PRIMARY KEY,
    DispenserName VARCHAR(150),
    EmployeeID VARCHAR(30),
    Status VARCHAR(10) DEFAULT 'A'
);

-- What a line of a document was discounted, by its stock-card row's own key.
-- Billed 1: billing credits it on the document, the row keeps the amount
-- before it; 0: the row's amount is already less it. INT, not INTEGER: a key
-- that is no row's is refused, never given a number.
CREATE TABLE IF NOT EXISTS tbPharmaLineDiscount (
    StockCardID INT NOT NULL PRIMARY KEY,
    Discount NUMERIC DEFAULT 0,
    Billed INTEGER DEFAULT 0
);

-- Where a take-back's units came from: one row for each issue row of its
-- slip's item it took units of, with what those units charged and were
-- discounted (as the issue row's tbPharmaLineDiscount; none when that row
-- kept no discount of its own).
CREATE TABLE IF NOT EXISTS tbPharmaTakeBackPart (
    StockCardID INT NOT NULL,
    IssueStockCardID INT NOT NULL,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Discount NUMERIC,
    Billed INTEGER DEFAULT 0,
    PRIMARY KEY (StockCardID, IssueStockCardID)
);

-- Rx mark of an admission, shown as "(RX)-" in the unit-dose list.
CREATE TABLE IF NOT EXISTS tbPharmaRxMark (
    IDNum VARCHAR(30) NOT NULL PRIMARY KEY,
    RxOn INTEGER DEFAULT 0,
    MarkDate DATETIME
);

-- Package requests, one row per requested item of a package charge slip.
CREATE TABLE IF NOT EXISTS tbPharmaPackageRequest (
    PackageRequestID INTEGER PRIMARY KEY AUTOINCREMENT,
    ChargeSlip VARCHAR(30),
    HospNum VARCHAR(30),
    IDNum VARCHAR(30),
    RevenueID VARCHAR(30) DEFAULT 'PH',
    PackageID VARCHAR(30),
    ItemID VARCHAR(30),
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    RequestDate DATETIME,
-- Empty while pending, 'P' processed.
    Status VARCHAR(10),
    ProcessBy VARCHAR(30),
    ProcessDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixPharmaPackageRequest_ChargeSlip ON tbPharmaPackageRequest(ChargeSlip);
CREATE INDEX IF NOT EXISTS ixPharmaPackageRequest_Date ON tbPharmaPackageRequest(RequestDate, Status);

-- Sales invoices of the stand-alone cash mode, their lines are the stock-card lines with RefNum = SINumber.
CREATE TABLE IF NOT EXISTS tbInvSalesInvoice (
    SINumber VARCHAR(30) NOT NULL PRIMARY KEY,
    Total NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    Payee VARCHAR(150),
    CashierID VARCHAR(30),
    TransDate DATETIME,
    DiscountType VARCHAR(30),
    Refund NUMERIC DEFAULT 0,
    isCancelled INTEGER DEFAULT 0,
    CancelDate DATETIME,
    CancelBy VARCHAR(30)
);
CREATE INDEX IF NOT EXISTS ixInvSalesInvoice_Cashier ON tbInvSalesInvoice(CashierID, TransDate);
CREATE INDEX IF NOT EXISTS ixInvSalesInvoice_Payee ON tbInvSalesInvoice(Payee);

-- Sales-invoice sequence per cashier.
CREATE TABLE IF NOT EXISTS tbInvSISequence (
    UserID VARCHAR(30) NOT NULL PRIMARY KEY,
    SequenceNumber INTEGER DEFAULT 0
);

-- Medicines charged to a company at a mark-up of its own.
CREATE TABLE IF NOT EXISTS tbPharmaCompanyMeds (
    CompanyMedsID INTEGER PRIMARY KEY AUTOINCREMENT,
    ChargeSlip VARCHAR(30),
    HospNum VARCHAR(30),
    IDNum VARCHAR(30),
    ItemID VARCHAR(30),
    UnitPrice NUMERIC DEFAULT 0,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    MarkUp REAL DEFAULT 0,
    ListCost NUMERIC DEFAULT 0,
    TransDate DATETIME
);
CREATE INDEX IF NOT EXISTS ixPharmaCompanyMeds_ChargeSlip ON tbPharmaCompanyMeds(ChargeSlip);
CREATE INDEX IF NOT EXISTS ixPharmaCompanyMeds_IDNum ON tbPharmaCompanyMeds(IDNum);

-- Mark-up groups: percentages by kind of sale.
CREATE TABLE IF NOT EXISTS tbPharmaMarkUpGroup (
    MarkUpGroupID VARCHAR(30) NOT NULL PRIMARY KEY,
    Description VARCHAR(150),
    CASH REAL DEFAULT 0,
    Employee REAL DEFAULT 0,
    SeniorCitizenIn REAL DEFAULT 0,
    SeniorCitizenOut REAL DEFAULT 0,
    VAT REAL DEFAULT 0
);

-- Legend captions of the antibiotic classes 1 to 4. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbPharmaColorCoding (
    ColorCodingID INTEGER PRIMARY KEY AUTOINCREMENT,
    RED VARCHAR(100),
    BLUE VARCHAR(100),
    GREEN VARCHAR(100),
    ORANGE VARCHAR(100)
);

-- Name searches of the pick-lists ("LIKE 'ABC%'") need indexes of the same letter case rule.
CREATE INDEX IF NOT EXISTS ixInvMaster_ItemNameNoCase ON tbInvMaster(ItemName COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS ixPharmaCardMaster_LastNameNoCase ON tbPharmaCardMaster(LastName COLLATE NOCASE);
-- The running balance of an item at a location is read newest first, by date then sequence.
CREATE INDEX IF NOT EXISTS ixInvStockCard_ItemLocDateSeq ON tbInvStockCard(ItemID, LocationID, TransDate, SequenceNumber);

-- Indexes a later one above serves as well: dropped from folders made before it.
DROP INDEX IF EXISTS ixInvent_Location;
DROP INDEX IF EXISTS ixInvStockCard_ItemLocDate;
DROP INDEX IF EXISTS ixInvStockCard_IdNum;
