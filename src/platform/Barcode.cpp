#include "platform/Barcode.h"

#include <zint.h>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <memory>

namespace tablora {
namespace {

// A barcode font's narrow bar is about a twenty-fourth of its em.
constexpr double kModulesPerEm = 24.0;
// Code 39 reads reliably with its wide elements at least this many narrow ones;
// ISO/IEC 16388 asks at least 2.2 where the narrow is under half a millimetre.
constexpr double kWideToNarrow = 2.5;

const QString kCode39Extras = QStringLiteral(" -.$/+%");

bool carries(BarcodeKind kind, QChar c) {
    if (kind == BarcodeKind::Code128) return c.unicode() <= 0xFF;
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || kCode39Extras.contains(c);
}

// The code the symbol carries: a Code 39 code without its one start and one
// stop "*"; any other "*" is the code's own, which Code 39 cannot carry.
QString codeOf(BarcodeKind kind, QString text) {
    if (kind == BarcodeKind::Code39) {
        if (text.startsWith(u'*')) text.remove(0, 1);
        if (text.endsWith(u'*')) text.chop(1);
    }
    return text;
}

QString listed(const QString& characters) {
    QStringList quoted;
    for (const QChar c : characters) quoted << u'"' + QString(c) + u'"';
    return quoted.join(QStringLiteral(", "));
}

QString refusalOfCharacters(BarcodeKind kind, const QString& code) {
    QString refused;
    for (const QChar c : code)
        if (!carries(kind, c) && !refused.contains(c)) refused += c;
    if (refused.isEmpty()) return {};
    if (kind == BarcodeKind::Code128) return QStringLiteral("Code 128 cannot carry ") + listed(refused);
    return QStringLiteral("Code 39 cannot carry ") + listed(refused) +
           QStringLiteral(": it carries capital letters, digits, blanks and - . $ / + % only");
}

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// A symbol's bars and spaces as they alternate from its first bar, in modules.
struct Encoded {
    QVector<int> elements;
    QString refusal;
};

QVector<int> elementsOf(const zint_symbol& symbol) {
    const double module = double(symbol.vector->width) / symbol.width;
    QVector<int> elements;
    int end = 0;
    for (const zint_vector_rect* r = symbol.vector->rectangles; r; r = r->next) {
        const int start = int(std::lround(r->x / module));
        const int width = int(std::lround(r->width / module));
        if (!elements.isEmpty()) elements << start - end;
        elements << width;
        end = start + width;
    }
    return elements;
}

Encoded encode(BarcodeKind kind, const QString& text) {
    if (kind == BarcodeKind::None) return {{}, QStringLiteral("the font is no barcode font")};
    const QString code = codeOf(kind, text);
    if (code.isEmpty()) return {{}, QStringLiteral("there is no code to print")};
    if (QString refused = refusalOfCharacters(kind, code); !refused.isEmpty()) return {{}, refused};
    const Symbol symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return {{}, QStringLiteral("there is no memory for the barcode")};
    symbol->symbology = kind == BarcodeKind::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    const QByteArray bytes = code.toLatin1();
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   int(bytes.size()));
    if (rc < ZINT_ERROR) ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->width <= 0) {
        // zint's own words, without its error number: "Input too long (maximum 85 characters)".
        QString why = QString::fromLatin1(symbol->errtxt);
        if (const qsizetype words = why.indexOf(QStringLiteral(": ")); words >= 0) why.remove(0, words + 2);
        return {{}, why.isEmpty() ? QStringLiteral("the code cannot be encoded") : why};
    }
    return {elementsOf(*symbol), {}};
}

// The symbol's bars and spaces in whole dots: the narrow a twenty-fourth of the
// font's size and at least a dot, a Code 39 wide element at least 2.5 narrow ones.
QVector<int> elementDots(BarcodeKind kind, const QVector<int>& elements, double fontPoints, double dotsPerPoint) {
    const int narrow = std::max(1, int(std::lround(fontPoints / kModulesPerEm * dotsPerPoint)));
    const int wide = int(std::ceil(kWideToNarrow * narrow));
    QVector<int> dots;
    dots.reserve(elements.size());
    for (const int modules : elements)
        dots << (kind == BarcodeKind::Code39 ? (modules > 1 ? wide : narrow) : modules * narrow);
    return dots;
}

}  // namespace

BarcodeKind barcodeKindOf(const QString& fontName) {
    QString n = fontName.toUpper();
    n.remove(u' ');
    if (n.contains(QStringLiteral("3OF9")) || n.contains(QStringLiteral("HC39")) ||
        n.contains(QStringLiteral("CODE39")))
        return BarcodeKind::Code39;
    if (n.contains(QStringLiteral("CODE128"))) return BarcodeKind::Code128;
    return BarcodeKind::None;
}

QString barcodeRefusal(BarcodeKind kind, const QString& text) {
    if (kind == BarcodeKind::None) return {};
    return encode(kind, text).refusal;
}

double barcodeWidth(BarcodeKind kind, const QString& text, double fontPoints, double dotsPerPoint) {
    const Encoded symbol = encode(kind, text);
    if (!symbol.refusal.isEmpty() || !(fontPoints > 0)) return 0;
    int dots = 0;
    for (const int width : elementDots(kind, symbol.elements, fontPoints, dotsPerPoint)) dots += width;
    return dots / dotsPerPoint;
}

bool paintBarcode(QPainter& painter, BarcodeKind kind, const QString& text, QPointF topLeft, double fontPoints) {
    const Encoded symbol = encode(kind, text);
    if (!symbol.refusal.isEmpty() || !(fontPoints > 0)) return false;
    // Drawn in the device's own dots, each edge on a whole dot.
    const QTransform toDevice = painter.combinedTransform();
    const QPointF origin = toDevice.map(topLeft);
    int x = int(std::lround(origin.x()));
    const int y = int(std::lround(origin.y()));
    const int height = std::max(1, int(std::lround(fontPoints * toDevice.m22())));
    painter.save();
    painter.setViewTransformEnabled(false);
    painter.setWorldTransform(QTransform());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    bool bar = true;
    for (const int dots : elementDots(kind, symbol.elements, fontPoints, toDevice.m11())) {
        if (bar) painter.drawRect(QRect(x, y, dots, height));
        x += dots;
        bar = !bar;
    }
    painter.restore();
    return true;
}

}  // namespace tablora
