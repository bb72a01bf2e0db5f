#pragma once
#include "reports/engine/PrinterQueue.h"
#include "reports/engine/Report.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tablora {

// The program's current printer for direct printing (labels, test prints):
// position in twips, font, one line of text at a time, end of document. It
// is the printer chosen (Printer Setup, the barcode settings), else the
// system's default at the moment of printing; with no printer installed
// everything goes to a PDF file. Each document is a page the report engine
// prints (`printOnPrinterInUse`), so a label prints as a report does.
class LabelPrinter {
public:
    static LabelPrinter& current();

    // Device names of the installed printers, in the system's order.
    static QStringList installedPrinters();

    // Makes the first installed printer whose name equals `deviceName`
    // exactly the current printer; false (nothing changes) when none does.
    bool selectPrinter(const QString& deviceName);
    // The same among printers the caller read already.
    bool selectPrinter(const QString& deviceName, const QStringList& installed);
    // The chosen printer's device name; empty when none was chosen (the
    // system's default prints) or printing to PDF.
    QString DeviceName() const { return m_deviceName; }
    // Where prints go now: the chosen printer, else the system's default.
    PrinterInUse printerInUse() const;
    // Prints to this PDF file instead of a printer (empty: back to the printer).
    void setPdfFile(const QString& path);
    QString pdfFile() const { return m_pdfFile; }

    // Sets the font and returns nothing; FontName() reports the font in use.
    void setFontName(const QString& name);
    QString FontName() const;
    void setFontSize(double points);
    double FontSize() const { return m_fontSize; }
    void setCurrentX(double twipsX) { m_x = twipsX; }
    void setCurrentY(double twipsY) { m_y = twipsY; }

    // Puts one line on the page at the current position, then moves to the
    // start of the next line. In a barcode font the line is its barcode:
    // false (lastError() tells why, and the page begun is dropped) when the
    // symbology cannot carry the text as it is or the size is none.
    bool Print(const QString& text);
    // Sends the page out as a print job of its own; false (lastError() tells
    // why) when it was not: a PDF counts only once written whole.
    bool EndDoc();
    QString lastError() const { return m_error; }

    LabelPrinter(const LabelPrinter&) = delete;
    LabelPrinter& operator=(const LabelPrinter&) = delete;

private:
    LabelPrinter();
    bool refuse(const QString& why);
    void printPage(ReportDocument& document) const;

    QString m_deviceName;
    QString m_pdfFile;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    double m_x = 0;
    double m_y = 0;
    QString m_error;
    std::optional<ReportPage> m_page;
};

}  // namespace tablora
