#pragma once
#include <QString>

namespace tablora {

class Report;

// Writes the report's rows as an Excel workbook (any extension the caller gives).
void exportReportExcel(Report& report, const QString& path);
// Writes the report's rows as a Rich Text document, one table row per report line.
void exportReportRichText(Report& report, const QString& path);
// Rich Text of a plain text: \ { } escaped, characters past ASCII as \uN?.
QString rtfEscape(const QString& text);

}  // namespace tablora
