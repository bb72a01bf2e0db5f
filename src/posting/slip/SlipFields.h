#pragma once
#include "reports/engine/ReportService.h"

#include <QString>

namespace tablora {

struct WindowPatient;

// Who issues a slip and when, as the slip prints them.
struct SlipIssue {
    QString encoder;    // the user's name
    QString position;   // the user's position
    QString requested;  // DATEREQUEST; empty leaves the template's own day
};
// The signed-in user, at the server's time.
SlipIssue issuedNow();
// The signed-in user without a time: the slip prints the day its lines
// reached the stock card.
SlipIssue issuedUndated();

// The account line and executive package a charge slip prints of an admission.
struct SlipAccount {
    QString company;  // the account number and company billed
    QString package;
};
// Looked up for the slips whose template prints them.
SlipAccount slipAccount(const QString& patientId);

// The fields of who issued the slip; the window sets the slip's own
// (number, kind, buffer owner, room) and what its template prints besides.
ChargeSlipFields userSlipFields(const SlipIssue& issue);
// With the window's patient: name, numbers, doctor, station, age and sex,
// trimmed, and the account the window handed.
ChargeSlipFields patientSlipFields(const WindowPatient& patient, const SlipAccount& account, const SlipIssue& issue);
// The out-patient slip of a manual or company posting: the doctor where the
// room stands and the charge account, without a company line.
ChargeSlipFields visitSlipFields(const WindowPatient& patient, const SlipIssue& issue);

}  // namespace tablora
