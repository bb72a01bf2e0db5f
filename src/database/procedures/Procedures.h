#pragma once

namespace tablora {

class ProcedureRegistry;

// Each file of this folder registers the procedures of one area.
void registerAuditProcedures(ProcedureRegistry& registry);
void registerPrintBufferProcedures(ProcedureRegistry& registry);
void registerStockCardProcedures(ProcedureRegistry& registry);
void registerNumberingProcedures(ProcedureRegistry& registry);
void registerShiftProcedures(ProcedureRegistry& registry);
void registerBillingDiscountProcedures(ProcedureRegistry& registry);

inline void registerAllProcedures(ProcedureRegistry& registry) {
    registerAuditProcedures(registry);
    registerPrintBufferProcedures(registry);
    registerStockCardProcedures(registry);
    registerNumberingProcedures(registry);
    registerShiftProcedures(registry);
    registerBillingDiscountProcedures(registry);
}

}  // namespace tablora
