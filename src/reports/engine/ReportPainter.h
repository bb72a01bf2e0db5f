#pragma once
#include "reports/engine/Report.h"

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace tablora {

// Prints every page of a laid-out report on a paged device (a printer or a
// PDF), page by page from the document. A print of more than a second shows
// its progress; its Cancel drops the printer's job and throws a Refusal that
// says so.
void paintReport(const ReportDocument& document, QPagedPaintDevice& device);
// Paints one page on a painter whose window is the page in points: the
// printer's pages and the viewer's pages in view alike.
void paintPage(QPainter& painter, const ReportPage& page);

// Writes the report as a PDF file.
void writeReportPdf(Report& report, const QString& path);

// Prints one copy on the default printer without asking the user.
void PrintOut(Report& report);
// Where PrintOut sends a copy; tests count copies through it.
using PrintSink = std::function<void(Report&)>;
void setPrintSink(PrintSink sink);

}  // namespace tablora
