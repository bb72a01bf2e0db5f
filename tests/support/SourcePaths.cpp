#include "support/SourcePaths.h"
#include "reports/engine/ReportService.h"

#include <QCoreApplication>

namespace tablora::test {

// The path comes from the build, not from __FILE__, which a compiler cache may make relative.
QString sourceFolder() { return QStringLiteral(TABLORA_SOURCE_DIR); }

QString reportsFolder() { return sourceFolder() + QStringLiteral("/reports"); }

void useSourceReports() { setReportFolders(reportsFolder(), QCoreApplication::applicationDirPath()); }

}  // namespace tablora::test
