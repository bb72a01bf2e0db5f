#include "platform/Logging.h"

namespace tablora {

Q_LOGGING_CATEGORY(lcDatabase, "tablora.db")
Q_LOGGING_CATEGORY(lcErrors, "tablora.errors")

}  // namespace tablora
