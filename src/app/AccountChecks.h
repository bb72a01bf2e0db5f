#pragma once
#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tablora {

// The account, company and coverage of a patient, one query each. A failed
// query passes to the caller unless said otherwise.

// Class of the company an out-patient visit is charged to; "" when the patient pays.
QString GetOPDCompanyClass(const QString& visitNumber);
QString GetExecutivePackage(const QString& admissionNumber);
// The account belongs to the employee-medicine window.
bool IsCompanyClassS(const QString& accountNumber);
// "AccountNum - Company" for the charge slip; "" without a row or a company.
QString SearchAccount(const QString& patientNumber);
QString GetStationID(const QString& patientNumber, const QString& referenceNumber);
// GSIS amount of the item at the workstation's location.
Currency GetGSISAmount(const QString& itemCode);
Currency GetCreditLimit(const QString& accountNumber);
Currency GetChargesAccount(const QString& accountNumber, const QString& unused = {});
// The class of the charge account ("Y", "FB", "S", ...); nullopt when no
// account has the number.
std::optional<QString> GetAccountClass(const QString& accountNumber);
// Locks the account's row inside the open unit of work, before a save reads
// its credit: on the server a second save charging the account waits for
// this one to end, then reads what it charged.
void lockAccount(const QString& accountNumber);
// The workstation dispenses at a satellite.
bool IsSatelliteLocation();
// At the TRUV site only: the patient's company is blank.
bool IsCompanyBlank(const QString& patientNumber, const QString& site);
// The charge account is charged out-patient prices; no for a blank account
// and for one without a row.
bool IsForOutPrice(const QString& accountNumber);
bool IsVarneloPatient(const QString& patientNumber);
// "HMO" when the radiology class is "P".
QString GetHMOClass(const QString& patientNumber);
// The patient's account is "VA"; outside a unit of work an error is shown and answers no.
bool IsVAAccount(const QString& patientNumber);
// Room class of a room, "A" for "OP" and unknown rooms; an error ends the program.
QString GetRoomClassID(const QString& roomCode);
// Whole years from the birth date to today; "" for a text that is no date.
QString AgeInYears(const QString& birthDate, const QDate& today = QDate::currentDate());

}  // namespace tablora
