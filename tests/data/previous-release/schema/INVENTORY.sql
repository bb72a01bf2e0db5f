-- INVENTORY: the default database of the connection.
-- Items, stock, stock card, pharmacy set-up, print buffers, and the logs and counters of the pharmacy.
-- Dates are text 'yyyy-MM-dd HH:mm:ss', money is NUMERIC, flags are 0/1 integers.

-- Item master. One row per item.
CREATE TABLE IF NOT EXISTS tbInvMaster (
    ItemID TEXT NOT NULL PRIMARY KEY,
    ItemName TEXT,
    ItemDesc TEXT,
    BrandName TEXT,
    Barcode TEXT,
    GenericID TEXT,
    SupplierID TEXT,
    ItemClassificationID TEXT,
    UnitOfMeasureID TEXT,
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
    OralOrInjectible TEXT,
-- '1' to '5' colour the item, anything else leaves it plain.
    AntibioticClassID TEXT,
-- 'N' = not a medicare item.
    MedicareType TEXT DEFAULT 'N',
    MarkUpGroupID TEXT,
-- 1 prints one barcode label per unit, 0 one label per line.
    DuplicateBarcode INTEGER DEFAULT 1
);
CREATE INDEX IF NOT EXISTS ixInvMaster_ItemName ON tbInvMaster(ItemName);
CREATE INDEX IF NOT EXISTS ixInvMaster_Barcode ON tbInvMaster(Barcode);
CREATE INDEX IF NOT EXISTS ixInvMaster_GenericID ON tbInvMaster(GenericID);
CREATE INDEX IF NOT EXISTS ixInvMaster_BrandName ON tbInvMaster(BrandName);

-- Stock and prices of one item at one location.
CREATE TABLE IF NOT EXISTS tbInvent (
    ItemID TEXT NOT NULL,
    LocationID TEXT NOT NULL,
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
    ExpiryDate TEXT,
    PRIMARY KEY (ItemID, LocationID)
);
-- A location's active items, and the nearest expiries first (the expiring-drugs alert).
CREATE INDEX IF NOT EXISTS ixInvent_LocationExpiry ON tbInvent(LocationID, ItemStatus, ExpiryDate);
-- Only the items at or below their minimum: the critical-stock alert finds one without reading the others.
CREATE INDEX IF NOT EXISTS ixInvent_Critical ON tbInvent(LocationID, ItemStatus) WHERE OnHand <= MinStockLevel;

-- Stock card: one line per movement of one item at one location.
CREATE TABLE IF NOT EXISTS tbInvStockCard (
    StockCardID INTEGER PRIMARY KEY AUTOINCREMENT,
    SummaryCode TEXT,
    HospNum TEXT,
    IdNum TEXT,
    ItemID TEXT,
    TransDate TEXT,
    RevenueID TEXT,
    RefNum TEXT,
    Quantity REAL DEFAULT 0,
    QuantityRec REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    UserID TEXT,
    DosageID TEXT,
    ClinicID TEXT,
    ItemType TEXT,
    RequestByID TEXT,
    LocationID TEXT,
    TargetLocationID TEXT,
    RoomID TEXT,
    Remark TEXT,
    RequestNumber TEXT,
    InOut TEXT,
    Communication INTEGER DEFAULT 0,
    PostOrReturn INTEGER DEFAULT 0,
    CreditMemoNum TEXT,
    DispenserCode INTEGER,
    CashName TEXT,
    Sequence TEXT,
    ReportDate TEXT,
    Shift INTEGER,
    Senior INTEGER DEFAULT 0,
    AcctNum TEXT,
    CashAddress TEXT,
    CashDoctor TEXT,
    DisCompute INTEGER DEFAULT 0,
    PackageID TEXT,
    DiscountRevenueID TEXT,
    Discount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
-- Running balance of the item at the location after this line.
    Balance REAL DEFAULT 0,
    SequenceNumber INTEGER DEFAULT 0,
    VerifyID TEXT,
    isDirectTransaction INTEGER DEFAULT 0,
    Remarks TEXT,
    VATExempt INTEGER DEFAULT 0,
    CashIDnum TEXT
);
CREATE INDEX IF NOT EXISTS ixInvStockCard_RefNum ON tbInvStockCard(RefNum);
CREATE INDEX IF NOT EXISTS ixInvStockCard_CreditMemoNum ON tbInvStockCard(CreditMemoNum);
-- A patient's lines, and one item's issues to him newest first (the previous-orders profile).
CREATE INDEX IF NOT EXISTS ixInvStockCard_PatientItem ON tbInvStockCard(IdNum, ItemID, SummaryCode, TransDate);
CREATE INDEX IF NOT EXISTS ixInvStockCard_HospNum ON tbInvStockCard(HospNum);
CREATE INDEX IF NOT EXISTS ixInvStockCard_RequestNumber ON tbInvStockCard(RequestNumber);
CREATE INDEX IF NOT EXISTS ixInvStockCard_AcctNum ON tbInvStockCard(AcctNum);

-- Item classifications. A name containing 'Dangerous Drug' marks dangerous drugs.
CREATE TABLE IF NOT EXISTS tbInvClassification (
    ItemClassificationID TEXT NOT NULL PRIMARY KEY,
    ItemClassificationName TEXT,
-- 'A' active, 'I' inactive.
    Status TEXT DEFAULT 'A',
-- 'D' drug classifications.
    classificationtype TEXT
);

CREATE TABLE IF NOT EXISTS tbInvUnitOfMeasure (
    UnitOfMeasureID TEXT NOT NULL PRIMARY KEY,
    UnitOfMeasure TEXT
);

CREATE TABLE IF NOT EXISTS tbInvSupplier (
    SupplierID TEXT NOT NULL PRIMARY KEY,
    SupplierName TEXT
);

CREATE TABLE IF NOT EXISTS tbForGeneric (
    GenericID TEXT NOT NULL PRIMARY KEY,
    GenericName TEXT
);
CREATE INDEX IF NOT EXISTS ixForGeneric_Name ON tbForGeneric(GenericName);

CREATE TABLE IF NOT EXISTS tbInvLocation (
    LocationID TEXT NOT NULL PRIMARY KEY,
    Location TEXT,
    inventorytype TEXT,
    IsWareHouse INTEGER DEFAULT 0,
    IsDispensingArea INTEGER DEFAULT 0,
-- 'I' inactive, null counts as active.
    Status TEXT,
    AllowOrder INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixInvLocation_Location ON tbInvLocation(Location);

-- Feature switches. A missing row or a null value means off.
CREATE TABLE IF NOT EXISTS tbPharmaSwitch (
    IDKey TEXT,
    KeyValue INTEGER,
    Description TEXT
);

CREATE TABLE IF NOT EXISTS tbInvSwitch (
    IDKey TEXT,
    KeyValue INTEGER,
    Description TEXT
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
    UserID TEXT,
    RefNum TEXT,
    Description TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Idnum TEXT,
    ItemID TEXT,
    UnitPrice NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    DiscountType TEXT,
    Dosage TEXT,
    Nurse TEXT,
    SCNumber TEXT,
    DiscountPercentage REAL DEFAULT 0,
    IsVATExempt INTEGER DEFAULT 0,
    TaxableAmount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    OrigUnitPrice NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    isMDRP INTEGER DEFAULT 0,
    SCPWDID TEXT,
    S2ID TEXT,
-- Who issued the line (dispenser's code) and the requesting station, as the slip prints them.
    DispenserID TEXT,
    Station TEXT
);
CREATE INDEX IF NOT EXISTS ixPharmaChargePrint_Key ON tbPharmaChargePrint(UserID, Idnum, RefNum);
CREATE INDEX IF NOT EXISTS ixPharmaChargePrint_Patient ON tbPharmaChargePrint(Idnum, RefNum);
CREATE INDEX IF NOT EXISTS ixPharmaChargePrint_RefItem ON tbPharmaChargePrint(RefNum, ItemID);

-- Preview buffer: the same lines as the charge-print buffer, kept apart so a preview never disturbs a print.
CREATE TABLE IF NOT EXISTS tbPharmaChargePrint_Dump (
    ChargePrintID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT,
    RefNum TEXT,
    Description TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Idnum TEXT,
    ItemID TEXT,
    UnitPrice NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    DiscountType TEXT,
    Dosage TEXT,
    Nurse TEXT,
    SCNumber TEXT,
    DiscountPercentage REAL DEFAULT 0,
    IsVATExempt INTEGER DEFAULT 0,
    TaxableAmount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    OrigUnitPrice NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    isMDRP INTEGER DEFAULT 0,
    SCPWDID TEXT,
    S2ID TEXT
);
CREATE INDEX IF NOT EXISTS ixPharmaChargePrintDump_Key ON tbPharmaChargePrint_Dump(UserID, Idnum, RefNum);

-- Credit-memo and adjustment-slip print buffer.
CREATE TABLE IF NOT EXISTS tbPharmaCMPrint (
    CMPrintID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT,
    RefNum TEXT,
    Description TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    ChargeSlip TEXT,
    QtyIssued INTEGER DEFAULT 0,
    Idnum TEXT,
    Remarks TEXT
);
CREATE INDEX IF NOT EXISTS ixPharmaCMPrint_Key ON tbPharmaCMPrint(UserID, Idnum, RefNum);
CREATE INDEX IF NOT EXISTS ixPharmaCMPrint_RefNum ON tbPharmaCMPrint(RefNum);

-- Cash print buffer (official receipt of a cash sale), keyed by workstation.
CREATE TABLE IF NOT EXISTS tbPharmaCashPrint (
    CashPrintID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT,
    CISlip TEXT,
    RefNum TEXT,
    Idnum TEXT,
    ItemID TEXT,
    Description TEXT,
    Quantity REAL DEFAULT 0,
    UnitPrice NUMERIC DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    CashName TEXT,
    CashAddress TEXT,
    CashDoctor TEXT,
    Senior INTEGER DEFAULT 0,
    TransDate TEXT,
    ReportDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPharmaCashPrint_UserID ON tbPharmaCashPrint(UserID);

-- Return requests filed by the nursing stations, one row per returned item.
CREATE TABLE IF NOT EXISTS tbPharmaCommunication (
    CommunicationID INTEGER PRIMARY KEY AUTOINCREMENT,
    CreditMemo TEXT,
    ChargeSlip TEXT,
    ItemID TEXT,
    HospNum TEXT,
    IDNum TEXT,
    RevenueID TEXT DEFAULT 'PC',
    qtyi REAL DEFAULT 0,
    qtyr REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    userid TEXT,
    Remarks TEXT,
-- Null or 0 until posted, then 1.
    isPosted INTEGER,
-- Empty or null open, 'C' processed, 'R' excluded.
    RecordStatus TEXT,
    ProcessDate TEXT,
    ProcessBy TEXT,
    StationID TEXT,
    TransDate TEXT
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
    DiscountCode TEXT,
    DiscountName TEXT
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
    EmployeeID TEXT NOT NULL PRIMARY KEY,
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
    UserID TEXT NOT NULL PRIMARY KEY,
    ChargeSlip INTEGER
);

-- Counters of the drug component: charge slips (global or per patient), credit memos, adjustment slips.
-- PatientKey is '' for the global counter of a kind.
CREATE TABLE IF NOT EXISTS tbPharmaChargeSlipCounter (
    Kind TEXT NOT NULL,
    PatientKey TEXT NOT NULL DEFAULT '',
    LastNumber INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Kind, PatientKey)
);

CREATE TABLE IF NOT EXISTS tbPharmaCardType (
    CardTypeID INTEGER NOT NULL PRIMARY KEY,
    CardTypeName TEXT,
-- 'A' active (listed).
    Status TEXT DEFAULT 'A',
-- Default discount of the card type in percent.
    Discount REAL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tbPharmaCardMaster (
    CardNum TEXT NOT NULL PRIMARY KEY,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    CardTypeID TEXT,
    HospNum TEXT,
    Status TEXT DEFAULT 'A',
    DateRegistered TEXT,
    ExpiryDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPharmaCardMaster_Name ON tbPharmaCardMaster(LastName, FirstName);

-- Item discounts of a card type, and how many units a card may buy at that discount.
CREATE TABLE IF NOT EXISTS tbPharmaCardDiscount (
    CardTypeID INTEGER NOT NULL,
    ItemID TEXT NOT NULL,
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
    CISlip TEXT,
    RefNum TEXT,
    ItemID TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    CashName TEXT,
    UserID TEXT,
    LocationID TEXT,
    Shift INTEGER,
    Senior INTEGER DEFAULT 0,
    TransDate TEXT,
    ReportDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPharmaCashStockCard_CISlip ON tbPharmaCashStockCard(CISlip);

-- Cash-sale numbering: one row with the current numbers and the open report date.
CREATE TABLE IF NOT EXISTS tbPharmaCashNumber (
    CashNumberID INTEGER PRIMARY KEY AUTOINCREMENT,
    CashNumber INTEGER DEFAULT 1,
    DrugNumber INTEGER DEFAULT 1,
    NonDrugNumber INTEGER DEFAULT 1,
    ReportDate TEXT,
-- 'O' open, 'C' closed.
    ReportStatus TEXT DEFAULT 'O'
);

-- Which drug and non-drug sequences went out under a cash slip.
CREATE TABLE IF NOT EXISTS tbPharmaCashNumberGroup (
    CashSlip TEXT NOT NULL PRIMARY KEY,
    DrugNumber TEXT,
    NonDrugNumber TEXT,
    ReportDate TEXT
);

-- Shift names and start times. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbShiftDesc (
    ShiftDescID INTEGER PRIMARY KEY AUTOINCREMENT,
    FirstShift TEXT,
    SecondShift TEXT,
    ThirdShift TEXT,
    FirstHr INTEGER,
    FirstMin INTEGER,
    SecondHr INTEGER,
    SecondMin INTEGER,
    ThirdHr INTEGER,
    ThirdMin INTEGER
);

CREATE TABLE IF NOT EXISTS tbInvPrescriptionOrders (
    PrescriptionOrderID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum TEXT,
    Orders TEXT,
    DoctorID TEXT,
    OrderDate TEXT,
    UserID TEXT
);
CREATE INDEX IF NOT EXISTS ixInvPrescriptionOrders_IdNum ON tbInvPrescriptionOrders(IdNum);

-- Work table of the cash daily report: the hospital's, one for all
-- workstations, emptied whole and refilled by every run. HostID is no
-- longer written (the hospital's table has no such column); it stays so
-- that folders made by earlier versions still open.
CREATE TABLE IF NOT EXISTS Pharma_IncomeCash (
    IncomeCashID INTEGER PRIMARY KEY AUTOINCREMENT,
    HostID TEXT,
    ReportDate TEXT,
    TransDate TEXT,
    RefNum TEXT,
    ORNumber TEXT,
    IDNum TEXT,
    Name TEXT,
    ItemID TEXT,
    ItemName TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    VATAmount NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    DiscountType TEXT,
    UserID TEXT,
    Shift INTEGER
);

-- Work table of the income summary reports, rebuilt by every run; each
-- workstation (HostID) keeps its own rows so that two runs do not mix.
CREATE TABLE IF NOT EXISTS tbPharmaIncomeSummary (
    IncomeSummaryID INTEGER PRIMARY KEY AUTOINCREMENT,
    HostID TEXT,
-- 'I' in-patient, 'O' out-patient, 'C' cash.
    PatientType TEXT,
    TransDate TEXT,
    RefNum TEXT,
    IDNum TEXT,
    ItemID TEXT,
    ItemName TEXT,
    ItemClassificationID TEXT,
    RevenueID TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    NetAmount NUMERIC DEFAULT 0,
    Cost NUMERIC DEFAULT 0,
    UserID TEXT,
    Shift INTEGER,
    LocationID TEXT
);

-- Audit trail.
CREATE TABLE IF NOT EXISTS tbInvUserLog (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT,
    Module TEXT,
    LogText TEXT,
    LogDate TEXT
);
CREATE INDEX IF NOT EXISTS ixInvUserLog_UserDate ON tbInvUserLog(UserID, LogDate);
CREATE INDEX IF NOT EXISTS ixInvUserLog_ModuleDate ON tbInvUserLog(Module, LogDate);

-- What the pharmacist chose when a line asked for more than the stock on hand.
CREATE TABLE IF NOT EXISTS tbPharmaChoiceLog (
    ChoiceLogID INTEGER PRIMARY KEY AUTOINCREMENT,
    Choice TEXT,
    ItemID TEXT,
    Quantity REAL,
    Stock REAL,
    UserID TEXT,
    LogDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPharmaChoiceLog_Date ON tbPharmaChoiceLog(LogDate);

-- Dispensing location of each workstation, as its shift dialog last left it.
CREATE TABLE IF NOT EXISTS tbPharmaComputerLocation (
    HostID TEXT NOT NULL PRIMARY KEY,
    LocationID TEXT,
    isSatelite INTEGER DEFAULT 0,
    UpdateDate TEXT
);

-- Locations each employee may open in the stock card.
CREATE TABLE IF NOT EXISTS tbInvUserLocation (
    EmployeeID TEXT NOT NULL,
    LocationID TEXT NOT NULL,
    PRIMARY KEY (EmployeeID, LocationID)
);

-- Dispensers (checkers).
CREATE TABLE IF NOT EXISTS tbPharmaDispenser (
    Code TEXT NOT NULL PRIMARY KEY,
    DispenserName TEXT,
    EmployeeID TEXT,
    Status TEXT DEFAULT 'A'
);

-- Rx mark of an admission, shown as "(RX)-" in the unit-dose list.
CREATE TABLE IF NOT EXISTS tbPharmaRxMark (
    IDNum TEXT NOT NULL PRIMARY KEY,
    RxOn INTEGER DEFAULT 0,
    MarkDate TEXT
);

-- Package requests, one row per requested item of a package charge slip.
CREATE TABLE IF NOT EXISTS tbPharmaPackageRequest (
    PackageRequestID INTEGER PRIMARY KEY AUTOINCREMENT,
    ChargeSlip TEXT,
    HospNum TEXT,
    IDNum TEXT,
    RevenueID TEXT DEFAULT 'PH',
    PackageID TEXT,
    ItemID TEXT,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    RequestDate TEXT,
-- Empty while pending, 'P' processed.
    Status TEXT,
    ProcessBy TEXT,
    ProcessDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPharmaPackageRequest_ChargeSlip ON tbPharmaPackageRequest(ChargeSlip);
CREATE INDEX IF NOT EXISTS ixPharmaPackageRequest_Date ON tbPharmaPackageRequest(RequestDate, Status);

-- Sales invoices of the stand-alone cash mode, their lines are the stock-card lines with RefNum = SINumber.
CREATE TABLE IF NOT EXISTS tbInvSalesInvoice (
    SINumber TEXT NOT NULL PRIMARY KEY,
    Total NUMERIC DEFAULT 0,
    Discount NUMERIC DEFAULT 0,
    Payee TEXT,
    CashierID TEXT,
    TransDate TEXT,
    DiscountType TEXT,
    Refund NUMERIC DEFAULT 0,
    isCancelled INTEGER DEFAULT 0,
    CancelDate TEXT,
    CancelBy TEXT
);
CREATE INDEX IF NOT EXISTS ixInvSalesInvoice_Cashier ON tbInvSalesInvoice(CashierID, TransDate);
CREATE INDEX IF NOT EXISTS ixInvSalesInvoice_Payee ON tbInvSalesInvoice(Payee);

-- Sales-invoice sequence per cashier.
CREATE TABLE IF NOT EXISTS tbInvSISequence (
    UserID TEXT NOT NULL PRIMARY KEY,
    SequenceNumber INTEGER DEFAULT 0
);

-- Medicines charged to a company at a mark-up of its own.
CREATE TABLE IF NOT EXISTS tbPharmaCompanyMeds (
    CompanyMedsID INTEGER PRIMARY KEY AUTOINCREMENT,
    ChargeSlip TEXT,
    HospNum TEXT,
    IDNum TEXT,
    ItemID TEXT,
    UnitPrice NUMERIC DEFAULT 0,
    Quantity REAL DEFAULT 0,
    Amount NUMERIC DEFAULT 0,
    MarkUp REAL DEFAULT 0,
    ListCost NUMERIC DEFAULT 0,
    TransDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPharmaCompanyMeds_ChargeSlip ON tbPharmaCompanyMeds(ChargeSlip);
CREATE INDEX IF NOT EXISTS ixPharmaCompanyMeds_IDNum ON tbPharmaCompanyMeds(IDNum);

-- Mark-up groups: percentages by kind of sale.
CREATE TABLE IF NOT EXISTS tbPharmaMarkUpGroup (
    MarkUpGroupID TEXT NOT NULL PRIMARY KEY,
    Description TEXT,
    CASH REAL DEFAULT 0,
    Employee REAL DEFAULT 0,
    SeniorCitizenIn REAL DEFAULT 0,
    SeniorCitizenOut REAL DEFAULT 0,
    VAT REAL DEFAULT 0
);

-- Legend captions of the antibiotic classes 1 to 4. Only the first row is read.
CREATE TABLE IF NOT EXISTS tbPharmaColorCoding (
    ColorCodingID INTEGER PRIMARY KEY AUTOINCREMENT,
    RED TEXT,
    BLUE TEXT,
    GREEN TEXT,
    ORANGE TEXT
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
