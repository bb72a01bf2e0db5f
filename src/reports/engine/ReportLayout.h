#pragma once
#include "reports/engine/Report.h"

#include <QFont>
#include <QFontMetricsF>

namespace tablora {

class TaskProgress;

// Pages of the report with the rows read: page header, column captions,
// groups with their headers and footers, the report footer, page footers.
// The layout is the task's next part, shown on its progress, whose Cancel
// throws a Refusal.
ReportDocument layOutReport(const Report& report, Recordset rows, TaskProgress& progress);
// The same bands and rows, unpaged, for the exports.
QVector<ExportRow> exportRowsOf(const Report& report, Recordset rows, TaskProgress& progress);

// The font of report texts, and its measures in layout points.
QFont reportFont(double points, bool bold);
QFontMetricsF reportFontMetrics(double points, bool bold);
// A font's measures in layout points.
QFontMetricsF metricsInPoints(const QFont& font);

// A value as a report prints it: numbers through the mask, dates as MM/dd/yyyy.
QString reportValueText(const QVariant& value, const QString& mask = {});

}  // namespace tablora
