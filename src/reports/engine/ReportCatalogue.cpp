/*
 * Ties each report code to what opening that report takes: its template file, caption, export
 * rule, database and the values for its parameter fields. rows() is the table, and catalogue()
 * turns it once into entries whose file and fields are functions, run later with the inputs of the
 * window that asks. Most field values are written as short lists such as "@STARTDATE=StartDate",
 * which given() resolves through sources(); a few reports build theirs in a function of their own.
 * Lookups by code go through findCatalogueEntry(), and an entry's matches() decides whether a
 * template's field is the one a value is meant for.
 */
#include "reports/engine/ReportCatalogue.h"
#include "app/GridUtils.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "reports/engine/frmView.h"
#include "suite/SessionLogin.h"

#include <QHash>
#include <QMap>

namespace tablora {

namespace {

using Getter = std::function<QVariant(const frmViewInputs&)>;

// Month first with leading zeros, the first format readDate() in Report.cpp tries. 5 March 2024
// goes out as "03/05/2024" and is read back as the same day when the template's parameter is a
// date.
QString day(const frmViewInputs& in) { return in.ReportDate.toString(QStringLiteral("MM/dd/yyyy")); }
// Without a current user the name is an empty text, so a report that prints it can still be filled
// in.
QString signedInName() { return gCurrentUser ? gCurrentUser->EmployeeName : QString(); }

// What an income report's page says it covers.
QString locationName(const QString& locationId) {
    // A blank id means no restriction. This is decided before the database is asked, so the page
    // of a report over all locations costs no query here.
    if (locationId.trimmed().isEmpty()) return QStringLiteral("ALL LOCATIONS");
    // The id is trimmed and then bound, not written into the statement; textKey() supplies the
    // marker, as boundQuery() does for a text parameter.
    const QVariant name = db().scalar(
        QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = %1").arg(textKey()),
        {locationId.trimmed()});
    // A location that is not in the table, or has no name there, appears under its id, so the page
    // still says what was asked for.
    return name.isNull() ? locationId.trimmed() : name.toString();
}

// The values a report can hand over, by the name its field list uses.
const QHash<QString, Getter>& sources() {
    // The table is built once, but a getter reads the inputs and the globals at the moment it is
    // called, so a user or hospital name set later is still picked up. StartDate hands over the
    // window's text as it stands, while StartDay parses that text into a QDate, which is invalid
    // unless the text is written MM/dd/yyyy. A new source needs only an entry here before the
    // lists in rows() can name it.
    static const QHash<QString, Getter> table{
        {"StartDate", [](const frmViewInputs& in) { return in.StartDate; }},
        {"EndDate", [](const frmViewInputs& in) { return in.EndDate; }},
        {"Day", [](const frmViewInputs& in) { return day(in); }},
        {"StartDay",
         [](const frmViewInputs& in) { return QDate::fromString(in.StartDate, QStringLiteral("MM/dd/yyyy")); }},
        {"Shift", [](const frmViewInputs& in) { return in.Shift; }},
        {"MainPharmacy", [](const frmViewInputs&) { return QStringLiteral("20"); }},
        {"ECartLocation", [](const frmViewInputs&) { return gECartLocationID; }},
        {"ChosenLocation", [](const frmViewInputs& in) { return in.LocationID; }},
        {"ChosenLocationName", [](const frmViewInputs& in) { return locationName(in.LocationID); }},
        {"Outlet", [](const frmViewInputs& in) { return reportOutlet(in.Checked); }},
        {"Dispenser", [](const frmViewInputs& in) { return in.DispenserCode; }},
        {"DrugCode", [](const frmViewInputs& in) { return in.DrugCode; }},
        {"DrugName", [](const frmViewInputs& in) { return in.DrugName; }},
        {"OnHand", [](const frmViewInputs& in) { return in.OnHand; }},
        {"AdmNum", [](const frmViewInputs& in) { return in.AdmNum.trimmed(); }},
        {"HospNum", [](const frmViewInputs& in) { return in.HospNum.trimmed(); }},
        {"TotalPosted", [](const frmViewInputs& in) { return in.TotalPosted; }},
        {"TotalReturned", [](const frmViewInputs& in) { return in.TotalReturned; }},
        {"TotalDiscount", [](const frmViewInputs& in) { return in.TotalDiscount; }},
        {"TotalAdjusted", [](const frmViewInputs& in) { return in.TotalAdjusted; }},
        {"EmployeeNumber", [](const frmViewInputs& in) { return in.EmployeeNumber; }},
        {"SeniorRemark",
         [](const frmViewInputs& in) {
             // With Checked set and a rate of 20 the remark reads "Senior Citizen Discount (20%)";
             // otherwise it is empty. The Outlet source reads the same Checked flag to pick an
             // outlet, so what the flag means depends on the report being opened.
             return in.Checked ? QStringLiteral("Senior Citizen Discount (") + QString::number(in.SeniorRate) +
                                     QStringLiteral("%)")
                               : QString();
         }},
        {"Position", [](const frmViewInputs&) { return gUserPosition; }},
        {"Pharmacy", [](const frmViewInputs&) { return QStringLiteral("PH"); }},
        {"Returns", [](const frmViewInputs&) { return QStringLiteral("PC"); }},
        {"RefNum", [](const frmViewInputs& in) { return in.vlRefnum; }},
        {"HospitalName", [](const frmViewInputs&) { return gHospitalName; }},
        {"WorkKey", [](const frmViewInputs&) { return db().workKey(); }},
        {"HospitalAddress", [](const frmViewInputs&) { return gHospitalAddress; }},
        {"SignedIn", [](const frmViewInputs&) { return signedInName(); }},
        {"Station", [](const frmViewInputs& in) { return in.Station; }},
        {"CreditMemo", [](const frmViewInputs& in) { return in.CreditMemo.trimmed(); }},
        {"ListType", [](const frmViewInputs& in) { return int(in.ReportType); }},
        {"NoText", [](const frmViewInputs&) { return QString(); }},
        {"ListTitle",
         [](const frmViewInputs& in) {
             // Only 1 and 2 have a title of their own; any other ReportType takes the daily one.
             // The ListType source sends the same number to the report's data, so a type added
             // there needs its title here, or the page is headed as a daily list.
             return in.ReportType == 1   ? QStringLiteral("List of Unreturned Credit Memo by Station")
                    : in.ReportType == 2 ? QStringLiteral("List of Returned Credit Memo by Station")
                                         : QStringLiteral("Daily List of Credit Memo by Station");
         }},
        {"CardNum", [](const frmViewInputs& in) { return in.CardNum.trimmed(); }},
        {"CardType", [](const frmViewInputs& in) { return in.CardTypeID.trimmed(); }},
        {"RangeStart", [](const frmViewInputs& in) { return in.RangeStart; }},
        {"RangeEnd", [](const frmViewInputs& in) { return in.RangeEnd; }},
        {"InOrOut", [](const frmViewInputs& in) { return int(in.IN_OR_OUT); }},
        {"Chargeslip", [](const frmViewInputs& in) { return in.Chargeslip; }},
        {"PatientType", [](const frmViewInputs& in) { return in.PatientType; }},
        {"Classification", [](const frmViewInputs& in) { return in.ItemClassificationID; }},
        {"ItemID", [](const frmViewInputs& in) { return in.ItemID; }},
        {"Zero", [](const frmViewInputs&) { return 0; }},
        {"Fast", [](const frmViewInputs&) { return true; }},
        {"Slow", [](const frmViewInputs&) { return false; }},
        {"RxItemName", [](const frmViewInputs& in) { return in.PrescriptionItemName.trimmed(); }},
        {"RxItemDesc", [](const frmViewInputs& in) { return in.PrescriptionItemDesc.trimmed(); }},
        {"RxDosage", [](const frmViewInputs& in) { return in.PrescriptionDosage.trimmed(); }},
        {"RxQuantity", [](const frmViewInputs& in) { return in.PrescriptionQuantity.trimmed(); }},
        {"RxPatient", [](const frmViewInputs& in) { return in.PrescriptionPatientName.trimmed(); }},
        {"RxDoctor", [](const frmViewInputs& in) { return in.PrescriptionDoctor.trimmed(); }},
        {"RxIsDoctor", [](const frmViewInputs& in) { return in.isDoctor.trimmed(); }},
        {"RxPTR", [](const frmViewInputs& in) { return in.PrescriptionPTR.trimmed(); }},
        {"RxPRC", [](const frmViewInputs& in) { return in.PrescriptionPRC.trimmed(); }},
        {"RxTIN", [](const frmViewInputs& in) { return in.PrescriptionTIN.trimmed(); }},
        {"RxS2", [](const frmViewInputs& in) { return in.PrescriptionSTwo.trimmed(); }},
    };
    // The reference stays good for the whole run, since the table is static and const.
    return table;
}

// A field list written "NAME=Source NAME=Source ..."; "+H" adds the hospital's name and address.
std::function<CatalogueFields(const frmViewInputs&)> given(const QString& list) {
    // The list is taken apart once, when the entry is made. The function returned below holds its
    // own copy of the pairs and looks up only the values when it is called.
    QVector<QPair<QString, QString>> pairs;
    // Blanks separate the items, so neither a field name nor a source name may hold one. Runs of
    // blanks, which with() leaves when it joins empty parts, are skipped.
    for (const QString& item : list.split(u' ', Qt::SkipEmptyParts)) {
        // The shorthand must stand as an item of its own. It expands in place, so the order of the
        // fields follows the order of the list.
        if (item == QLatin1String("+H")) {
            pairs.append({QStringLiteral("HOSPITALNAME"), QStringLiteral("HospitalName")});
            pairs.append({QStringLiteral("HOSPITALADDRESS"), QStringLiteral("HospitalAddress")});
        } else {
            // The cut is at the first equals sign: "@STRDCRDATE=Day" gives the field "@STRDCRDATE"
            // and the source "Day". The @ belongs to the field's name and is kept.
            pairs.append({item.section(u'=', 0, 0), item.section(u'=', 1)});
        }
    }
    // The pairs are captured by value because the local list is gone by the time an entry's fields
    // are asked for.
    return [pairs](const frmViewInputs& in) {
        CatalogueFields fields;
        for (const auto& [name, source] : pairs) {
            // The source must be a key of sources(), spelt in the same case. For an unknown key
            // the hash returns an empty std::function, and calling that throws
            // std::bad_function_call. A misspelt source thus shows up only when that report's
            // fields are built, not when the catalogue is, so open a report once after changing
            // its list.
            QVariant value = sources().value(source)(in);
            // A text never set goes over as an empty text, not as no value.
            if (value.typeId() == QMetaType::QString && value.toString().isNull()) value = QStringLiteral("");
            // Fields are appended in list order and names are not checked for repeats, so a name
            // written twice is handed over twice.
            fields.append({name, value});
        }
        return fields;
    };
}

// The lambda keeps the pointer, not the text, so the name must outlive the catalogue. The string
// literals in rows() do.
std::function<QString(const frmViewInputs&)> file(const char* name) {
    return [name](const frmViewInputs&) { return QString::fromLatin1(name); };
}

// The site's code must equal one of the names exactly, case included. An empty or unlisted code
// matches none of the sites asked for here, and the choosers below then take their general file.
bool atSite(std::initializer_list<const char*> sites) {
    for (const char* s : sites)
        if (gClientCode == QLatin1String(s)) return true;
    return false;
}

QString incomeSummaryFile(const frmViewInputs& in) {
    // The site is tested before the report type, so at KEJ the type makes no difference. Code 61
    // opens the same IncomeStmt.rpt directly at any site, with the same field list as code 6, so a
    // change to that template's fields concerns both rows.
    if (atSite({"KEJ"})) return QStringLiteral("IncomeStmt.rpt");
    // Only type 1 takes the new layout; every other value, including one never set, falls to
    // IncomeSummary.rpt. Both files are filled from the one list in row 6.
    return in.ReportType == 1 ? QStringLiteral("IncomeSummaryNew.rpt") : QStringLiteral("IncomeSummary.rpt");
}

QString distributionFile(const frmViewInputs&) {
    // distributionFields() chooses its list by the name returned here. A third file would need a
    // branch there too, or it would be given the fields of the consumption report.
    return atSite({"TEZOL", "KEJ"}) ? QStringLiteral("DistributionReport.rpt")
                                    : QStringLiteral("DrugConsumptionReportJIV.rpt");
}

CatalogueFields distributionFields(const frmViewInputs& in) {
    // Asks for the file rather than repeating the site test, so file and fields cannot drift
    // apart. At TEZOL the drug's code goes to @STRITEMID along with its name, the quantity on hand
    // and the outlet; elsewhere it goes to @ITEMID with only the dates and the hospital. The
    // comparison is case-sensitive, so both functions must spell the file name alike.
    if (distributionFile(in) == QLatin1String("DistributionReport.rpt"))
        return given(
            "@STRSTARTDATE=StartDate @STRENDDATE=EndDate @STRITEMID=DrugCode DRUGNAME=DrugName ONHAND=OnHand "
            "@LOCATIONID=Outlet +H")(in);
    // given() returns a function, which is called at once with the inputs. The list is therefore
    // parsed each time the fields are asked for, unlike the lists in rows(), which are parsed
    // once.
    return given("@ITEMID=DrugCode @STARTDATE=StartDate @ENDDATE=EndDate +H")(in);
}

// This choice hangs on a different switch from the shift and summary choosers below, so one site
// can get the plain file here and an SI file there. The dispenser matters only while the switch is
// on: an empty code then takes CashDailySalesSI.rpt, any other the dispenser's file. Row 29 names
// the same fields whichever file is chosen.
QString cashSalesFile(const frmViewInputs& in) {
    if (!PharmaSwitches().EnableDailyIncomeCashSalesByDispenser()) return QStringLiteral("CashDailySales.rpt");
    return in.DispenserCode.isEmpty() ? QStringLiteral("CashDailySalesSI.rpt")
                                      : QStringLiteral("CashDailySalesDispenserSI.rpt");
}

// Built like cashSalesFile() but asking PharmacyCashStandAlone(). The shift does not affect the
// choice; row 38 passes it as @STRSHIFT for all three files.
QString cashSalesShiftFile(const frmViewInputs& in) {
    if (!PharmaSwitches().PharmacyCashStandAlone()) return QStringLiteral("CashDailySalesShift.rpt");
    return in.DispenserCode.isEmpty() ? QStringLiteral("CashDailySalesShiftSI.rpt")
                                      : QStringLiteral("CashDailySalesShiftDispenserSI.rpt");
}

QString cashSummaryFile(const frmViewInputs& in) {
    if (!PharmaSwitches().PharmacyCashStandAlone()) return QStringLiteral("CashDailySalesSummary.rpt");
    // The dispenser is tested before the shift because no file here is for both. With dispenser
    // "D1" and shift "2" the dispenser's file is opened, and the shift still goes over as
    // @STRSHIFT, since row 48 lists both fields in every case. Swapping the two tests would open
    // the shift's file for that pair.
    if (!in.DispenserCode.isEmpty()) return QStringLiteral("CashDailySalesSummaryDispenserSI.rpt");
    return in.Shift.isEmpty() ? QStringLiteral("CashDailySalesSummarySI.rpt")
                              : QStringLiteral("CashDailySalesSummaryShiftSI.rpt");
}

// The assessment slips: preview (74) and reprint (76).
CatalogueFields assessSlip(const frmViewInputs& in, bool withDiscountName) {
    // Values are written out directly here because several, such as the encoder and the patient's
    // name, have no entry in sources(). The reference number is given twice, as REFNUM and
    // @REFNUM: no match rule drops the @, so to CatalogueEntry::matches() these are two different
    // fields. The room, issuer and transaction type are left blank on these slips, though the
    // charge slip fills in the room and the type.
    CatalogueFields f{{QStringLiteral("NAME"), in.PatientName},
                      {QStringLiteral("ADMNUM"), in.AdmNum},
                      {QStringLiteral("HOSPNUM"), in.HospNum},
                      {QStringLiteral("ROOM"), QString()},
                      {QStringLiteral("ENCODER"), gUserName},
                      {QStringLiteral("ISSUEDBY"), QString()},
                      {QStringLiteral("TRANSTYPE"), QString()},
                      {QStringLiteral("INPUTUSERID"), gUserCode},
                      {QStringLiteral("REFNUM"), in.vlRefnum},
                      {QStringLiteral("DOCTOR"), in.Doctor},
                      // The slips' own key field, which their reprint also fills.
                      {QStringLiteral("@REFNUM"), in.vlRefnum}};
    // The one difference between the two slips: the preview is given the discount's name and the
    // reprint is not.
    if (withDiscountName) f.append({QStringLiteral("DISCOUNTNAME"), in.DiscNameAssess});
    // The hospital's name and address come last, through the same shorthand the lists in rows()
    // use, so they are read from the globals when the slip is opened.
    return f + given("+H")(in);
}

CatalogueFields chargeSlipPreview(const frmViewInputs& in) {
    // DATEREQUEST comes from GetServerDate() when the fields are built, not from the inputs, so
    // opening the preview again gives a new time. Five past two in the afternoon of 5 March 2024
    // is written "03/05/2024 02:05 PM". Unlike the assessment slips, this one carries no @REFNUM,
    // only REFNUM.
    CatalogueFields f{{QStringLiteral("NAME"), in.PatientName},
                      {QStringLiteral("ADMNUM"), in.AdmNum},
                      {QStringLiteral("HOSPNUM"), in.HospNum},
                      {QStringLiteral("ROOM"), in.Room},
                      {QStringLiteral("ENCODER"), gUserName},
                      {QStringLiteral("ISSUEDBY"), QString()},
                      {QStringLiteral("TRANSTYPE"), QStringLiteral("Original Copy")},
                      {QStringLiteral("INPUTUSERID"), gUserCode},
                      {QStringLiteral("REFNUM"), in.vlRefnum},
                      {QStringLiteral("DOCTOR"), in.Doctor},
                      {QStringLiteral("COMPANY"), in.Company},
                      {QStringLiteral("STATION"), in.Station},
                      {QStringLiteral("AGE"), in.Age},
                      {QStringLiteral("SEX"), in.Sex},
                      {QStringLiteral("DATEREQUEST"), GetServerDate().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))},
                      {QStringLiteral("PACKAGE"), in.Package}};
    return f + given("+H")(in);
}

// The admission's own age and sex, whichever window asks for the profile.
CatalogueFields medicationProfile(const frmViewInputs& in) {
    // The window's own values are the fallback, kept when the procedure returns no row for the
    // admission.
    QString age = in.Age, sex = in.Sex;
    Recordset who = db().call(QStringLiteral("Pharma_GetPharmaPatientsCategory"), {in.AdmNum});
    // Testing for the end first keeps the reads off an empty set. When there is a row, age and sex
    // are both replaced, even by a blank, so the two come from the same place and are not mixed
    // with the window's.
    if (!who.eof()) {
        age = who.text(QStringLiteral("Age"));
        sex = who.text(QStringLiteral("Sex"));
    }
    // The admission number goes over under two names, with and without the @, because matches()
    // treats those as separate fields. This function queries the database each time the fields are
    // asked for, so calling it more than once per opening repeats the call.
    CatalogueFields f{{QStringLiteral("@IDNUM"), in.AdmNum},
                      {QStringLiteral("IDNUM"), in.AdmNum},
                      {QStringLiteral("PATIENTNAME"), in.PatientName},
                      {QStringLiteral("DOCTOR"), in.Doctor},
                      {QStringLiteral("ROOM"), in.Room},
                      {QStringLiteral("HOSPNUM"), in.HospNum},
                      {QStringLiteral("STATION"), in.Station},
                      {QStringLiteral("AGE"), age},
                      {QStringLiteral("SEX"), sex}};
    return f + given("+H")(in);
}

// Shared by codes 9 and 19, which open the same file with the same caption, so a change here
// reaches both. The admission number is given as @STRIDNUM and as @IDNUM. The totals are those the
// window holds; nothing is added up here. Codes 10 and 94 write out similar lists of their own and
// do not follow a change made to this one.
const char* const kPosted =
    "@STRIDNUM=AdmNum @IDNUM=AdmNum TOTALPOSTED=TotalPosted TOTALRETURNED=TotalReturned "
    "TOTALDISCOUNT=TotalDiscount TOTALADJUSTED=TotalAdjusted +H";
// This range and the next carry the same two dates and differ only in the field names. The match
// rules ignore at most case and outer blanks, so "@STARTDATE" does not reach a template's
// "@STRSTARTDATE": a row must use the constant that fits its template. Codes 50 to 53 mix the
// spellings and so write their dates out.
const char* const kRange = "@STARTDATE=StartDate @ENDDATE=EndDate";
const char* const kStrRange = "@STRSTARTDATE=StartDate @STRENDDATE=EndDate";
// The location an income report covers, chosen in its dialog (empty for all), and its name for the page.
const char* const kChosen = "@LOCATIONID=ChosenLocation LOCATIONNAME=ChosenLocationName";
// The income summary's lines this connection rebuilt, under its hospital.
const char* const kWorkLines = "@WORKKEY=WorkKey +H";

// Rows are filled in by position, so the order of these members is part of the table: a new one
// belongs at the end, with a default, or the values of the existing rows shift. The members with
// defaults let a row stop early. To set a later one, a row writes {} for those before it, as code
// 43 does for custom to reach its export rule.
struct Row {
    qint16 code;
    const char* opener;
    const char* caption;   // nullptr keeps the window's caption
    const char* fileName;  // nullptr: chosen by chooser
    std::function<QString(const frmViewInputs&)> chooser;
    QString fields;  // the given() list; empty when custom is set
    // When set, this is used instead of the list, and fields is not read for values at all. Codes
    // 7, 16, 74, 75 and 76 work this way.
    std::function<CatalogueFields(const frmViewInputs&)> custom = {};
    // Applies to each row that says nothing else. A report that needs another rule must name it,
    // as codes 43 to 46 do with KeelmarOrKej.
    ExportRule exportRule = ExportRule::Keelmar;
    // The default suits lists written in capitals. Rows whose lists keep mixed case on purpose,
    // such as "ReportDate" in code 30, ask for Exact instead.
    FieldMatch match = FieldMatch::TrimmedUpper;
    bool hidesGroupTree = false;
    // Code 18 is the only row that names another database, BILLING. As this is the last member,
    // that row has to spell out all the ones before it.
    const char* database = "INVENTORY";
};

// Joins up to three parts with single blanks. Parts left out still add their blank, so
// with(kRange, "+H") ends in one; given() skips it. A part may hold several items, and kChosen
// passes through unchanged, which catalogue() relies on when it looks for it.
QString with(const char* a, const char* b = "", const char* c = "") {
    return QString::fromLatin1(a) + u' ' + QString::fromLatin1(b) + u' ' + QString::fromLatin1(c);
}

// Called once, while the catalogue is built. Codes run from 1 to 99 without a 49, and each must be
// unique, since a later row with the same code would replace the earlier one in the map. The order
// of the rows has no effect, because the map sorts by code. A row gives either a file name or
// nullptr with a chooser, and either a list or a custom function.
QVector<Row> rows() {
    // A short name for the rows from code 79 on that allow no other rule; those that leave it out,
    // such as 94 and 95, fall back to the default.
    const ExportRule none = ExportRule::None;
    // Despite its name this list also serves out-patient reports, codes 39, 41 and 97 among them,
    // so a field added for the in-patient reports reaches those as well.
    const QString monthlyIn = with(kStrRange, kChosen, "+H");
    // The same list with the shift added, for the per-shift twins of the monthly reports (codes
    // 40, 42, 44 and 46). It is written out separately, so a change to the list above has to be
    // made here too.
    const QString monthlyShift = with(kStrRange, kChosen, "@STRSHIFT=Shift +H");
    return {
        {1, "OpenAdmissionList", "Admission List Report", "AdmissionList.rpt", {}, "+H"},
        {2, "OpenDailyDischarge", "Discharge List Report", "DailyDischarge.rpt", {}, "DCRDATE=Day @STRDCRDATE=Day +H"},
        {3, "OpenListUnitDose", "Unit Dose Report", "ListUnitDose.rpt", {}, "+H"},
        {4,
         "OpenIncomeReport",
         "Daily Income Report",
         "IncomeReport.rpt",
         {},
         with("@STRREPORTDATE=Day", kChosen, "+H")},
        {5,
         "OpenIncomeReportOPD",
         "Daily Income Report (OPD)",
         "IncomeReportOPD.rpt",
         {},
         with("@STRTRANSDATE=Day", kChosen, "+H")},
        {6, "OpenIncomeSummary", "Income Summary Report", nullptr, incomeSummaryFile,
         with("STARTDATE=StartDate ENDDATE=EndDate", kChosen, kWorkLines)},
        {7, "OpenDistributionReport", "Drug Distribution Report", nullptr, distributionFile, {}, distributionFields},
        {8,
         "OpenCashDailyIncome",
         "Cash Daily Income Report",
         "CashDailyIncome.rpt",
         {},
         with("@STRREPORTDATE=Day", kChosen, "+H")},
        {9, "OpenPostedByIndividual", "List of Posted Medicines (In-Patient)", "PostedByIndividual.rpt", {}, kPosted},
        {10,
         "OpenPostedByIndividualOP",
         "List of Posted Medicines (Out-Patient)",
         "PostedByIndividualOP.rpt",
         {},
         "@STRIDNUM=AdmNum @IDNUM=AdmNum @HOSPNUM=HospNum TOTALPOSTED=TotalPosted TOTALRETURNED=TotalReturned "
         "TOTALDISCOUNT=TotalDiscount +H"},
        {11,
         "OpenPostedByDispenser",
         "List of Posted Medicines by Dispenser",
         "PostedByDispenser.rpt",
         {},
         "@STRDISPENSERCODE=Dispenser @STRTRANSDATE=Day @SHIFT=Shift +H"},
        {12,
         "OpenIncomeReportOPDKEJ",
         "Daily Income Report (KEJ)",
         "IncomeReportOPDKEJ.rpt",
         {},
         "@STRTRANSDATE=Day +H"},
        {13,
         "OpenIncomeReportOPDSis",
         "Daily Income Report (Sister's Medicines)",
         "IncomeReportOPDSis.rpt",
         {},
         "@STRTRANSDATE=Day +H"},
        {14, "OpenForDischarge", "Patients for Discharge", "ForDischarge.rpt", {}, "@DATETODAY=Day +H"},
        {15,
         "OpenORPrint",
         nullptr,
         "ORPrint.rpt",
         {},
         "@STRUSERID=EmployeeNumber REMARKS=SeniorRemark POSITION=Position +H",
         {},
         ExportRule::Keelmar,
         FieldMatch::TrimmedUpper,
         /*hidesGroupTree*/ true},
        {16, "OpenPharmacyMedicationProfile", nullptr, "PharmacyMedicationProfile.rpt", {}, {}, medicationProfile},
        {17,
         "OpenPatientsWithDischargeNotice",
         nullptr,
         "PatientsWithDischargeNotice.rpt",
         {},
         "@DEPARTMENTID=Pharmacy +H",
         {},
         ExportRule::Keelmar,
         FieldMatch::TrimmedUpper,
         /*hidesGroupTree*/ true},
        {18,
         "OpenVerification",
         "Verification Reference Number",
         "Verification.rpt",
         {},
         "@REFNUM=RefNum HOSPADD=HospitalName",
         {},
         ExportRule::Keelmar,
         FieldMatch::TrimmedUpper,
         /*hidesGroupTree*/ true,
         "BILLING"},
        {19, "OpenPostedByIndividual", "List of Posted Medicines (In-Patient)", "PostedByIndividual.rpt", {}, kPosted},
        {20,
         "OpenDrugDistributionReportUser",
         "Distribution Report",
         "DrugDistributionReport_User.rpt",
         {},
         with("@USERID=Dispenser @SHIFT=Shift", kStrRange, "+H")},
        {21,
         "OpenDistributionReportAll",
         "Distribution Report ALL",
         "DistributionReportAll.rpt",
         {},
         with(kStrRange, "@LOCATIONID=MainPharmacy +H")},
        {22,
         "OpenDistributionReportLogbook",
         "Drug Distribution Report",
         "DistributionReportLogbook.rpt",
         {},
         with(kStrRange, "@STRITEMID=DrugCode DRUGNAME=DrugName ONHAND=OnHand @LOCATIONID=Outlet +H")},
        {23,
         "OpenIncomeReportPerCompany",
         "Daily Income Report",
         "IncomeReport_PerCompany.rpt",
         {},
         "@STRTRANSDATE=Day"},
        {24,
         "OpenIncomeReportOPDPerCompany",
         "Daily Income Report (OPD)",
         "IncomeReportOPD_PerCompany.rpt",
         {},
         "@STRTRANSDATE=Day"},
        {25,
         "OpenReportDrugConsumptionPerMonthDoctor",
         "Doctors Patient Consumption Report",
         "ReportDrugConsumptionPerMonthDoctor.rpt",
         {},
         with(kRange, "+H")},
        {26,
         "OpenReportDoctorPatientConfinement",
         "Doctors Patient Confinement Report",
         "ReportDoctorPatientConfinement.rpt",
         {},
         with(kRange, "+H")},
        {27,
         "OpenIncomeReportSumm",
         "Daily Income Report (Summarized)",
         "IncomeReportSumm.rpt",
         {},
         with("@STRREPORTDATE=Day", kChosen, "+H")},
        {28,
         "OpenIncomeReportOPDSumm",
         "Out Patient Daily Income Report (Summarized)",
         "IncomeReportOPDSumm.rpt",
         {},
         with("@STRTRANSDATE=Day", kChosen, "+H")},
        {29, "OpenCashDailySales", "Pharmacy Cash Sales Income Report", nullptr, cashSalesFile,
         with(kRange, kChosen, "@DISPENSERCODE=Dispenser +H")},
        {30,
         "OpenCashDailyIncomeUserId",
         "Pharmacy Cash Sales Income Report",
         "Cashdailyincomeuserid.rpt",
         {},
         "ReportDate=Day UserName=SignedIn",
         {},
         ExportRule::Keelmar,
         FieldMatch::Exact},
        {31,
         "OpenMonthlyCashReport",
         "Monthly Income Report Summary",
         "MonthlyCashReport.rpt",
         {},
         with("@StartDate=StartDate @EndDate=EndDate", kChosen, "+H"),
         {},
         ExportRule::Keelmar,
         FieldMatch::Exact},
        {32,
         "OpenCensusByStationWithAge",
         "Census By Station",
         "CensusByStationWithAge.rpt",
         {},
         "@REPORTDATE=StartDay @STATIONID=Station +H",
         {},
         ExportRule::Keelmar,
         FieldMatch::Upper},
        {33,
         "OpenReportCashPharmacyWithDiscount",
         "Cash Pharmacy Discount",
         "ReportCashPharmacyWithDiscount.rpt",
         {},
         "@StartDate=StartDate @EndDate=EndDate",
         {},
         ExportRule::Keelmar,
         FieldMatch::Exact},
        {34,
         "OpenIncomeReportShift",
         "Daily Income Report Per Shift",
         "IncomeReportShift.rpt",
         {},
         with("@STRREPORTDATE=Day @STRSHIFT=Shift", kChosen, "+H")},
        {35,
         "OpenIncomeReportSummShift",
         "Daily Income Report Per Shift (Summarized)",
         "IncomeReportSummShift.rpt",
         {},
         with("@STRREPORTDATE=Day @STRSHIFT=Shift", kChosen, "+H")},
        {36,
         "OpenIncomeReportOPDShift",
         "Daily Income Report Per Shift (OPD)",
         "IncomeReportOPDShift.rpt",
         {},
         with("@STRTRANSDATE=Day @STRSHIFT=Shift", kChosen, "+H")},
        {37,
         "OpenIncomeReportOPDSummShift",
         "Out Patient Daily Income Report Per Shift (Summarized)",
         "IncomeReportOPDSummShift.rpt",
         {},
         with("@STRTRANSDATE=Day @STRSHIFT=Shift", kChosen, "+H")},
        {38, "OpenCashDailySalesShift", "Pharmacy Cash Sales Income Report Per Shift", nullptr, cashSalesShiftFile,
         with(kRange, kChosen, "@STRSHIFT=Shift @DISPENSERCODE=Dispenser +H")},
        {39,
         "OpenReportOutPatientMonthlyDetailed",
         "Monthly Income Report Summary (Out-Patient)",
         "ReportOutPatientMonthlyDetailed.rpt",
         {},
         monthlyIn},
        {40,
         "OpenReportOutPatientMonthlyDetailedShift",
         "Monthly Income Report Summary (Out-Patient)",
         "ReportOutPatientMonthlyDetailedShift.rpt",
         {},
         monthlyShift},
        {41,
         "OpenReportOutPatientMonthlySummary",
         "Monthly Income Report Summary (Out-Patient)",
         "ReportOutPatientMonthlySummary.rpt",
         {},
         monthlyIn},
        {42,
         "OpenReportOutPatientMonthlySummaryShift",
         "Monthly Income Report Summary (Out-Patient)",
         "ReportOutPatientMonthlySummaryShift.rpt",
         {},
         monthlyShift},
        {43,
         "OpenMonthlyInPatientIncomeReportDetailed",
         "Monthly Income Report Summary (In-Patient)",
         "MonthlyInPatientIncomeReportDetailed.rpt",
         {},
         monthlyIn,
         {},
         ExportRule::KeelmarOrKej},
        {44,
         "OpenMonthlyInPatientIncomeReportDetailedShift",
         "Monthly Income Report Summary (In-Patient)",
         "MonthlyInPatientIncomeReportDetailedShift.rpt",
         {},
         monthlyShift,
         {},
         ExportRule::KeelmarOrKej},
        {45,
         "OpenMonthlyInPatientIncomeReportSummary",
         "Monthly Income Report Summary (In-Patient)",
         "MonthlyInPatientIncomeReportSummary.rpt",
         {},
         monthlyIn,
         {},
         ExportRule::KeelmarOrKej},
        {46,
         "OpenMonthlyInPatientIncomeReportSummaryShift",
         "Monthly Income Report Summary (In-Patient)",
         "MonthlyInPatientIncomeReportSummaryShift.rpt",
         {},
         monthlyShift,
         {},
         ExportRule::KeelmarOrKej},
        {47,
         "OpenDailyPrescriptionCensus",
         "Daily Prescription Census",
         "DailyPrescriptionCensus.rpt",
         {},
         with(kRange, "PREPAREDBY=SignedIn +H")},
        {48, "OpenCashDailySalesSummary", "Pharmacy Cash Sales Income Report (Summary)", nullptr, cashSummaryFile,
         with(kRange, kChosen, "@STRSHIFT=Shift @DISPENSERCODE=Dispenser +H")},
        {50,
         "OpenCashdailySalesNormal",
         "Pharmacy Cash Sales Income Report",
         "CashdailySales_Normal.rpt",
         {},
         with("@STARTDATE=StartDate @REPORTENDDATE=EndDate", kChosen, "+H")},
        {51,
         "OpenCashDailySalesSummaryNormal",
         "Pharmacy Cash Sales Income Report (Summary)",
         "CashDailySalesSummary_Normal.rpt",
         {},
         with("@STARTDATE=StartDate @REPORTENDDATE=EndDate", kChosen, "+H")},
        {52,
         "OpenReportOutPatientMonthlySummaryNormal",
         "Monthly Income Report Summary (Out-Patient)",
         "ReportOutPatientMonthlySummary_Normal.rpt",
         {},
         with("@STARTDATE=StartDate @STRENDDATE=EndDate", kChosen, "+H")},
        {53,
         "OpenReportOutPatientMonthlyDetailedNormal",
         "Monthly Income Report Summary (Out-Patient)",
         "ReportOutPatientMonthlyDetailed_Normal.rpt",
         {},
         with("@STARTDATE=StartDate @STRENDDATE=EndDate", kChosen, "+H")},
        {54,
         "OpenMonthlyInPatientIncomeReportDetailedNormal",
         "Monthly Income Report Detailed (In-Patient)",
         "MonthlyInPatientIncomeReportDetailed_Normal.rpt",
         {},
         monthlyIn},
        {55,
         "OpenMonthlyInPatientIncomeReportSummaryNormal",
         "Monthly Income Report Summary (In-Patient)",
         "MonthlyInPatientIncomeReportSummary_Normal.rpt",
         {},
         monthlyIn},
        {56,
         "OpenCreditMemoCommunication",
         "Communication",
         "CreditMemoCommunication.rpt",
         {},
         "@STARTDATE=Day @ENDDATE=Day @TYPE=ListType @SEARCH=NoText TITLE=ListTitle +H"},
        {57, "OpenCreditMemo", "Communication", "CreditMemo.rpt", {}, "@CREDITMEMO=CreditMemo +H"},
        {58, "OpenPharmaPHICReport", "PHIC List of Available Medicines", "PharmaPHICReport.rpt", {}, "+H"},
        {59,
         "OpenCardDiscountReport",
         "Card Transactions",
         "CardDiscountReport.rpt",
         {},
         with(kRange, "@CARDNUM=CardNum @CARDTYPEID=CardType USER=SignedIn +H")},
        {60,
         "OpenStatementAccountListing",
         "Statement Of Account Listing",
         "StatementAccountListing.rpt",
         {},
         "@STARTDATE=Day @ENDDATE=Day"},
        {61,
         "OpenIncomeStmt",
         "Income Summary Report",
         "IncomeStmt.rpt",
         {},
         with("STARTDATE=StartDate ENDDATE=EndDate", kChosen, kWorkLines)},
        {62,
         "OpenPharmaSCReport",
         "Senior Citizen Logbook (Cash Transactions)",
         "Pharma_SCReport.rpt",
         {},
         with(kRange, "+H")},
        {63,
         "OpenAntibioticMonitoringReport",
         "Antibiotic Monitoring Report",
         "AntibioticMonitoringReport.rpt",
         {},
         with(kRange, "+H")},
        {64,
         "OpenIncomeReportShiftOut",
         "Daily Income Report Per Shift",
         "IncomeReportShiftOut.rpt",
         {},
         with("@STRREPORTDATE=Day @STRSHIFT=Shift", kChosen, "+H")},
        {65, "OpenSummarySalesLog", "Summary of IPD/OPD/Sales", "SummarySalesLog.rpt", {}, with(kRange, "+H")},
        {66,
         "OpenReportConsumptionIssuancePharma",
         "REW/Pharmacy Issuance",
         "ReportConsumptionIssuance_Pharma.rpt",
         {},
         with(kRange, "+H")},
        {67,
         "OpenReportPharmacyTotalDailyOutputPharma",
         "REW/Pharmacy Total Daily Output",
         "ReportPharmacyTotalDailyOutput_Pharma.rpt",
         {},
         with(kRange, "+H")},
        {68,
         "OpenPharmaIncomeReportKOVIRA",
         "Pharmacy Income Report",
         "PharmaIncomeReport_KOVIRA.rpt",
         {},
         with(kRange, "@INOROUT=InOrOut +H")},
        {69,
         "OpenListOfMonthlyReturnedItems",
         "Summary of Returned Medicines",
         "ListOfMonthlyReturnedItems.rpt",
         {},
         with(kRange, "@LOCATIONID=MainPharmacy +H")},
        {70,
         "OpenFirstDoseIssuancesReport",
         "First Dose Issuances Report",
         "FirstDoseIssuancesReport.rpt",
         {},
         with(kRange, "+H")},
        {71,
         "OpenReportPackageRequest",
         "Package Request",
         "ReportPackageRequest.rpt",
         {},
         with(kRange, "@REVENUEID=Pharmacy +H")},
        {72,
         "OpenPackageRequestChargeSlip",
         "Package Request",
         "PackageRequestChargeslip.rpt",
         {},
         "@REVENUEID=Pharmacy @CHARGESLIP=Chargeslip +H"},
        {73,
         "OpenDailyCreditSalesReport",
         "Daily Credit Sales Report",
         "DailyCreditSalesReport.rpt",
         {},
         with(kRange, "@SHIFT=Shift +H")},
        {74,
         "OpenAssessSlipPreview",
         "Assessment Slip",
         "AssessSlip_Preview.rpt",
         {},
         {},
         [](const frmViewInputs& in) { return assessSlip(in, true); }},
        {75, "OpenChargeSlipPreview", "Chargeslip Slip", "ChargeSlip_Preview.rpt", {}, {}, chargeSlipPreview},
        {76,
         "OpenAssessSlipReprint",
         "Assessment Slip",
         "AssessSlip_Reprint.rpt",
         {},
         {},
         [](const frmViewInputs& in) { return assessSlip(in, false); }},
        {77,
         "OpenAdmissionListDateRange",
         "Admission List Report",
         "AdmissionListDateRange.rpt",
         {},
         with(kRange, "+H")},
        {78,
         "OpenConsumptionReport",
         "Admission List Report",
         "ConsumptionReport.rpt",
         {},
         with(kRange, "@LOCATIONID=MainPharmacy @ITEMCLASSIFICATIONID=Classification")},
        {79,
         "OpenDocPrescription",
         "Prescription",
         "DocPrescription.rpt",
         {},
         "ITEMNAME=RxItemName ITEMDESC=RxItemDesc DOSAGE=RxDosage QUANTITY=RxQuantity PATIENTNAME=RxPatient "
         "DOCTOR=RxDoctor ISDOCTOR=RxIsDoctor PTR=RxPTR PRC=RxPRC TIN=RxTIN S2=RxS2",
         {},
         none},
        {80,
         "OpenEcartIncomeReport",
         "Emergency Cart Income Report",
         "EcartIncomeReport.rpt",
         {},
         with(kRange, "@LOCATIONID=ECartLocation @PATIENTYPE=PatientType +H"),
         {},
         none},
        {81, "OpenPharmaCriticalStocks", "Critical Stocks Report", "PharmaCriticalStocks.rpt", {}, "", {}, none},
        {82,
         "OpenPharmaExpiringDrugs",
         "Expiring Drugs Report",
         "PharmaExpiringDrugs.rpt",
         {},
         "@ALERT=Zero",
         {},
         none},
        {83,
         "OpenFastMovingDrugs",
         "Fast Moving Drugs Summary",
         "fastmovingdrugs.rpt",
         {},
         with(kStrRange, "@STRLOCATIONID=ChosenLocation"),
         {},
         none},
        {84,
         "OpenFastMovingDrugsByClassification",
         "Fast Moving Drugs by Classification",
         "FastMovingDrugsByClassification.rpt",
         {},
         kStrRange,
         {},
         none},
        {85,
         "OpenNotFastMovingDrugs",
         "Not Fast Moving Drugs Summary",
         "NotFastMovingDrugs.rpt",
         {},
         with(kStrRange, "@STRLOCATIONID=ChosenLocation"),
         {},
         none},
        {86,
         "OpenNotFastMovingDrugsByClassification",
         "Not Fast Moving Drugs by Classification",
         "NotFastMovingDrugsByClassification.rpt",
         {},
         kStrRange,
         {},
         none},
        {87, "OpenPDEAReport", nullptr, "PDEAReport.rpt", {}, with(kRange, "@ITEMID=ItemID"), {}, none},
        {88, "OpenDrugSpeed", nullptr, "DrugSpeed.rpt", {}, with(kRange, "@ISFAST=Fast"), {}, none},
        {89, "OpenDrugSpeed", nullptr, "DrugSpeed.rpt", {}, with(kRange, "@ISFAST=Slow"), {}, none},
        {90, "OpenDrugsAndMedsExpiryReport", nullptr, "DrugsAndMedsExpiryReport.rpt", {}, kRange, {}, none},
        {91,
         "OpenConsumptionOfMeds",
         "Admission List Report",
         "ConsumptionofMeds.rpt",
         {},
         with(kRange, "@CLASSIFICATIONID=Classification"),
         {},
         none},
        {92,
         "OpenTabulatedIncomeReportDetailed",
         "Tabulated Detailed Income Report Detailed",
         "TabulatedIncomeReportDetailed.rpt",
         {},
         with(kRange, "+H"),
         {},
         none},
        {93,
         "OpenTabulatedIncomeReportSummarized",
         "Tabulated Summarized Income Report Summary",
         "TabulatedIncomeReportSummarized.rpt",
         {},
         with(kRange, "+H"),
         {},
         none},
        {94,
         "OpenPostedByIndividualCash",
         "List of Posted Medicines (In-Patient)",
         "PostedByIndividual_CASH.rpt",
         {},
         "@IDNUM=AdmNum TOTALPOSTED=TotalPosted TOTALRETURNED=TotalReturned TOTALDISCOUNT=TotalDiscount "
         "TOTALADJUSTED=TotalAdjusted +H"},
        {95,
         "OpenListOfCorrectedItems",
         "List of Corrected Items",
         "ListOfCorrectedItems.rpt",
         {},
         with(kRange, "@ITEMID=ItemID @REVENUEID=Returns")},
        {96,
         "OpenMonthlyIncomeReportPerItem",
         "Monthly Income Report Per Item - (In-Patient)",
         "MonthlyIncomeReportPerItem.rpt",
         {},
         monthlyIn,
         {},
         none},
        {97,
         "OpenMonthlyIncomeReportPerItemOPD",
         "Monthly Income Report Per Item - (Out-Patient)",
         "MonthlyIncomeReportPerItemOPD.rpt",
         {},
         monthlyIn,
         {},
         none},
        {98,
         "OpenCashDailySalesRangeSI",
         "Pharmacy Cash Sales Report",
         "CashDailySalesRangeSI.rpt",
         {},
         "@STARTSI=RangeStart @ENDSI=RangeEnd USERNAME=SignedIn +H"},
        {99,
         "OpenCashDailySalesRangeSummarySI",
         "Pharmacy Cash Sales Report",
         "CashDailySalesRangeSummarySI.rpt",
         {},
         "@STARTSI=RangeStart @ENDSI=RangeEnd USERNAME=SignedIn +H"},
    };
}

// Built on the first call and not changed afterwards, which is what lets findCatalogueEntry() hand
// out pointers into it. Being const, the map is not copied or detached by a lookup.
const QMap<qint16, CatalogueEntry>& catalogue() {
    static const QMap<qint16, CatalogueEntry> entries = [] {
        QMap<qint16, CatalogueEntry> map;
        for (const Row& r : rows()) {
            CatalogueEntry e;
            e.code = r.code;
            e.opener = QString::fromLatin1(r.opener);
            e.caption = r.caption ? QString::fromUtf8(r.caption) : QString();
            // A fixed name is wrapped in a function, so that callers treat both kinds alike. Code
            // 1 answers "AdmissionList.rpt" whatever the inputs, while code 6 has nullptr here and
            // runs incomeSummaryFile() on each call, so the site and the report type count at the
            // time of opening. A row with neither would leave an empty function, which throws when
            // called.
            e.templateFile = r.fileName ? file(r.fileName) : r.chooser;
            e.exportRule = r.exportRule;
            e.match = r.match;
            e.hidesGroupTree = r.hidesGroupTree;
            e.database = QString::fromLatin1(r.database);
            // A custom function wins over the list. Otherwise the list is parsed now; an empty
            // one, as in code 81, gives a function that returns no fields rather than an unset
            // one.
            e.fields = r.custom ? r.custom : given(r.fields);
            // Looks for the whole text of kChosen, not for the ChosenLocation source. Codes 83 and
            // 85 pass the chosen location as @STRLOCATIONID and so do not count, nor does a row
            // with a custom function, whose list is empty. Writing the two fields out by hand in
            // another order or with other blanks would turn this off for the report.
            e.coversChosenLocation = r.fields.contains(QLatin1String(kChosen));
            // insert() replaces silently when the code is already there.
            map.insert(r.code, e);
        }
        return map;
    }();
    return entries;
}

}  // namespace

// Only the template's side is trimmed, because names from a list are split at blanks and cannot
// carry any. A template's " @StartDate " meets "@STARTDATE" under TrimmedUpper, but not under
// Upper, which keeps the blanks, nor under Exact, which also keeps the case.
bool CatalogueEntry::matches(const QString& templateField, const QString& given) const {
    switch (match) {
    case FieldMatch::Exact: return templateField == given;
    case FieldMatch::Upper: return templateField.toUpper() == given.toUpper();
    case FieldMatch::TrimmedUpper: break;
    }
    // Standing after the switch, the default rule also answers for a value that has no case above.
    return templateField.trimmed().toUpper() == given.toUpper();
}

// Gives nullptr for a code the table does not hold, 49 for instance, so callers must test it. The
// entry belongs to the catalogue: it stays valid for the whole run and must not be deleted.
const CatalogueEntry* findCatalogueEntry(qint16 code) {
    const auto& entries = catalogue();
    auto it = entries.find(code);
    return it == entries.end() ? nullptr : &it.value();
}

// An unknown code answers false instead of failing, so a caller need not look the code up first.
bool coversChosenLocation(qint16 code) {
    const CatalogueEntry* entry = findCatalogueEntry(code);
    return entry && entry->coversChosenLocation;
}

// The codes come out in ascending order, as the map keeps its keys sorted, whatever the order of
// the rows.
QVector<qint16> catalogueCodes() { return catalogue().keys().toVector(); }

// The Outlet source calls this with the window's Checked flag. The answer for false is the same
// "20" that the MainPharmacy source writes as a literal of its own, so if that id changes, both
// places have to follow.
QString reportOutlet(bool secondOutlet) { return secondOutlet ? QStringLiteral("17") : QStringLiteral("20"); }

}  // namespace tablora
