#pragma once

namespace tablora {

class ProcedureRegistry;

// Each file of this folder registers the procedures of one area.
void registerAuditProcedures(ProcedureRegistry& registry);
void registerWorkQueueProcedures(ProcedureRegistry& registry);

inline void registerAllProcedures(ProcedureRegistry& registry) {
    registerAuditProcedures(registry);
    registerWorkQueueProcedures(registry);
}

}  // namespace tablora
