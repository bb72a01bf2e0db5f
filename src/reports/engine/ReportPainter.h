#pragma once
#include "reports/engine/PrinterQueue.h"
#include "reports/engine/Report.h"

#include <functional>

class QPainter;
class QPdfWriter;

namespace tablora {

// Paints every page of a laid-out document into a PDF, page by page from the
// document: a printer's spool, a printout kept as a file or a saved report. A
// paint of more than a second shows its progress; its Cancel throws a
// Refusal that says so, and the caller drops the file.
void paintReport(const ReportDocument& document, QPdfWriter& writer);
// Paints one page on a painter whose window is the page in points: the
// printer's pages and the viewer's pages in view alike.
void paintPage(QPainter& painter, const ReportPage& page);

// Prints the document on the printer: its pages are painted into a spool
// file that no printer sees, and the printer is handed the file whole only
// once the last page is painted, so a print cancelled at any page sends
// nothing. What became of it: why it was not printed when the print server
// cannot be reached or does not answer; an AppError with the reason when the
// printer does not take it.
HandOver printOnPrinter(const ReportDocument& document, const QString& printer, const QString& title, int copies = 1);
// The resolution the printer's spool is painted at: the printer's own, or
// 1200 dots per inch where it does not say.
int spoolDotsPerInch(const PrinterPaper& paper);

// Where a print goes that no printer takes: a PDF of its own in the folder,
// counted only once written whole.
struct PrintoutFile {
    QString folder;
    QString name;      // how the file's name starts
    QString ownFiles;  // the folder's files that are the program's: "*.pdf"
    QString what;      // "printout", "label": named when it cannot be saved
    int dotsPerInch;   // the resolution its bars and rules keep
};
// Prints the copies on the printer in use. On a workstation without any
// printer each copy is saved as a PDF (`saveAsPrintout`), told once per run
// and folder. A print that should have reached a printer and did not (the
// print server cannot be reached or does not answer, before or at the
// hand-over; the chosen printer is gone; none is chosen and none is the
// default) is saved once as a PDF and fails: an AppError with the reason and
// the file kept; inside a `PrintRun` the run tells it with its others.
void printOnPrinterInUse(const ReportDocument& document, const QString& title, const PrinterInUse& printer,
                         const PrintoutFile& file, int copies = 1);

// Writes the document as a PDF file at the path; "The file ... could not be written: <reason>." when it cannot be.
void writeDocumentPdf(const ReportDocument& document, const QString& path, const QString& title, int dotsPerInch);
// Writes the report as a PDF file.
void writeReportPdf(Report& report, const QString& path);

// Prints copies of the report on the program's current printer without
// asking the user, as one job; without a printer each copy is a PDF in the
// printouts folder.
void PrintOut(Report& report, int copies = 1);
// Where PrintOut sends each copy; tests count copies through it.
using PrintSink = std::function<void(Report&)>;
void setPrintSink(PrintSink sink);

}  // namespace tablora
