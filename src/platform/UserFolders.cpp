#include "platform/UserFolders.h"

#include <QStandardPaths>

namespace tablora {

namespace {
QString& chosenDocuments() {
    static QString folder;
    return folder;
}
}  // namespace

QString documentsFolder() {
    const QString& chosen = chosenDocuments();
    return chosen.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : chosen;
}

void setDocumentsFolder(const QString& folder) { chosenDocuments() = folder; }

QString printoutsFolder() { return documentsFolder() + QStringLiteral("/Tablora printouts"); }

QString labelsFolder() { return documentsFolder() + QStringLiteral("/Tablora labels"); }

}  // namespace tablora
