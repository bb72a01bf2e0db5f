/*
 * Puts a question with three clickable texts on the screen and keeps the answer both as an enum
 * value and as words for a log. Keyboard and mouse work side by side: the arrow and Tab keys move
 * m_highlighted through UpDown, while the event filter lights and clicks the pictures for the
 * mouse. Both end in answer(), which stores the result and closes the window; a rejected closing
 * goes through done() as a cancel. askOverStock runs the question once and reads the result
 * afterwards.
 */
#include "shared/frmOverStock.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"
#include "shared/HandSymbol.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace tablora {
namespace {

// These are places in pictures counted from 1, so they must follow the order in which the
// constructor adds the pictures.
constexpr int kProceed = 1;
constexpr int kCancel = 3;

// The choice of a picture, counted from 1; none lit cancels.
OverStockChoice pictureChoice(int picture) {
    if (picture == kProceed) return OverStockChoice::Proceed;
    if (picture == kProceed + 1) return OverStockChoice::Substitute;
    return OverStockChoice::Cancel;
}

QLabel* backgroundLabel(QWidget* parent, const QString& text, const QRect& rect, int pointSize) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setWordWrap(true);
    if (pointSize > 0) {
        QFont font = label->font();
        font.setPointSize(pointSize);
        label->setFont(font);
    }
    return label;
}

}  // namespace

frmOverStock::frmOverStock(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOverStock"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(windowFont());
    setFixedSize(twips(4740), twips(2445));
    // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent could not
    // put the lights out on a plain move off a picture.
    setMouseTracking(true);

    auto* hand = new HandSymbol(this);
    hand->setObjectName(QStringLiteral("imgHand"));
    hand->setGeometry(8, 16, 64, 64);
    backgroundLabel(this, QStringLiteral("Stock is not available to fill subscription."), QRect(80, 12, 228, 44), 11)
        ->setObjectName(QStringLiteral("lblStock"));

    const QColor blue(0, 0, 192), red(192, 0, 0);
    pictures.emplace_back(this, QStringLiteral("imgProceed"), QStringLiteral("Proceed with transaction."), blue,
                          QRect(1320, 960, 3015, 285), this);
    pictures.emplace_back(this, QStringLiteral("imgSubstitute"), QStringLiteral("Find substitute drug."), blue,
                          QRect(1320, 1380, 2475, 330), this);
    pictures.emplace_back(this, QStringLiteral("imgCancel"), QStringLiteral("Cancel"), red, QRect(1320, 1860, 885, 300),
                          this);
}

void frmOverStock::Form_Load() {
    // From 0 a step down gives 1, so each new showing starts with Proceed lit.
    m_highlighted = 0;
    UpDown(false);
}

// Steps wrap at both ends: up from 1 gives 3, down from 3 gives 1. From 0, up also lands on 3.
void frmOverStock::UpDown(bool up) {
    if (up)
        m_highlighted = m_highlighted <= kProceed ? kCancel : m_highlighted - 1;
    else
        m_highlighted = m_highlighted >= kCancel ? kProceed : m_highlighted + 1;
    for (int i = 0; i < int(pictures.size()); ++i) pictures[i].setLit(i + 1 == m_highlighted);
}

void frmOverStock::answer(OverStockChoice choice, bool clicked) {
    m_choice = choice;
    switch (choice) {
    case OverStockChoice::Proceed:
        // The log tells a click from Enter by the letter case of "With".
        LogChoice = clicked ? QStringLiteral("Proceed With Transaction") : QStringLiteral("Proceed with Transaction");
        break;
    case OverStockChoice::Substitute: LogChoice = QStringLiteral("Find Substitute Drug"); break;
    case OverStockChoice::Cancel: LogChoice = QStringLiteral("Cancel"); break;
    }
    // Accepted means only that a choice was made, Cancel included. With Rejected, done() would
    // overwrite the answer just stored.
    done(QDialog::Accepted);
}

void frmOverStock::showPlainPictures() {
    for (ChoicePicture& p : pictures) p.setLit(false);
}

bool frmOverStock::event(QEvent* event) {
    // Tab moves the highlight, not the focus.
    if (event->type() == QEvent::KeyPress) {
        // Caught here because QWidget::event uses Tab to change the focus before keyPressEvent
        // would see it. Tab with Ctrl or Alt still goes to the base class.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            UpDown(false);
            return true;
        }
    }
    return QDialog::event(event);
}

// The base class is not called, so QDialog's own handling of Escape and Enter does not run beside
// this one.
void frmOverStock::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: UpDown(true); break;
    case Qt::Key_Down: UpDown(false); break;
    case Qt::Key_Escape: answer(OverStockChoice::Cancel, true); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: answer(pictureChoice(m_highlighted), false); break;
    default: break;
    }
}

void frmOverStock::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // must not move the highlight back.
    if (!event->spontaneous()) Form_Load();
}

void frmOverStock::done(int result) {
    // The window has no close box; closed any other way, the entry is dropped.
    if (result == QDialog::Rejected) {
        m_choice = OverStockChoice::Cancel;
        LogChoice = QStringLiteral("Cancel");
    }
    QDialog::done(result);
}

void frmOverStock::mouseMoveEvent(QMouseEvent* event) {
    showPlainPictures();
    QDialog::mouseMoveEvent(event);
}

bool frmOverStock::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < int(pictures.size()); ++i) {
        ChoicePicture& picture = pictures[i];
        if (!picture.owns(watched)) continue;
        if (event->type() == QEvent::MouseMove) {
            picture.setLit(true);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The index counts from 0 and the choices from 1: index 1 is passed as 2, Substitute.
            answer(pictureChoice(i + 1), true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

OverStockChoice askOverStock(QWidget* parent, QString* log) {
    frmOverStock question(parent);
    Prompt::exec(&question);
    if (log) *log = question.LogChoice;
    return question.choice();
}

}  // namespace tablora
