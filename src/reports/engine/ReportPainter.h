#pragma once
#include "reports/engine/Report.h"

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace tablora {

// What the pages are painted for: a preview's Cancel keeps what it painted
// (its viewer closes), a print's drops the printer's job.
enum class PaintFor { Print, Preview };
// Paints every page of a laid-out report on a paged device (preview, printer
// or PDF): one code path for all three. A paint of more than a second shows its
// progress; its Cancel throws a Refusal that says so.
void paintReport(const ReportDocument& document, QPagedPaintDevice& device, PaintFor use = PaintFor::Print);
// Paints one page on a painter whose window is the page in points.
void paintPage(QPainter& painter, const ReportPage& page);

// Writes the report as a PDF file.
void writeReportPdf(Report& report, const QString& path);

// Prints one copy on the default printer without asking the user.
void PrintOut(Report& report);
// Where PrintOut sends a copy; tests count copies through it.
using PrintSink = std::function<void(Report&)>;
void setPrintSink(PrintSink sink);

}  // namespace tablora
