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
    CatalogueFields f{{QStringLiteral("NAME"), in.PatientName},   {QStringLiteral("ADMNUM"), in.AdmNum},
                      {QStringLiteral("HOSPNUM"), in.HospNum},     {QStringLiteral("ROOM"), QString()},
                      {QStringLiteral("ENCODER"), gUserName},      {QStringLiteral("ISSUEDBY"), QString()},
                      {QStringLiteral("TRANSTYPE"), QString()},    {QStringLiteral("INPUTUSERID"), gUserCode},
                      {QStringLiteral("REFNUM"), in.vlRefnum}};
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
    f += CatalogueFields{{QStringLiteral("DOCTOR"), in.Doctor},
                         {QStringLiteral("COMPANY"), in.Company},
                         {QStringLiteral("STATION"), in.Station},
                         {QStringLiteral("AGE"), in.Age},
                         {QStringLiteral("SEX"), in.Sex},
                         {QStringLiteral("DATEREQUEST"), GetServerDate().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))},
                         {QStringLiteral("PACKAGE"), in.Package}};
    return f;
}

const QHash<qint16, CatalogueEntry>& catalogue() {
    static const QHash<qint16, CatalogueEntry> entries{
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
    auto it = entries.find(code);
    return it == entries.end() ? nullptr : &it.value();
}

}  // namespace tablora
