#include "platform/DateBox.h"
#include "platform/Prompt.h"
#include "platform/ServerDays.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <optional>
#include <utility>

namespace tablora {

namespace {

const QString kShown = QStringLiteral("MM/dd/yyyy");

constexpr Qt::KeyboardModifiers kCommandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A key that types into the date's text: a digit, a separator, one that takes a character out, a paste.
bool typesDate(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->matches(QKeySequence::Paste))
        return true;
    const QString text = key->text();
    return !(key->modifiers() & kCommandKeys) && text.size() == 1 &&
           (text.at(0).isDigit() || QStringLiteral("/-.").contains(text.at(0)));
}

// A key that moves about the text being typed, or selects in it.
bool movesInText(const QKeyEvent* key) {
    if (key->modifiers() & kCommandKeys) return false;
    return key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Home ||
           key->key() == Qt::Key_End;
}

// Shift, Ctrl, Alt or another modifier pressed alone, on its way to a key it changes.
bool isModifier(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return true;
    default: return false;
    }
}

// Any other character: a date has none, and it ends nothing.
bool typesOtherCharacter(const QKeyEvent* key) {
    const QString text = key->text();
    return !(key->modifiers() & kCommandKeys) && !text.isEmpty() && text.at(0).isPrint();
}

// A typed date: "MMddyyyy", or month, day and year of four digits apart, months and days of one or two digits.
std::optional<QDate> typedDay(const QString& typed) {
    static const QRegularExpression digits(QStringLiteral("^(\\d\\d)(\\d\\d)(\\d{4})$"));
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4})$"));
    QRegularExpressionMatch m = digits.match(typed);
    int day = 2;
    int year = 3;
    if (!m.hasMatch()) {
        m = parts.match(typed);
        day = 3;
        year = 4;
    }
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(year).toInt(), m.captured(1).toInt(), m.captured(day).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Eats the one mouse press under way: it took the focus from a box whose date was refused, and the
// button it pressed must not act on the date the box kept.
class PressEater : public QObject {
public:
    static void eatPressUnderWay() {
        auto* eater = new PressEater;
        qApp->installEventFilter(eater);
        QTimer::singleShot(0, eater, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        qApp->removeEventFilter(this);
        return true;
    }
};

}  // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(kShown);
    setCalendarPopup(true);
    setDateRange(firstServerDay(), lastServerDay());
    lineEdit()->installEventFilter(this);
}

QString DateBox::caption() const {
    QString name = accessibleName();
    if (name.isEmpty())
        for (const QLabel* label : window()->findChildren<QLabel*>())
            if (label->buddy() == this) name = label->text();
    // "&Starting Date" reads "Starting Date", "Report Period:   From" and "Date :" by their last words.
    static const QRegularExpression accessKey(QStringLiteral("&(.)"));
    name = name.replace(accessKey, QStringLiteral("\\1")).simplified();
    if (name.endsWith(u':')) name.chop(1);
    name = name.section(u':', -1).trimmed();
    return name.isEmpty() ? QStringLiteral("date") : name;
}

QValidator::State DateBox::validate(QString& input, int& pos) const {
    // A date being typed is read whole when its typing ends.
    return m_typing ? QValidator::Intermediate : QDateEdit::validate(input, pos);
}

void DateBox::startTyping() {
    if (std::exchange(m_typing, true)) return;
    // Typed from the month, the date is typed whole.
    QLineEdit* text = lineEdit();
    const QSignalBlocker quiet(text);
    if (text->selectionStart() == 0 || (!text->hasSelectedText() && text->cursorPosition() == 0)) text->selectAll();
}

bool DateBox::endTyping() {
    if (!std::exchange(m_typing, false)) return true;
    const QString typed = lineEdit()->text().trimmed();
    const std::optional<QDate> day = typedDay(typed);
    const QString box = caption();
    if (!day) {
        refuse(typed.isEmpty()
                   ? QStringLiteral("The %1 box takes a date as MM/DD/YYYY.").arg(box)
                   : QStringLiteral("The %1 box takes a date as MM/DD/YYYY: \"%2\" is not one.").arg(box, typed));
        return false;
    }
    if (*day > maximumDate() || *day < minimumDate()) {
        refuse(QStringLiteral("The %1 box takes dates from %2 to %3: %4 was not taken.")
                   .arg(box, minimumDate().toString(kShown), maximumDate().toString(kShown), day->toString(kShown)));
        return false;
    }
    setDate(*day);
    return true;
}

void DateBox::refuse(const QString& problem) {
    dropTyping();
    lineEdit()->selectAll();
    Prompt::message(problem + QStringLiteral(" It keeps %1.").arg(date().toString(kShown)), QStringLiteral("Tablora"),
                    Prompt::Icon::Exclamation);
}

void DateBox::dropTyping() {
    m_typing = false;
    // Shows the date the box holds again.
    setDate(date());
}

void DateBox::typeIntoText(QEvent* event) {
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->event(event);
}

void DateBox::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    // Back from the calendar or another window, the box keeps what it had selected or typed.
    if (m_typing || event->reason() == Qt::PopupFocusReason) return;
    m_clicked = false;
    setSelectedSection(MonthSection);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (m_typing && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)) {
        // Another window over this one: the typing goes on when the focus comes back.
        const QString typed = lineEdit()->text();
        const int at = lineEdit()->cursorPosition();
        QDateEdit::focusOutEvent(event);
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(at);
        return;
    }
    if (!endTyping()) {
        if (reason == Qt::MouseFocusReason) PressEater::eatPressUnderWay();
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    QDateEdit::focusOutEvent(event);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lineEdit()) return QDateEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // A click in the text being typed moves about it.
        if (m_typing) {
            typeIntoText(event);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease)
            setSelectedSection(std::exchange(m_clicked, true) ? currentSection() : MonthSection);
        break;
    default: break;
    }
    return QDateEdit::eventFilter(watched, event);
}

bool DateBox::event(QEvent* event) {
    if (m_typing && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Backtab || key->modifiers() & Qt::ShiftModifier;
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & kCommandKeys)) {
            if (!endTyping()) return true;
            // The date typed whole leaves the box, not for its next part.
            setCurrentSection(back ? MonthSection : YearSection);
        }
    }
    if (m_typing && event->type() == QEvent::Wheel && !endTyping()) return true;
    if (event->type() != QEvent::ShortcutOverride) return QDateEdit::event(event);
    const bool handled = QDateEdit::event(event);
    // A key with Ctrl or Alt the text does not take is a shortcut: an access key fires its button with the
    // focus still here, so the date it reads is the one typed, or the shortcut waits for a date the box takes.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & kCommandKeys) || isModifier(key) || event->isAccepted() || endTyping()) return handled;
    event->accept();
    return true;
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    if (typesDate(event) || (m_typing && movesInText(event))) {
        startTyping();
        typeIntoText(event);
        return;
    }
    if (m_typing && (typesOtherCharacter(event) || isModifier(event))) return;
    if (event->key() == Qt::Key_Escape && m_typing)
        dropTyping();
    else if (!endTyping())
        return;
    QDateEdit::keyPressEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    // The calendar opens on the date the box holds.
    if (!endTyping()) return;
    QDateEdit::mousePressEvent(event);
}

}  // namespace tablora
