#pragma once
#include <QString>

namespace tablora {

// Creates a new empty file in the folder named prefix + the time to the
// millisecond + suffix ("Charge Slip 20261212-101500123.pdf"), with "-2",
// "-3", ... before the suffix when that name is taken, also by another process
// at the same moment: the file is created exclusively, the user's alone
// (0600: it prints patients and charges). Returns its path;
// empty when the folder cannot be written.
QString createUniqueFile(const QString& folder, const QString& prefix, const QString& suffix);

}  // namespace tablora
