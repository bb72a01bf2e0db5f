#pragma once
#include <QPointF>
#include <QString>

class QPainter;

namespace tablora {

// Barcode fonts are drawn by libzint: a text printed in one of them comes out
// as the barcode of that symbology instead of as glyphs.
enum class BarcodeKind { None, Code39, Code128 };
BarcodeKind barcodeKindOf(const QString& fontName);

// Why the symbology cannot carry `text` as it is (no letter is changed to
// make it fit); empty when it can. The "*" around a Code 39 code are its
// start and stop characters, not part of the code.
QString barcodeRefusal(BarcodeKind kind, const QString& text);

// Draws the barcode of `text` with its top left at `topLeft` (the painter's
// coordinates, in points), bars `fontPoints` high and the narrow bar about a
// twenty-fourth of that. Every bar and space spans whole dots of the device,
// and a Code 39 wide element is at least 2.5 times the narrow, so a scanner
// reads it at a label printer's 203 dots per inch. False, with nothing
// drawn, when the symbology cannot carry the text.
bool paintBarcode(QPainter& painter, BarcodeKind kind, const QString& text, QPointF topLeft, double fontPoints);
// How wide, in points, paintBarcode draws it on a device of that many dots a
// point; 0 when the symbology cannot carry the text.
double barcodeWidth(BarcodeKind kind, const QString& text, double fontPoints, double dotsPerPoint);

}  // namespace tablora
