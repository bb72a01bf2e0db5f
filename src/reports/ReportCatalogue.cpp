/*
 * Turns a report code into the caption, template and field builder that the report window needs.
 * The table is built once, on the first lookup, but a builder runs only when a caller invokes the
 * entry's fields, so user and hospital globals are read at that moment and not when the table is
 * made. Each builder returns name and value pairs in a fixed order, with the hospital pair added
 * by the same helper. Reordering the additions changes the order that callers see.
 */
#include "reports/ReportCatalogue.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "reports/frmView.h"

#include <QHash>

namespace tablora {

namespace {

CatalogueFields hospital() {
    return {{QStringLiteral("HOSPITALNAME"), gHospitalName}, {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress}};
}

// The assessment slips: preview (74) and reprint (76).
CatalogueFields assessSlip(const frmViewInputs& in, bool withDiscountName) {
    // Room, issuer and transaction type are present but empty, so the slip has the same leading
    // field names as the charge slip, which fills in the room and the transaction type.
    CatalogueFields f{{QStringLiteral("NAME"), in.PatientName},   {QStringLiteral("ADMNUM"), in.AdmNum},
                      {QStringLiteral("HOSPNUM"), in.HospNum},     {QStringLiteral("ROOM"), QString()},
                      {QStringLiteral("ENCODER"), gUserName},      {QStringLiteral("ISSUEDBY"), QString()},
                      {QStringLiteral("TRANSTYPE"), QString()},    {QStringLiteral("INPUTUSERID"), gUserCode},
                      {QStringLiteral("REFNUM"), in.vlRefnum},
                      // The templates select their buffer lines by this one.
                      {QStringLiteral("@REFNUM"), in.vlRefnum}};
    // The ten fields above come first, so the hospital pair takes places 11 and 12 and DOCTOR
    // place 13. DISCOUNTNAME is place 14 for code 74 and absent for code 76, which leaves the
    // places before it unchanged.
    f += hospital();
    f.append({QStringLiteral("DOCTOR"), in.Doctor});
    if (withDiscountName) f.append({QStringLiteral("DISCOUNTNAME"), in.DiscNameAssess});
    return f;
}

CatalogueFields chargeSlipPreview(const frmViewInputs& in) {
    CatalogueFields f{{QStringLiteral("NAME"), in.PatientName},
                      {QStringLiteral("ADMNUM"), in.AdmNum},
                      {QStringLiteral("HOSPNUM"), in.HospNum},
                      {QStringLiteral("ROOM"), in.Room},
                      {QStringLiteral("ENCODER"), gUserName},
                      {QStringLiteral("ISSUEDBY"), QString()},
                      {QStringLiteral("TRANSTYPE"), QStringLiteral("Original Copy")},
                      {QStringLiteral("INPUTUSERID"), gUserCode},
                      {QStringLiteral("REFNUM"), in.vlRefnum}};
    f += hospital();
    // DATEREQUEST is the server's time at the moment the fields are built, on a 12-hour clock:
    // 14:05 gives "02:05 PM". Building the fields twice can therefore give two different texts.
    f += CatalogueFields{{QStringLiteral("DOCTOR"), in.Doctor},
                         {QStringLiteral("COMPANY"), in.Company},
                         {QStringLiteral("STATION"), in.Station},
                         {QStringLiteral("AGE"), in.Age},
                         {QStringLiteral("SEX"), in.Sex},
                         {QStringLiteral("DATEREQUEST"), GetServerDate().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))},
                         {QStringLiteral("PACKAGE"), in.Package}};
    return f;
}

// The list of posted medicines of one patient with the list window's totals.
CatalogueFields postedList(const frmViewInputs& in) {
    CatalogueFields f{{QStringLiteral("@IDNUM"), in.AdmNum},
                      {QStringLiteral("TOTALPOSTED"), in.TotalPosted},
                      {QStringLiteral("TOTALRETURNED"), in.TotalReturned},
                      {QStringLiteral("TOTALDISCOUNT"), in.TotalDiscount},
                      {QStringLiteral("TOTALADJUSTED"), in.TotalAdjusted}};
    return f + hospital();
}

CatalogueFields medicationProfile(const frmViewInputs& in) {
    // The admission number goes in twice, under @IDNUM and under IDNUM, so a change to one value
    // has to be made to the other.
    CatalogueFields f{{QStringLiteral("@IDNUM"), in.AdmNum},       {QStringLiteral("IDNUM"), in.AdmNum},
                      {QStringLiteral("PATIENTNAME"), in.PatientName}, {QStringLiteral("DOCTOR"), in.Doctor},
                      {QStringLiteral("ROOM"), in.Room},            {QStringLiteral("HOSPNUM"), in.HospNum},
                      {QStringLiteral("STATION"), in.Station},      {QStringLiteral("AGE"), in.Age},
                      {QStringLiteral("SEX"), in.Sex}};
    return f + hospital();
}

const QHash<qint16, CatalogueEntry>& catalogue() {
    // Each code is written twice, as the hash key and as the entry's own code, and the two must
    // agree. The lambdas for 74 and 76 only fix the flag that assessSlip needs, because a builder
    // takes nothing but the inputs.
    static const QHash<qint16, CatalogueEntry> entries{
        {9, {9, QStringLiteral("List of Posted Medicines (In-Patient)"), QStringLiteral("PostedByIndividual.rpt"), true,
             postedList}},
        {10, {10, QStringLiteral("List of Posted Medicines (Out-Patient)"), QStringLiteral("PostedByIndividualOP.rpt"),
              true, postedList}},
        {16, {16, QString(), QStringLiteral("PharmacyMedicationProfile.rpt"), true, medicationProfile}},
        {74, {74, QStringLiteral("Assessment Slip"), QStringLiteral("AssessSlip_Preview.rpt"), true,
              [](const frmViewInputs& in) { return assessSlip(in, true); }}},
        {75, {75, QStringLiteral("Chargeslip Slip"), QStringLiteral("ChargeSlip_Preview.rpt"), true, chargeSlipPreview}},
        {76, {76, QStringLiteral("Assessment Slip"), QStringLiteral("AssessSlip_Reprint.rpt"), true,
              [](const frmViewInputs& in) { return assessSlip(in, false); }}},
    };
    return entries;
}

}  // namespace

const CatalogueEntry* findCatalogueEntry(qint16 code) {
    const auto& entries = catalogue();
    // The pointer leads into the static table, which is not changed after it is built, so it stays
    // valid while the program runs and the caller must not delete it.
    auto it = entries.find(code);
    return it == entries.end() ? nullptr : &it.value();
}

}  // namespace tablora
