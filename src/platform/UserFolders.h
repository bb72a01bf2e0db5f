#pragma once
#include <QString>

namespace tablora {

// The user's documents folder, where slips and labels without a printer and
// exports are saved; tests point it at a temporary folder.
QString documentsFolder();
// An empty folder restores the user's own.
void setDocumentsFolder(const QString& folder);
// "Tablora printouts" and "Tablora labels" inside the documents folder.
QString printoutsFolder();
QString labelsFolder();

}  // namespace tablora
