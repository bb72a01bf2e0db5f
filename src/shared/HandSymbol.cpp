#include "shared/HandSymbol.h"

#include <QPainter>
#include <QPainterPath>

namespace tablora {

HandSymbol::HandSymbol(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

const QColor& HandSymbol::skin() {
    static const QColor colour(246, 196, 140);
    return colour;
}

// Drawn on a 100 x 100 square: a palm, four fingers and the thumb, as one outline.
void HandSymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    p.translate((width() - side) / 2, (height() - side) / 2);
    p.scale(side / 100.0, side / 100.0);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(24, 44, 52, 50), 16, 16);
    const qreal tops[] = {16, 6, 8, 20};
    for (int i = 0; i < 4; ++i) hand.addRoundedRect(QRectF(25 + i * 13, tops[i], 11, 56 - tops[i]), 5.5, 5.5);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-6, -32, 12, 36), 6, 6);
    hand.addPath(QTransform().translate(28, 74).rotate(-40).map(thumb));
    p.setPen(QPen(QColor(120, 70, 30), 2.5));
    p.setBrush(skin());
    p.drawPath(hand.simplified());
}

}  // namespace tablora
