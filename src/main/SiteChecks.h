#pragma once

namespace tablora::workqueue {

// The workstation's dispensing location is a satellite pharmacy.
bool IsSatelliteLocation();
// The stations send their returns through "Post Returns from Stations"; read afresh at each call.
bool IsNoDirectReturnSupplies();
// Idle seconds before the lock screen (59 when the hospital record has none).
int IdleTime();

}  // namespace tablora::workqueue
