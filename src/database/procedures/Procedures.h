/*
 * Joins the areas of stored procedures, each written in C++, into one registry. An area offers one
 * register function that adds its procedures by name, with their parameters and a body, and
 * registerAllProcedures calls them in turn. The registry must be filled this way before a
 * procedure is looked up in it. A shared body that does nothing serves the procedures whose work
 * the caller does itself.
 */
#pragma once
#include "database/ProcedureRegistry.h"
#include "database/Recordset.h"

#include <QString>

namespace tablora {

// The body of a suite procedure that keeps the suite's own record of what the
// program also writes in a table of its own, by its own statement beside the
// call (a sales invoice, a company medicine's line, an Rx mark, the cash print
// buffer emptied): the embedded files keep the one table for both.
inline Recordset suiteOwnRecord(Database& /*db*/, const ProcArgs& /*args*/) { return Recordset(); }

// Each file of this folder registers the procedures of one area.
void registerAuditProcedures(ProcedureRegistry& registry);
// Patient, cash receipt and item lookups, all of them read-only.
void registerRecordProcedures(ProcedureRegistry& registry);
void registerCashInfoProcedures(ProcedureRegistry& registry);
void registerCardProcedures(ProcedureRegistry& registry);
// Its procedures are registered with the Patient_Data.. prefix as part of the name.
void registerOutpatientRegistrationProcedures(ProcedureRegistry& registry);
void registerCheckProcedures(ProcedureRegistry& registry);
void registerAccountProcedures(ProcedureRegistry& registry);
void registerItemProcedures(ProcedureRegistry& registry);
// Card discounts and the three special price columns of an item at a location.
void registerPriceProcedures(ProcedureRegistry& registry);
void registerUserSettingProcedures(ProcedureRegistry& registry);
void registerChoiceLogProcedures(ProcedureRegistry& registry);
void registerWorkQueueProcedures(ProcedureRegistry& registry);
// Appending to the print tables and erasing from them; it also uses suiteOwnRecord for the cash
// print buffer.
void registerPrintBufferProcedures(ProcedureRegistry& registry);
void registerStockCardProcedures(ProcedureRegistry& registry);
// The user's charge slip counter and the test for a slip number already used.
void registerNumberingProcedures(ProcedureRegistry& registry);
void registerShiftProcedures(ProcedureRegistry& registry);
void registerBillingDiscountProcedures(ProcedureRegistry& registry);
void registerMainCommandProcedures(ProcedureRegistry& registry);
void registerRequestProcedures(ProcedureRegistry& registry);
// Read-only: reprint lines of charges and credit memos, and a patient's age, sex and marks.
void registerPostedListProcedures(ProcedureRegistry& registry);
void registerCashReportProcedures(ProcedureRegistry& registry);
void registerMonitorProcedures(ProcedureRegistry& registry);
void registerDischargeProcedures(ProcedureRegistry& registry);
// Its process procedure writes; the other three read.
void registerPackageProcedures(ProcedureRegistry& registry);
void registerAssessmentProcedures(ProcedureRegistry& registry);
void registerReportProcedures(ProcedureRegistry& registry);
void registerTakeHomeProcedures(ProcedureRegistry& registry);
void registerUnitDoseProcedures(ProcedureRegistry& registry);
void registerReturnProcedures(ProcedureRegistry& registry);
void registerCompanyMedsProcedures(ProcedureRegistry& registry);
void registerEmployeeProcedures(ProcedureRegistry& registry);
void registerSalesInvoiceProcedures(ProcedureRegistry& registry);
void registerTranscriptionProcedures(ProcedureRegistry& registry);
void registerCreditAdviceProcedures(ProcedureRegistry& registry);
void registerSurchargeProcedures(ProcedureRegistry& registry);

// Inline because the header is included by several source files, and a plain definition would then
// be defined more than once at link time. A new area needs a declaration above, a definition in
// its own file and a call here. If the call is left out the program still builds, but the area's
// procedures are absent from the registry.
inline void registerAllProcedures(ProcedureRegistry& registry) {
    registerAuditProcedures(registry);
    registerRecordProcedures(registry);
    registerCashInfoProcedures(registry);
    registerCardProcedures(registry);
    registerOutpatientRegistrationProcedures(registry);
    registerCheckProcedures(registry);
    registerAccountProcedures(registry);
    registerItemProcedures(registry);
    registerPriceProcedures(registry);
    registerUserSettingProcedures(registry);
    registerChoiceLogProcedures(registry);
    registerWorkQueueProcedures(registry);
    registerPrintBufferProcedures(registry);
    registerStockCardProcedures(registry);
    registerNumberingProcedures(registry);
    registerShiftProcedures(registry);
    registerBillingDiscountProcedures(registry);
    registerMainCommandProcedures(registry);
    registerRequestProcedures(registry);
    registerPostedListProcedures(registry);
    registerCashReportProcedures(registry);
    registerMonitorProcedures(registry);
    registerDischargeProcedures(registry);
    registerPackageProcedures(registry);
    registerAssessmentProcedures(registry);
    registerReportProcedures(registry);
    registerTakeHomeProcedures(registry);
    registerUnitDoseProcedures(registry);
    registerReturnProcedures(registry);
    registerCompanyMedsProcedures(registry);
    registerEmployeeProcedures(registry);
    registerSalesInvoiceProcedures(registry);
    registerTranscriptionProcedures(registry);
    registerCreditAdviceProcedures(registry);
    registerSurchargeProcedures(registry);
}

}  // namespace tablora
