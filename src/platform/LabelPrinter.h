#pragma once
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace tablora {
class WholePdf;
}

namespace tablora {

// Barcode fonts are drawn by libzint: a text printed in one of them comes out
// as the barcode of that symbology instead of as glyphs.
enum class BarcodeKind { None, Code39, Code128 };
BarcodeKind barcodeKindOf(const QString& fontName);

// Draws the barcode of `text` with its top left at (x, y) in device pixels,
// bars `fontPoints` high; false when the text cannot be encoded.
bool paintBarcode(QPainter& painter, BarcodeKind kind, const QString& text, double x, double y, double fontPoints,
                  double deviceDpi);
// The same barcode on a white image at the given resolution (for previews and checks).
QImage barcodeImage(BarcodeKind kind, const QString& text, double fontPoints, double dpi = 203);

// The program's current printer for direct printing (labels, test prints):
// position in twips, font, one line of text at a time, end of document.
// It is the system's default printer at start-up; a named printer can be
// chosen; with no printer installed everything goes to a PDF file.
class LabelPrinter {
public:
    static LabelPrinter& current();

    // Device names of the installed printers, in the system's order.
    static QStringList installedPrinters();
    // Tests: replaces the workstation's list of installed printers; an empty
    // function restores the system's.
    static void setInstalledPrintersSource(std::function<QStringList()> source);

    // Makes the first installed printer whose name equals `deviceName`
    // exactly the current printer; false (nothing changes) when none does.
    bool selectPrinter(const QString& deviceName);
    // The chosen printer's device name; empty when printing to PDF.
    QString DeviceName() const { return m_deviceName; }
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

    // Prints one line at the current position, then moves to the start of
    // the next line; false when the printer could not be opened.
    bool Print(const QString& text);
    // Sends the page out; false (lastError() tells why) when it could not be
    // written: a PDF counts only once written whole.
    bool EndDoc();
    QString lastError() const { return m_error; }

    LabelPrinter(const LabelPrinter&) = delete;
    LabelPrinter& operator=(const LabelPrinter&) = delete;
    ~LabelPrinter();

private:
    LabelPrinter();
    bool beginDocument();
    void dropPdf();
    QString fallbackPdfFile() const;
    double deviceUnits(double twipsValue) const;

    QString m_deviceName;
    QString m_pdfFile;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    double m_x = 0;
    double m_y = 0;
    QString m_error;
    double m_dpi = 0;
    QString m_pdfPath;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<WholePdf> m_pdf;
    std::unique_ptr<QPainter> m_painter;
};

}  // namespace tablora
