#pragma once
#include <QString>

namespace tablora {

class Report;

// Writes the report's rows as an Excel workbook (any extension the caller gives).
void exportReportExcel(Report& report, const QString& path);
// The name an Excel export is saved under: the path with the workbook's own extension ".xlsx".
QString excelFileName(const QString& path);
// A report title as a worksheet name: [ ] : * ? / \ become "_", at most 31 characters,
// no apostrophe at either end; empty leaves the default name.
QString excelSheetName(const QString& title);
// Writes the report's rows as a Rich Text document, one table row per report line.
void exportReportRichText(Report& report, const QString& path);
// Rich Text of a plain text: \ { } escaped, characters past ASCII as \uN?.
QString rtfEscape(const QString& text);

}  // namespace tablora
