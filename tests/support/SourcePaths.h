#pragma once
#include <QString>

namespace tablora::test {

// The source tree's folder.
QString sourceFolder();
// The report templates of the source tree (not the build's copy).
QString reportsFolder();
// Points the report service at those templates, with the test program's folder as the program folder.
void useSourceReports();

}  // namespace tablora::test
