#pragma once
#include <QString>

namespace tablora {

// A workstation without a printer gets its printouts as PDF files: the user
// is told where they went, once per run and folder.
void notePdfPrintout(const QString& file);

}  // namespace tablora
