#include "main/Assistant.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace tablora {

namespace {
constexpr int kBalloonHeight = 70;
constexpr int kWidth = 240, kHeight = 230;

// Speech stays long enough to be read: a base plus a little per character.
int speechMs(const QString& text) { return 1200 + 45 * int(text.size()); }
}  // namespace

Assistant::Assistant(const QString& character, QWidget* parent) : QWidget(parent), m_character(character.toLower()) {
    setObjectName(m_character);
    setFixedSize(kWidth, kHeight);
    m_step = new QTimer(this);
    m_step->setSingleShot(true);
    connect(m_step, &QTimer::timeout, this, &Assistant::next);
    m_frame = new QTimer(this);
    m_frame->setInterval(120);
    connect(m_frame, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % 16;
        redraw();
    });
    if (parent) parent->installEventFilter(this);
    // Out of sight until it has something to say.
    hide();
    placeInCorner();
    redraw();
}

// Side by side in the parent's lower right corner, clear of its status bar.
void Assistant::placeInCorner() {
    if (!parentWidget()) return;
    const int offset = m_character == QLatin1String("peedy") ? 2 * kWidth : kWidth;
    move(parentWidget()->width() - offset - 20, parentWidget()->height() - kHeight - 30);
}

bool Assistant::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) placeInCorner();
    return QWidget::eventFilter(watched, event);
}

// The figure's shape is its mask: drawn without a compositor, and the rest of the square stays the parent's.
void Assistant::redraw() {
    QImage shape(size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        render(p);
    }
    setMask(QBitmap::fromImage(shape.createAlphaMask()));
    update();
}

void Assistant::Show() { enqueue({Action::Showing, {}}); }
void Assistant::Play(const QString& animation) { enqueue({Action::Playing, animation}); }

void Assistant::Speak(const QString& text) {
    m_spoken << text;
    enqueue({Action::Speaking, text});
}

void Assistant::Hide() {
    StopAll();
    hide();
}

void Assistant::StopAll() {
    m_queue.clear();
    m_step->stop();
    m_frame->stop();
    m_busy = false;
    m_balloon.clear();
    m_animation.clear();
    redraw();
}

void Assistant::enqueue(const Action& action) {
    m_queue.enqueue(action);
    if (!m_busy) next();
}

void Assistant::next() {
    m_balloon.clear();
    if (m_queue.isEmpty()) {
        m_busy = false;
        m_frame->stop();
        m_animation.clear();
        redraw();
        return;
    }
    m_busy = true;
    const Action action = m_queue.dequeue();
    switch (action.kind) {
    case Action::Showing:
        show();
        raise();
        next();
        return;
    case Action::Playing:
        m_animation = action.text.toLower();
        m_phase = 0;
        m_frame->start();
        m_step->start(1600);
        break;
    case Action::Speaking:
        m_balloon = action.text;
        m_frame->start();
        m_step->start(speechMs(action.text));
        break;
    }
    redraw();
}

void Assistant::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit DblClick();
}

void Assistant::mousePressEvent(QMouseEvent* event) { m_dragFrom = event->position().toPoint(); }

void Assistant::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(mapToParent(event->position().toPoint()) - m_dragFrom);
}

void Assistant::paintEvent(QPaintEvent*) {
    QPainter p(this);
    render(p);
}

void Assistant::render(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_balloon.isEmpty()) {
        const QRectF box(4, 4, width() - 8, kBalloonHeight - 16);
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        QPolygonF tail;
        tail << QPointF(box.center().x() - 10, box.bottom()) << QPointF(box.center().x() + 8, box.bottom())
             << QPointF(box.center().x() - 2, box.bottom() + 14);
        path.addPolygon(tail);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(QColor(255, 255, 225));
        p.drawPath(path.simplified());
        p.setPen(Qt::black);
        p.drawText(box.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, m_balloon);
    }
    const QRectF area(40, kBalloonHeight, width() - 80, height() - kBalloonHeight - 4);
    if (m_character == QLatin1String("peedy"))
        drawParrot(p, area);
    else
        drawWizard(p, area);
}

// A wizard in a starry hat; "announce" raises his arm, idle animations blink.
void Assistant::drawWizard(QPainter& p, const QRectF& a) const {
    const double cx = a.center().x();
    const bool raise = m_animation == QLatin1String("announce") && (m_phase / 4) % 2 == 0;
    const bool talking = !m_balloon.isEmpty() && m_phase % 4 < 2;
    const bool blink = m_animation.startsWith(QLatin1String("idle")) && m_phase % 8 == 0;
    // Robe.
    p.setPen(QPen(QColor(30, 20, 80), 1.5));
    p.setBrush(QColor(70, 50, 170));
    QPolygonF robe;
    robe << QPointF(cx - 18, a.top() + 70) << QPointF(cx + 18, a.top() + 70) << QPointF(cx + 42, a.bottom())
         << QPointF(cx - 42, a.bottom());
    p.drawPolygon(robe);
    // Arm and wand.
    const QPointF shoulder(cx + 16, a.top() + 82);
    const QPointF hand = raise ? QPointF(cx + 52, a.top() + 48) : QPointF(cx + 44, a.top() + 110);
    p.setPen(QPen(QColor(70, 50, 170), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, hand);
    p.setPen(QPen(QColor(120, 80, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hand, hand + QPointF(12, -18));
    if (raise) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 230, 60));
        p.drawEllipse(hand + QPointF(12, -18), 4, 4);
    }
    // Face and beard.
    p.setPen(QPen(QColor(120, 80, 60), 1));
    p.setBrush(QColor(250, 210, 170));
    p.drawEllipse(QPointF(cx, a.top() + 56), 16, 16);
    p.setBrush(Qt::white);
    QPolygonF beard;
    beard << QPointF(cx - 14, a.top() + 60) << QPointF(cx + 14, a.top() + 60) << QPointF(cx, a.top() + 104);
    p.drawPolygon(beard);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    for (const double dx : {-6.0, 6.0}) {
        if (blink)
            p.drawRect(QRectF(cx + dx - 3, a.top() + 52, 6, 1.5));
        else
            p.drawEllipse(QPointF(cx + dx, a.top() + 52), 2, 2);
    }
    if (talking) p.drawEllipse(QPointF(cx, a.top() + 66), 3, 2);
    // Hat with stars.
    p.setPen(QPen(QColor(30, 20, 80), 1.5));
    p.setBrush(QColor(40, 40, 150));
    QPolygonF hat;
    hat << QPointF(cx - 26, a.top() + 44) << QPointF(cx + 26, a.top() + 44) << QPointF(cx + 6, a.top());
    p.drawPolygon(hat);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 60));
    p.drawEllipse(QPointF(cx - 6, a.top() + 30), 2.5, 2.5);
    p.drawEllipse(QPointF(cx + 7, a.top() + 18), 2, 2);
}

// A green parrot on a perch; "announce" lifts a wing, idle animations blink.
void Assistant::drawParrot(QPainter& p, const QRectF& a) const {
    const double cx = a.center().x();
    const bool raise = m_animation == QLatin1String("announce") && (m_phase / 4) % 2 == 0;
    const bool talking = !m_balloon.isEmpty() && m_phase % 4 < 2;
    const bool blink = m_animation.startsWith(QLatin1String("idle")) && m_phase % 8 == 0;
    // Perch and tail.
    p.setPen(QPen(QColor(110, 70, 30), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - 50, a.bottom() - 24), QPointF(cx + 50, a.bottom() - 24));
    p.setPen(QPen(QColor(20, 90, 30), 1.5));
    p.setBrush(QColor(30, 130, 200));
    QPolygonF tail;
    tail << QPointF(cx - 8, a.bottom() - 34) << QPointF(cx + 8, a.bottom() - 34) << QPointF(cx + 2, a.bottom());
    p.drawPolygon(tail);
    // Body and head.
    p.setBrush(QColor(40, 170, 60));
    p.drawEllipse(QPointF(cx, a.top() + 84), 26, 38);
    p.drawEllipse(QPointF(cx + 4, a.top() + 38), 20, 20);
    // Wing.
    p.setBrush(QColor(230, 60, 40));
    p.save();
    p.translate(cx - 14, a.top() + 70);
    p.rotate(raise ? -55 : 10);
    p.drawEllipse(QRectF(-8, 0, 16, 42));
    p.restore();
    // Beak.
    p.setBrush(QColor(250, 200, 40));
    QPolygonF beak;
    beak << QPointF(cx + 20, a.top() + 32) << QPointF(cx + 38, a.top() + 42)
         << QPointF(cx + 20, a.top() + (talking ? 50 : 45));
    p.drawPolygon(beak);
    // Eye.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx + 10, a.top() + 32), 6, 6);
    p.setBrush(Qt::black);
    if (blink)
        p.drawRect(QRectF(cx + 5, a.top() + 31, 10, 1.5));
    else
        p.drawEllipse(QPointF(cx + 11, a.top() + 32), 2.5, 2.5);
}

}  // namespace tablora
