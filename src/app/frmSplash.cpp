/*
 * Builds and paints the fixed-size start-up window: the constructor places the label and progress
 * bar once, and paintEvent draws the background and texts beneath these child widgets.
 */
#include "app/frmSplash.h"
#include "platform/Geometry.h"
#include "platform/WindowFont.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace tablora {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(twips(6855), twips(3135));
    setFont(windowFont());
    Label1 = new QLabel(QStringLiteral("Loading..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(twips(1560), twips(1980));
    Label1->adjustSize();
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, systemColor(SystemColor::Highlight));
    Label1->setPalette(pal);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(twips(1560), twips(2220), twips(3975), twips(135) + 4);
    pb->setTextVisible(false);
    pb->setMinimum(0);
    // The 0 to 21 range matches the 21 components that registerDLLS creates; nothing in this class
    // moves the bar.
    pb->setMaximum(21);
    pb->setValue(0);
    // Centring subtracts half the window's own size, so it has to follow setFixedSize. Without a
    // primary screen the window is not moved.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void frmSplash::paintEvent(QPaintEvent*) {
    // Our own picture: the product's name over a soft band of the highlight colour.
    QPainter p(this);
    // The opaque fill comes first because the band above it has alpha 40 of 255 and lets this
    // colour show through.
    p.fillRect(rect(), systemColor(SystemColor::Window));
    QColor band = systemColor(SystemColor::Highlight);
    band.setAlpha(40);
    p.fillRect(QRect(0, 0, width(), height() / 2), band);
    QFont title(QStringLiteral("Segoe UI"), 26, QFont::Bold);
    p.setFont(title);
    p.setPen(systemColor(SystemColor::Highlight));
    // Both texts start at the same 1560 twips as the label and the bar, which keeps the left edges
    // in line.
    p.drawText(QRect(twips(1560), 20, width(), height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tablora"));
    p.setFont(QFont(QStringLiteral("Segoe UI"), 10));
    p.setPen(systemColor(SystemColor::WindowText));
    p.drawText(QRect(twips(1560), height() / 2 - 30, width(), 24), Qt::AlignLeft,
               QStringLiteral("Hospital pharmacy dispensing and charging"));
}

}  // namespace tablora
