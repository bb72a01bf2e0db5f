#include "posting/slip/SlipFields.h"
#include "app/AccountChecks.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "platform/VbDate.h"
#include "shared/entry/WindowPatient.h"

namespace tablora {

SlipIssue issuedUndated() {
    SlipIssue issue;
    issue.encoder = gUserName;
    issue.position = gUserPosition;
    return issue;
}

SlipIssue issuedNow() {
    SlipIssue issue = issuedUndated();
    issue.requested = formatDate(GetServerDate(), QStringLiteral("MM/dd/yyyy hh:mm AMPM"));
    return issue;
}

SlipAccount slipAccount(const QString& patientId) {
    const QString id = patientId.trimmed();
    return {SearchAccount(id), GetExecutivePackage(id)};
}

ChargeSlipFields userSlipFields(const SlipIssue& issue) {
    ChargeSlipFields fields;
    fields.encoder = issue.encoder;
    fields.position = issue.position;
    fields.dateRequest = issue.requested;
    return fields;
}

ChargeSlipFields patientSlipFields(const WindowPatient& patient, const SlipAccount& account, const SlipIssue& issue) {
    ChargeSlipFields fields = userSlipFields(issue);
    fields.name = patient.name.trimmed();
    fields.admNum = patient.patientId.trimmed();
    fields.hospNum = patient.hospitalNumber.trimmed();
    fields.doctor = patient.doctor.trimmed();
    fields.company = account.company;
    fields.station = patient.station;
    fields.age = patient.age.trimmed();
    fields.sex = patient.sex.trimmed();
    fields.package = account.package;
    return fields;
}

ChargeSlipFields visitSlipFields(const WindowPatient& patient, const SlipIssue& issue) {
    ChargeSlipFields fields = patientSlipFields(patient, SlipAccount(), issue);
    fields.room = fields.doctor;
    fields.doctor.clear();
    fields.account = u'(' + patient.account.trimmed() + u')' + patient.accountName.trimmed();
    return fields;
}

}  // namespace tablora
