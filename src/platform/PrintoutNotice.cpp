#include "platform/PrintoutNotice.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tablora {

void notePdfPrintout(const QString& file) {
    static QSet<QString> told;
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    if (told.contains(folder)) return;
    told.insert(folder);
    Prompt::message(
        QStringLiteral("No printer is installed. The printout was saved as a PDF file in the folder ") + folder + u'.',
        QStringLiteral("Tablora"), Prompt::Icon::Information);
}

}  // namespace tablora
