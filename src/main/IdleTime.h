#pragma once

namespace tablora::workqueue {

// Idle seconds before the lock screen (59 when the hospital record has none).
int IdleTime();

}  // namespace tablora::workqueue
