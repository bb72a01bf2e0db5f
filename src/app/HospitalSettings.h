#pragma once

namespace tablora {

// Reads the hospital information record into the site settings; false when
// the table has no row. A missing name, address or generic setting is refused.
bool LoadHospitalInfo();
// Reads the hospital flags of the default database; an error ends the program.
void LoadHospitalFlags();
// Reads the senior-citizen, employee and VAT rates.
void LoadDiscountTypes();
// One discount rate of the hospital information record (kinds 1 to 3).
double GetDiscountRate(int kind);

}  // namespace tablora
