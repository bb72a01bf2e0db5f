#pragma once
#include "reports/Report.h"

namespace tablora {

// Pages of the report with the rows read: page header, column captions,
// groups with their headers and footers, the report footer, page footers.
ReportDocument layOutReport(const Report& report, Recordset rows);
// The same bands and rows, unpaged, for the exports.
QVector<ExportRow> exportRowsOf(const Report& report, Recordset rows);

// A value as a report prints it: numbers through the mask, dates as MM/dd/yyyy.
QString reportValueText(const QVariant& value, const QString& mask = {});

}  // namespace tablora
