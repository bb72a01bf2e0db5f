#pragma once
#include <QLoggingCategory>

namespace tablora {

// Failed statements, with their SQL and where they ran.
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)
// Errors a handler skipped instead of showing them.
Q_DECLARE_LOGGING_CATEGORY(lcErrors)

}  // namespace tablora
